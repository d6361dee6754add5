// A benchmark's client: this same program run again with `args` (its own process, so that
// its CPU time and resident memory are its own), its figures coming back through a pipe as
// "name=value" lines. A client may first write "ready" on a line of its own.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

struct BenchClient {
    pid_t pid = -1;
    int out = -1;
    // `self`: the path of this program.
    BenchClient(const std::string& self, const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv{const_cast<char*>(self.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(self.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
    }
    // Waits for the client's word that it is ready.
    bool WaitUntilReady() {
        std::string line;
        char c;
        while (read(out, &c, 1) == 1) {
            if (c == '\n') return line == "ready";
            line += c;
        }
        return false;
    }
    // Reads everything the client writes until it ends, and its figures from that.
    std::map<std::string, double> Figures() {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while (out >= 0 && (n = read(out, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        if (out >= 0) close(out);
        out = -1;
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        std::map<std::string, double> figures;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            if (auto eq = line.find('='); eq != std::string::npos)
                figures[line.substr(0, eq)] = std::stod(line.substr(eq + 1));
        return figures;
    }
};
