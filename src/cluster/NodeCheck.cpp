/*
 * Checks whether a list of cluster nodes accepts a TCP connection, using up to kParallel worker
 * threads around one Shared block. Each worker takes the next target index under the lock, runs
 * Check, queues the index with its result and posts a private message to the owner window.
 * OnMessage, on the user-interface thread, drains that queue and calls done_ once per result. Stop
 * raises a shared flag, waits one second in all and detaches any worker still busy; each thread
 * holds its own shared_ptr to Shared, so the block outlives the NodeCheck for as long as a
 * detached worker runs.
 */
#include "NodeCheck.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/Text.h"

namespace {

enum : unsigned { WM_NODE_CHECKED = platform::WM_APP_PRIVATE + 1 };

using Clock = std::chrono::steady_clock;

// Steady clock, so a change of wall-clock time cannot stretch or cut a time-out; narrowing to int
// is enough for the few seconds a check lasts.
int MsSince(Clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

// What the workers share with the check (and keep while a worker outlives it).
struct NodeCheck::Shared {
    platform::WindowHandle owner = 0;
    int timeoutMs = kTimeoutMs;
    std::atomic<bool> stop{false};
    std::atomic<int> running{0};
    // High-water mark of running since this Shared was made, read by MostAtOnce.
    std::atomic<int> mostRunning{0};
    std::vector<Target> targets;
    std::mutex lock;  // guards next and results
    std::size_t next = 0;
    std::deque<std::pair<std::size_t, Result>> results;
    struct Worker {
        std::thread thread;
        // Becomes ready when Run returns, so Stop can wait with a deadline, which
        // std::thread::join cannot.
        std::shared_future<void> ended;
    };
    std::vector<Worker> workers;

    static void Run(const std::shared_ptr<Shared>& shared) {
        while (!shared->stop) {
            std::size_t index = 0;
            {
                std::lock_guard guard(shared->lock);
                if (shared->next >= shared->targets.size()) return;
                index = shared->next++;
            }
            const int now = ++shared->running;
            // Raises mostRunning to now unless another worker already stored more; a failed
            // compare_exchange reloads most, and the loop ends once most is at least now.
            for (int most = shared->mostRunning; now > most;)
                if (shared->mostRunning.compare_exchange_weak(most, now)) break;
            Result result = Check(shared->targets[index], shared->timeoutMs, &shared->stop);
            --shared->running;
            // After a stop the result is dropped and nothing is posted, so a detached worker never
            // reports to a check that has ended.
            if (shared->stop) return;
            {
                std::lock_guard guard(shared->lock);
                shared->results.emplace_back(index, std::move(result));
            }
            // One message per result, but OnMessage drains the whole queue, so a later message may
            // find it empty.
            platform::PostMessage(shared->owner, WM_NODE_CHECKED);
        }
    }
};

NodeCheck::NodeCheck(Done done, int timeoutMs) : done_(std::move(done)), timeoutMs_(timeoutMs) {}

NodeCheck::~NodeCheck() { Stop(); }

void NodeCheck::Start(std::vector<Target> targets) {
    Stop();
    shared_ = std::make_shared<Shared>();
    shared_->owner = Handle();
    shared_->timeoutMs = timeoutMs_;
    shared_->targets = std::move(targets);
    pending_ = shared_->targets.size();
    // No more threads than targets: an empty list starts none and leaves Pending at zero.
    const std::size_t count = std::min<std::size_t>(kParallel, shared_->targets.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::promise<void> ended;
        Shared::Worker worker;
        worker.ended = ended.get_future().share();
        worker.thread = std::thread([shared = shared_, ended = std::move(ended)]() mutable {
            Shared::Run(shared);
            ended.set_value();
        });
        shared_->workers.push_back(std::move(worker));
    }
}

int NodeCheck::MostAtOnce() const { return shared_ ? shared_->mostRunning.load() : 0; }

void NodeCheck::Stop() {
    if (!shared_) return;
    shared_->stop = true;
    // One second for all of them together: closing the editor never waits longer.
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    for (Shared::Worker& worker : shared_->workers) {
        // Every worker shares one deadline: if the first takes 0.7 s, the rest get 0.3 s between
        // them.
        if (worker.ended.wait_until(deadline) == std::future_status::ready)
            worker.thread.join();
        else
            worker.thread.detach();
    }
    // With shared_ gone, messages still queued from these workers are ignored by OnMessage.
    shared_.reset();
    pending_ = 0;
}

std::intptr_t NodeCheck::OnMessage(unsigned message, std::uintptr_t, std::intptr_t) {
    if (message != WM_NODE_CHECKED || !shared_) return 0;
    std::deque<std::pair<std::size_t, Result>> results;
    {
        std::lock_guard guard(shared_->lock);
        // Swapped out under the lock, so done_ runs without holding it and the workers can keep
        // queuing.
        results.swap(shared_->results);
    }
    for (const auto& [index, result] : results) {
        // Guarded so that pending_ never wraps below zero.
        if (pending_ > 0) --pending_;
        if (done_) done_(index, result);
    }
    return 0;
}

NodeCheck::Result NodeCheck::Check(const Target& target, int timeoutMs,
                                   const std::atomic<bool>* stop) {
    Result result;
    const Clock::time_point start = Clock::now();
    // The host is trimmed and cut to 256 characters; an empty name counts as not found.
    const std::string name = platform::ToLatin1String(target.host.trimmed().left(256));
    if (name.empty()) {
        result.outcome = Outcome::NameNotFound;
        return result;
    }
    // Outcome stays Unreachable, with the reason.
    if (target.port == 0 || target.port >= 65536) {
        result.reason = QStringLiteral("no port");
        return result;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(target.port));
    // A dotted IPv4 address is used as it stands; any other name goes through an IPv4-only lookup,
    // and only its first answer is used.
    if (::inet_pton(AF_INET, name.c_str(), &remote.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* answer = nullptr;
        const int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &answer);
        if (error != 0 || !answer) {
            // EAI_SYSTEM leaves the cause in errno; every other lookup failure is reported as name
            // not found.
            if (error == EAI_SYSTEM) {
                result.reason = QString::fromLocal8Bit(std::strerror(errno));
            } else {
                result.outcome = Outcome::NameNotFound;
            }
            return result;
        }
        remote.sin_addr = reinterpret_cast<sockaddr_in*>(answer->ai_addr)->sin_addr;
        ::freeaddrinfo(answer);
    }
    // The lookup cannot be interrupted, and its time counts against the same time-out as the
    // connect.
    if (MsSince(start) >= timeoutMs) {
        result.outcome = Outcome::TimedOut;
        return result;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (fd < 0) {
        result.reason = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    const Clock::time_point connectStart = Clock::now();
    int error = ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 ? 0 : errno;
    if (error == EINPROGRESS || error == EINTR) {
        // Assumed timed out unless poll reports the socket writable or fails, so a stop also ends
        // as ETIMEDOUT.
        error = ETIMEDOUT;
        // In slices, so that a stop is noticed soon.
        while (!(stop && *stop) && MsSince(start) < timeoutMs) {
            pollfd p{fd, POLLOUT, 0};
            // Each wait lasts between 1 and 100 ms: with a 5000 ms time-out and 4950 ms spent, it
            // is 50 ms.
            const int ready = ::poll(&p, 1, std::min(100, std::max(1, timeoutMs - MsSince(start))));
            if (ready < 0 && errno != EINTR) {
                error = errno;
                break;
            }
            if (ready > 0) {
                socklen_t length = sizeof error;
                // Writable means the connect has finished; SO_ERROR gives 0 on success or the
                // reason it failed.
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
                break;
            }
        }
    }
    // Measured from the connect alone, leaving out the name lookup.
    result.connectMs = MsSince(connectStart);
    ::close(fd);
    switch (error) {
        case 0:
            result.outcome = Outcome::Reachable;
            break;
        case ECONNREFUSED:
            result.outcome = Outcome::Refused;
            break;
        case ETIMEDOUT:
            result.outcome = Outcome::TimedOut;
            break;
        default:
            result.reason = QString::fromLocal8Bit(std::strerror(error));
            break;
    }
    return result;
}

QString NodeCheck::Describe(const Result& result) {
    switch (result.outcome) {
        case Outcome::Reachable:
            return QStringLiteral("reachable in %1 ms").arg(result.connectMs);
        case Outcome::Refused:
            return QStringLiteral("refused");
        case Outcome::TimedOut:
            return QStringLiteral("time-out");
        case Outcome::NameNotFound:
            return QStringLiteral("name not found");
        case Outcome::Unreachable:
            break;
    }
    return QStringLiteral("unreachable: ") + result.reason;
}
