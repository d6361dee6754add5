// A plain TCP listener on 127.0.0.1 for tests: accept, send, receive and close on cue.
#pragma once

#include <string>

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    unsigned Port() const { return port_; }

    // Waits for the next client; -1 on time-out.
    int Accept(int timeoutMs = 3000);
    // Whether a client waits to be accepted (within the time).
    bool Readable(int timeoutMs) const;
    // Closes the listener: connects to the port are refused from now on.
    void Stop();
    // Listens again on the same port after Stop; false when the port is taken meanwhile.
    bool Listen();
    static bool SendAll(int fd, const std::string& bytes);
    // Reads what arrives until `count` bytes or the time-out.
    static std::string Receive(int fd, std::size_t count, int timeoutMs = 2000);
    // Reads until the peer closes or the time-out.
    static std::string ReceiveUntilClosed(int fd, int timeoutMs = 3000);
    static void Close(int fd);
    // Ends the connection with a reset instead of an orderly close.
    static void Reset(int fd);

private:
    int listener_ = -1;
    unsigned port_ = 0;
};
