#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

LoopbackServer::LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads it back.
    a.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
}

LoopbackServer::~LoopbackServer() {
    if (listener_ >= 0) ::close(listener_);
}

int LoopbackServer::Accept(int timeoutMs) {
    if (listener_ < 0) return -1;
    pollfd p{listener_, POLLIN, 0};
    // Polling first keeps accept from blocking past the timeout. A time-out and a poll error both
    // give -1.
    if (::poll(&p, 1, timeoutMs) <= 0) return -1;
    return ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
}

bool LoopbackServer::Readable(int timeoutMs) const {
    pollfd p{listener_, POLLIN, 0};
    // When stopped, the check fails before poll is called and the answer is false.
    return listener_ >= 0 && ::poll(&p, 1, timeoutMs) > 0;
}

void LoopbackServer::Stop() {
    if (listener_ >= 0) ::close(listener_);
    // -1 marks the listener as stopped for Accept, Readable, Listen and the destructor.
    listener_ = -1;
}

bool LoopbackServer::Listen() {
    // A listener that is already open is kept as it is.
    if (listener_ >= 0) return true;
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 8) != 0) {
        // Stop closes the socket that failed to bind or listen and leaves listener_ at -1.
        Stop();
        return false;
    }
    return true;
}

bool LoopbackServer::SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE. The loop sends again after partial sends until every byte has gone.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string LoopbackServer::Receive(int fd, std::size_t count, int timeoutMs) {
    std::string out;
    // The deadline is fixed once, and each poll gets only the time left. Data trickling in cannot
    // stretch the wait beyond timeoutMs.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        end - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buffer[4096];
        // Each read asks for no more than is still missing, so at most count bytes are read. A
        // time-out, close or error returns what has arrived so far.
        ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - out.size()), 0);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::string LoopbackServer::ReceiveUntilClosed(int fd, int timeoutMs) {
    // A count of half the largest size_t is never reached, so only the peer's close, an error or
    // the time-out ends the read.
    return Receive(fd, static_cast<std::size_t>(-1) / 2, timeoutMs);
}

void LoopbackServer::Close(int fd) {
    if (fd >= 0) ::close(fd);
}

void LoopbackServer::Reset(int fd) {
    // A linger that is on with a zero time makes close abort the connection with a reset.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}
