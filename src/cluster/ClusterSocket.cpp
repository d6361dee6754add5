#include "ClusterSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Text.h"

namespace {

struct ReceiveChunk {
    std::unique_ptr<char[]> buffer;
    int length = 0;        // bytes not yet read
    int readPosition = 0;  // where the unread part starts
};

bool StartLibrary() {
    // Writes to a socket the peer has closed must never end the program.
    signal(SIGPIPE, SIG_IGN);
    return true;
}

}  // namespace

// Everything the worker touches lives here, shared with the worker, so that a worker that
// outlives the wait in the destructor still finds valid memory.
struct ClusterSocket::Core {
    platform::WindowHandle owner = 0;
    std::atomic<int> sock{-1};
    std::atomic<int> state{kClosed};
    std::atomic<int> receiveLoop{0};
    std::atomic<int> lastError{0};
    std::thread receiveThread;

    mutable std::mutex lock;  // guards queue and pending
    std::deque<ReceiveChunk> queue;
    int pending = 0;
    // The worker waits for room here: a node that sends faster than the window takes the text
    // in is slowed down by TCP itself, instead of the text piling up in memory.
    std::condition_variable room;

    std::mutex endLock;  // the worker's end, for the bounded wait
    std::condition_variable ended;
    bool workerRunning = false;

    void Close() {
        int fd = sock.exchange(-1);
        if (fd < 0) return;
        {
            std::lock_guard guard(lock);  // a worker waiting for room sees the close
        }
        room.notify_all();
        state = kClosing;
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        state = kClosed;
        lastError = 0;
    }

    static void Worker(std::shared_ptr<Core> core, int fd) {
        core->receiveLoop = 2;
        while (core->receiveLoop == 2) {
            {
                std::unique_lock guard(core->lock);
                core->room.wait(guard, [&] {
                    return core->pending < kMaxQueuedBytes || core->sock != fd;
                });
            }
            if (core->sock != fd) break;
            auto block = std::make_unique<char[]>(kBlockSize);
            ssize_t n = ::recv(fd, block.get(), kBlockSize, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                core->lastError = n == 0 ? 0 : errno;
                break;
            }
            {
                std::lock_guard guard(core->lock);
                core->queue.push_back(ReceiveChunk{std::move(block), static_cast<int>(n), 0});
                core->pending += static_cast<int>(n);
            }
            platform::PostMessage(core->owner, platform::WM_SOCKET_RECEIVE, 0, 0);
        }
        core->receiveLoop = 1;
        if (core->state > kClosing && core->sock == fd) {
            core->Close();
            platform::PostMessage(core->owner, platform::WM_SOCKET_CLOSE, 0, 0);
        }
        core->receiveLoop = 0;
        std::lock_guard guard(core->endLock);
        core->workerRunning = false;
        core->ended.notify_all();
    }

    // Waits for the worker to end, 1000 ms at a time and at most six times.
    void JoinWorker() {
        if (!receiveThread.joinable()) return;
        if (receiveThread.get_id() == std::this_thread::get_id()) {
            receiveThread.detach();
            return;
        }
        std::unique_lock guard(endLock);
        for (int i = 0; i < 6 && workerRunning; ++i)
            ended.wait_for(guard, std::chrono::milliseconds(1000));
        bool done = !workerRunning;
        guard.unlock();
        if (done)
            receiveThread.join();
        else
            receiveThread.detach();
    }
};

bool ClusterSocket::LibraryStarted() {
    static const bool started = StartLibrary();
    return started;
}

ClusterSocket::ClusterSocket(platform::WindowHandle owner) : core_(std::make_shared<Core>()) {
    core_->owner = owner;
    LibraryStarted();
}

ClusterSocket::~ClusterSocket() {
    Close();
    core_->JoinWorker();
    std::lock_guard guard(core_->lock);
    core_->queue.clear();
    core_->pending = 0;
}

bool ClusterSocket::Create() {
    if (!LibraryStarted()) return false;
    if (core_->sock >= 0) {
        core_->lastError = kAccessDenied;
        return false;
    }
    // A previous connection's worker has ended or is ending: reap it first.
    core_->JoinWorker();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        core_->lastError = errno;
        return false;
    }
    // Closing never waits for unsent data.
    linger off{0, 0};
    if (::setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off) != 0) {
        core_->lastError = errno;
        ::close(fd);
        return false;
    }
    {
        std::lock_guard guard(core_->lock);
        core_->queue.clear();
        core_->pending = 0;
    }
    core_->sock = fd;
    core_->state = kCreated;
    return true;
}

bool ClusterSocket::Connect(const QString& host, unsigned port) {
    if (!LibraryStarted()) return false;
    int fd = core_->sock;
    if (fd < 0) {
        core_->lastError = kNotASocket;
        return false;
    }
    if (core_->state > kCreated) {
        core_->lastError = kAlreadyConnected;
        return false;
    }
    if (port >= 65536) {
        core_->lastError = kInvalidArgument;
        return false;
    }
    std::string name = platform::ToLatin1String(host.left(256));
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, name.c_str(), &remote.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* answer = nullptr;
        if (::getaddrinfo(name.c_str(), nullptr, &hints, &answer) != 0 || !answer) {
            core_->lastError = kHostNotFound;
            return false;
        }
        remote.sin_addr = reinterpret_cast<sockaddr_in*>(answer->ai_addr)->sin_addr;
        ::freeaddrinfo(answer);
    }
    // A blocking connect as far as the caller sees, but one that a Close from another thread
    // ends within a poll interval (closing a socket does not wake a thread blocked in connect).
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int r = ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
    int error = r == 0 ? 0 : errno;
    if (r != 0 && (error == EINPROGRESS || error == EINTR)) {
        error = ETIMEDOUT;
        while (core_->sock == fd) {
            pollfd p{fd, POLLOUT, 0};
            int ready = ::poll(&p, 1, 100);
            if (ready < 0 && errno != EINTR) {
                error = errno;
                break;
            }
            if (ready > 0) {
                socklen_t len = sizeof error;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
                break;
            }
        }
        if (core_->sock != fd) error = ECONNABORTED;
    }
    if (core_->sock == fd) ::fcntl(fd, F_SETFL, flags);
    if (error != 0) {
        core_->lastError = error;
        return false;
    }
    if (core_->sock != fd) {  // closed while connecting
        core_->lastError = kNotASocket;
        return false;
    }
    core_->state = kConnected;
    {
        std::lock_guard guard(core_->endLock);
        core_->workerRunning = true;
    }
    core_->receiveThread = std::thread(&Core::Worker, core_, fd);
    return true;
}

int ClusterSocket::Send(const char* bytes, int length) {
    if (!LibraryStarted()) return -1;
    if (core_->state < kConnected) {
        core_->lastError = kNotConnected;
        return -1;
    }
    if (!bytes || length < 1) {
        core_->lastError = kBadAddress;
        return -1;
    }
    int fd = core_->sock;
    int sent = 0;
    while (sent < length) {
        ssize_t n = ::send(fd, bytes + sent, static_cast<std::size_t>(length - sent), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            core_->lastError = errno;
            return -1;
        }
        sent += static_cast<int>(n);
    }
    return sent;
}

int ClusterSocket::SendText(const QString& text) {
    QByteArray bytes = platform::ToLatin1(text);
    return Send(bytes.constData(), static_cast<int>(bytes.size()));
}

int ClusterSocket::Read(char* destination, int capacity) {
    if (!destination || capacity < 1) return 0;
    int copied = 0;
    while (copied < capacity) {
        std::lock_guard guard(core_->lock);
        if (core_->queue.empty()) break;
        ReceiveChunk& front = core_->queue.front();
        int take = std::min(front.length, capacity - copied);
        std::memcpy(destination + copied, front.buffer.get() + front.readPosition,
                    static_cast<std::size_t>(take));
        copied += take;
        core_->pending -= take;
        if (core_->pending < kMaxQueuedBytes) core_->room.notify_one();
        if (take == front.length) {
            core_->queue.pop_front();
        } else {
            front.readPosition += take;
            front.length -= take;
        }
    }
    return copied;
}

int ClusterSocket::Pending() const {
    std::lock_guard guard(core_->lock);
    return core_->pending;
}

void ClusterSocket::Close() { core_->Close(); }

int ClusterSocket::State() const { return core_->state; }

int ClusterSocket::LastError() const { return core_->lastError; }
