// A helper program run by a test with pipes to its standard input and output, started with a
// plain fork and exec. QProcess starts its children in a way the thread checker cannot follow
// (the child runs in the parent's memory for a moment), after which it reports races in code
// that holds its locks; a plain fork it understands.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `program` with `arguments`; its standard error stays the test's.
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    bool Running() const { return pid_ > 0; }
    // One line of the child's output without its line end; nothing when the child ended or
    // wrote no whole line within `limit`.
    bool ReadLine(std::string& line, std::chrono::milliseconds limit);
    // Closes the child's input (helpers take that as the sign to end) and waits up to `limit`
    // for it to end; then it is killed.
    void Finish(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int input_ = -1;   // the child's standard input, our end
    int output_ = -1;  // the child's standard output, our end
    std::string pending_;
};
