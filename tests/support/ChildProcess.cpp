/*
 * Runs a helper program through fork and execvp, with one pipe feeding its standard input and
 * another carrying its standard output. Start fills pid_, input_ and output_. ReadLine gathers
 * bytes in pending_, so a read that brings in several lines keeps the rest for later calls. Finish
 * closes the input, waits, kills the child if the time runs out, and then closes the output. The
 * destructor calls Finish with ten seconds.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

// The descriptor is set to -1, so a second call closes nothing, as when the destructor runs after
// an explicit Finish.
void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

ChildProcess::~ChildProcess() { Finish(std::chrono::seconds(10)); }

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    int in[2], out[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the executed program. The dup2 copies do not
    // carry the flag, so standard input and output stay open across exec.
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    // Everything exec needs is made before the fork: the child only copies descriptors.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // If execvp fails, the child exits with code 127 through _exit, which skips the parent's
    // atexit handlers.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(in[1]);
        ::close(out[0]);
        return false;
    }
    pid_ = pid;
    input_ = in[1];
    output_ = out[0];
    return true;
}

bool ChildProcess::ReadLine(std::string& line, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (output_ >= 0) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            // The CR is stripped so that CRLF and LF lines come back alike.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            pending_.erase(0, end + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // The deadline is fixed before the loop, so repeated polls together never wait longer than
        // `limit`.
        if (left.count() <= 0) return false;
        pollfd p{output_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[512];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 means the child closed its output. Any bytes after the last newline stay
        // in pending_.
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
}

void ChildProcess::Finish(std::chrono::milliseconds limit) {
    // The input is closed before waiting so the helper can see the end of its input and exit;
    // otherwise the wait would run until the kill.
    CloseIfOpen(input_);
    if (pid_ > 0) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child is still running, so the loop checks
        // about every 10 ms.
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Setting pid_ to -1 makes Running() false and makes a later Finish skip the wait.
        pid_ = -1;
    }
    CloseIfOpen(output_);
}
