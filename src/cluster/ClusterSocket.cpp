#include "ClusterSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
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
#include <future>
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

// One open descriptor, closed when its last user lets go of it. The worker, a connect in
// progress and a send each hold it while they use the number: a descriptor number is reused
// by the very next open() anywhere in the program, so it must never be closed while another
// thread may still pass it to recv(), poll() or send().
struct Descriptor {
    explicit Descriptor(int number) : fd(number) {}
    ~Descriptor() { ::close(fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
    std::atomic<bool> closed{false};  // Close was called: users stop and let go
};
using DescriptorRef = std::shared_ptr<Descriptor>;

}  // namespace

// Everything the worker touches lives here, shared with the worker, so that a worker that
// outlives the wait in the destructor still finds valid memory.
struct ClusterSocket::Core {
    platform::WindowHandle owner = 0;
    std::atomic<int> state{kClosed};
    std::atomic<int> receiveLoop{0};
    std::atomic<int> lastError{0};

    std::mutex fdLock;  // guards descriptor and worker
    DescriptorRef descriptor;
    struct Worker {
        std::thread thread;
        std::shared_future<void> ended;
    } worker;

    mutable std::mutex lock;  // guards queue and pending
    std::deque<ReceiveChunk> queue;
    int pending = 0;
    // The worker waits for room here: a node that sends faster than the window takes the text
    // in is slowed down by TCP itself, instead of the text piling up in memory. Once full, it
    // waits until half the queue is read, so that a flood wakes it once per half queue, not
    // once per block read.
    std::condition_variable room;
    bool waitingForRoom = false;

    DescriptorRef Current() {
        std::lock_guard guard(fdLock);
        return descriptor;
    }

    // Closes the connection. The receive worker is stopped (shutdown wakes its recv) and
    // waited for before the descriptor goes, unless the worker is the caller. With `only`
    // set, closes only while that descriptor is still the current one; true when it closed.
    bool Close(const Descriptor* only = nullptr) {
        DescriptorRef d;
        Worker running;
        const bool onWorker = std::this_thread::get_id() == WorkerId();
        {
            std::lock_guard guard(fdLock);
            if (!descriptor || (only && descriptor.get() != only)) return false;
            d = std::move(descriptor);
            state = kClosing;
            d->closed = true;
            if (!onWorker) running = std::move(worker);
        }
        {
            std::lock_guard guard(lock);  // a worker waiting for room sees the close
        }
        room.notify_all();
        ::shutdown(d->fd, SHUT_RDWR);
        Join(running);
        d.reset();  // closes the descriptor unless a connect in progress still holds it
        state = kClosed;
        lastError = 0;
        return true;
    }

    std::thread::id WorkerId() {
        std::lock_guard guard(fdLock);
        return worker.thread.get_id();
    }

    // Waits for a worker to end, 1000 ms at a time and at most six times. One that does not
    // end is let go: it still holds its descriptor, so nothing else can get that number.
    static void Join(Worker& w) {
        if (!w.thread.joinable()) return;
        bool done = false;
        for (int i = 0; i < 6 && !done; ++i)
            done = w.ended.wait_for(std::chrono::milliseconds(1000)) == std::future_status::ready;
        if (done)
            w.thread.join();
        else
            w.thread.detach();
    }

    // Reaps the worker of an earlier connection (one that ended after the server closed).
    void JoinWorker() {
        Worker old;
        {
            std::lock_guard guard(fdLock);
            if (worker.thread.get_id() == std::this_thread::get_id()) return;
            old = std::move(worker);
        }
        Join(old);
    }

    static void Receive(const std::shared_ptr<Core>& core, DescriptorRef d) {
        core->receiveLoop = 2;
        while (core->receiveLoop == 2 && !d->closed) {
            {
                std::unique_lock guard(core->lock);
                if (core->pending >= kMaxQueuedBytes) {
                    core->waitingForRoom = true;
                    core->room.wait(
                        guard, [&] { return core->pending <= kMaxQueuedBytes / 2 || d->closed; });
                    core->waitingForRoom = false;
                }
            }
            if (d->closed) break;
            auto block = std::make_unique<char[]>(kBlockSize);
            ssize_t n = ::recv(d->fd, block.get(), kBlockSize, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || d->closed) {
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
        // Closed from this side already: the owner knows, and no notice is due.
        const Descriptor* mine = d.get();
        d.reset();
        if (core->Close(mine)) platform::PostMessage(core->owner, platform::WM_SOCKET_CLOSE, 0, 0);
        core->receiveLoop = 0;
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
    if (core_->Current()) {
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
    std::lock_guard guard(core_->fdLock);
    core_->descriptor = std::make_shared<Descriptor>(fd);
    core_->state = kCreated;
    return true;
}

bool ClusterSocket::Connect(const QString& host, unsigned port) {
    if (!LibraryStarted()) return false;
    // Held for the whole call: a Close meanwhile cannot give the number away under us.
    DescriptorRef d = core_->Current();
    if (!d) {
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
    const int fd = d->fd;
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int r = ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
    int error = r == 0 ? 0 : errno;
    if (r != 0 && (error == EINPROGRESS || error == EINTR)) {
        error = ETIMEDOUT;
        while (!d->closed) {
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
        if (d->closed) error = ECONNABORTED;
    }
    ::fcntl(fd, F_SETFL, flags);
    if (error != 0) {
        core_->lastError = error;
        return false;
    }
    // The worker starts under the lock that Close takes: either Close comes first and the
    // connect fails, or the worker is known to Close, which then stops it.
    std::lock_guard guard(core_->fdLock);
    if (core_->descriptor != d) {  // closed while connecting
        core_->lastError = kNotASocket;
        return false;
    }
    core_->state = kConnected;
    std::promise<void> ended;
    core_->worker.ended = ended.get_future().share();
    core_->worker.thread =
        std::thread([core = core_, d = std::move(d), ended = std::move(ended)]() mutable {
            Core::Receive(core, std::move(d));
            ended.set_value();
        });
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
    DescriptorRef d = core_->Current();
    if (!d) {
        core_->lastError = kNotConnected;
        return -1;
    }
    int sent = 0;
    while (sent < length) {
        ssize_t n =
            ::send(d->fd, bytes + sent, static_cast<std::size_t>(length - sent), MSG_NOSIGNAL);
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
        if (core_->waitingForRoom && core_->pending <= kMaxQueuedBytes / 2)
            core_->room.notify_one();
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
