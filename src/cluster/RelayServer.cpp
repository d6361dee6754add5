/*
 * Runs the spot relay on one worker thread that polls an eventfd, the listening socket and each
 * client socket. Publish runs on the caller's thread: it adds text to `published` under `lock` and
 * writes the eventfd only once per batch. TakePublished then takes that text, sends it to
 * logged-in clients and stops watching the eventfd for kGatherTime so that more text piles up.
 * Read splits client bytes into lines, Line handles the login and the commands, and PassOn hands
 * on at most one waiting line per client per interval. The server's getters read the shared Counts
 * atomics without locking.
 */
#include "RelayServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Published text is gathered this long before the worker hands it on: a flood wakes the
// worker a few hundred times a second, not once per received piece.
constexpr auto kGatherTime = std::chrono::milliseconds(2);
// A client that said "bye" gets this long to read the goodbye.
constexpr auto kGoodbyeTime = std::chrono::seconds(1);
constexpr std::size_t kReadPiece = 4096;
constexpr int kLongestCallsign = 19;

// The greeting ends on "login: " with no line end, so the client sees a prompt just as a node
// would send it.
const char kGreeting[] = "Orvale spot relay\r\n\r\nlogin: ";
const char kFull[] = "Sorry, the relay takes no more clients.\r\n";

// A line with any other character, a space inside it included, is no callsign.
bool IsCallsignCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '-';
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

// `lock` guards the fields shared with Publish, and `stop` is atomic; the rest is touched by the
// worker thread only.
struct RelayServer::Worker {
    struct Client {
        int fd = -1;
        std::string out;       // what waits to be sent
        std::size_t sent = 0;  // of `out`
        std::string line;      // the line being received
        std::string callsign;  // empty until logged in
        int loginTries = 0;
        std::deque<std::string> waiting;  // lines to pass on, one a second
        Clock::time_point nextForward{};
        bool closing = false;  // said goodbye: goes once its text is out
        Clock::time_point closeBy{};
        bool gone = false;
    };

    std::shared_ptr<Counts> counts;
    Forward forward;
    int listener = -1;
    int wake = -1;
    unsigned port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    // Ready once Run has returned; Stop waits on it with a time limit, which a plain join cannot
    // offer.
    std::shared_future<void> ended;

    std::mutex lock;  // guards published, overflow and wakePending
    std::string published;
    bool overflow = false;
    bool wakePending = false;

    std::vector<Client> clients;
    Clock::time_point gatherUntil{};

    // Client sockets are closed by Close and at the end of Run; only the two shared descriptors
    // are closed here.
    ~Worker() {
        if (listener >= 0) ::close(listener);
        if (wake >= 0) ::close(wake);
    }

    // A failed write is ignored: the counter can only be full when it is already nonzero, so poll
    // still sees the eventfd as readable.
    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wake, &one, sizeof one);
    }

    void Run() {
        std::vector<pollfd> fds;
        while (!stop) {
            const Clock::time_point now = Clock::now();
            const bool gathering = now < gatherUntil;
            fds.clear();
            // While gathering, the eventfd is given as -1, which poll skips. For example, text
            // published 1 ms after a batch waits until the 2 ms have passed.
            fds.push_back({gathering ? -1 : wake, POLLIN, 0});
            fds.push_back({listener, POLLIN, 0});
            for (const Client& c : clients)
                fds.push_back(
                    {c.fd, static_cast<short>(POLLIN | (c.out.size() > c.sent ? POLLOUT : 0)), 0});
            int timeout = 250;
            // The +1 makes up for duration_cast rounding down: with 0.6 ms left the timeout is 1,
            // not a busy poll with timeout 0.
            if (gathering)
                timeout = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               gatherUntil - now)
                                               .count()) +
                          1;
            // The wait is shortened to the earliest due forward, 0 when one is overdue, and to 50
            // ms while a client is closing so that its closeBy is checked promptly.
            for (const Client& c : clients) {
                if (!c.waiting.empty())
                    timeout = std::min<int>(
                        timeout,
                        std::max<int>(0, static_cast<int>(
                                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 c.nextForward - now)
                                                 .count())));
                if (c.closing) timeout = std::min(timeout, 50);
            }
            // An interrupted poll just goes round the loop again; any other failure ends the
            // worker as Stop would.
            if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
            if (stop) break;
            // The clients polled; one accepted now has no events yet.
            const std::size_t polled = clients.size();
            if (fds[0].fd >= 0 && (fds[0].revents & POLLIN)) TakePublished();
            if (fds[1].revents & POLLIN) Accept();
            for (std::size_t i = 0; i < polled; ++i) {
                Client& c = clients[i];
                const short events = fds[i + 2].revents;
                if (events & POLLIN) Read(c);
                // A hang-up that comes with readable data is left to Read, whose recv returns 0
                // once the last text is taken.
                if (!c.gone && (events & (POLLHUP | POLLERR)) && !(events & POLLIN)) Close(c);
                if (!c.gone && (events & POLLOUT)) Flush(c);
            }
            PassOn();
            // Clients are removed only here, so during the pass each index into `fds` still names
            // the same client.
            std::erase_if(clients, [](const Client& c) { return c.gone; });
        }
        // The end: every client is told, best effort, and let go.
        for (Client& c : clients) {
            Queue(c, "\r\nThe relay is closing.\r\n");
            Flush(c);
            Close(c);
        }
        clients.clear();
    }

    void TakePublished() {
        std::uint64_t count = 0;
        // Reading resets the eventfd counter to zero, so poll stops reporting it until the next
        // Wake.
        [[maybe_unused]] ssize_t n = ::read(wake, &count, sizeof count);
        std::string text;
        bool behind = false;
        {
            std::lock_guard guard(lock);
            text.swap(published);
            behind = overflow;
            overflow = false;
            // wakePending is cleared under the same lock as the swap: anything published later
            // brings a new Wake and a new batch.
            wakePending = false;
        }
        gatherUntil = Clock::now() + kGatherTime;
        for (Client& c : clients) {
            if (c.gone || c.callsign.empty() || c.closing) continue;
            // Published text was dropped, so every receiver is let go rather than given a stream
            // with a gap in it.
            if (behind) {
                CutOff(c, nullptr);
                continue;
            }
            // Straight to the socket while it takes it; only the rest is queued.
            if (c.out.size() == c.sent) {
                c.out.clear();
                c.sent = 0;
                const ssize_t wrote =
                    ::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                    Close(c);
                    continue;
                }
                const std::size_t done = wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
                c.out.append(text, done, std::string::npos);
            } else {
                c.out.append(text);
            }
            // kQueueBytes counts unsent bytes only.
            if (c.out.size() - c.sent > kQueueBytes) CutOff(c, nullptr);
        }
    }

    void Accept() {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // Over the limit, the connection is told and closed without ever being counted.
        if (static_cast<int>(clients.size()) >= kMostClients) {
            [[maybe_unused]] ssize_t n =
                ::send(fd, kFull, sizeof kFull - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            return;
        }
        Client c;
        c.fd = fd;
        clients.push_back(std::move(c));
        // Counted here and uncounted in Close, so `clients` matches the open sockets.
        ++counts->clients;
        Queue(clients.back(), kGreeting);
        Flush(clients.back());
    }

    void Queue(Client& c, std::string_view text) {
        if (c.gone) return;
        c.out.append(text);
        if (c.out.size() - c.sent > kQueueBytes) CutOff(c, nullptr);
    }

    void Flush(Client& c) {
        // A send that returns 0 falls through to Close, just as an error does.
        while (!c.gone && c.out.size() > c.sent) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c.sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            Close(c);
            return;
        }
        if (c.gone) return;
        // Once everything has been sent, a closing client goes, since its goodbye is out.
        if (c.out.size() == c.sent) {
            c.out.clear();
            c.sent = 0;
            if (c.closing) Close(c);
        } else if (c.sent > kQueueBytes) {
            c.out.erase(0, c.sent);
            c.sent = 0;
        }
        // A closing client that still has text waiting is closed anyway once closeBy has passed.
        if (c.closing && Clock::now() >= c.closeBy) Close(c);
    }

    // Close can be called again safely: `gone` makes each later call do nothing. loggedIn drops
    // only for clients that Line counted.
    void Close(Client& c) {
        if (c.gone) return;
        ::close(c.fd);
        c.gone = true;
        --counts->clients;
        if (!c.callsign.empty()) --counts->loggedIn;
        c.waiting.clear();
    }

    // A client that broke the rules: told why when it can still read, and let go. Nothing it
    // sent is passed on any more.
    void CutOff(Client& c, const char* why) {
        if (c.gone) return;
        ++counts->cutOff;
        c.waiting.clear();
        if (why) {
            [[maybe_unused]] ssize_t n =
                ::send(c.fd, why, std::strlen(why), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        Close(c);
    }

    void Read(Client& c) {
        char buffer[kReadPiece];
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // recv returning 0 means the peer closed.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            Close(c);
            return;
        }
        // Whatever a closing client sends is dropped.
        if (n < 0 || c.closing) return;
        for (ssize_t i = 0; i < n && !c.gone; ++i) {
            const char ch = buffer[i];
            if (ch == '\0') return CutOff(c, "\r\nDisconnected: NUL bytes are not taken.\r\n");
            // A CR LF pair ends one line; the empty "line" between the two bytes is skipped.
            if (ch == '\r' || ch == '\n') {
                if (!c.line.empty()) Line(c);
                c.line.clear();
                continue;
            }
            // Only plain printable text is passed on; other bytes (telnet options) drop out.
            if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E)
                continue;
            // Only kept printable bytes count, so the 257th of them cuts the client off.
            if (c.line.size() >= kLongestLine)
                return CutOff(c, "\r\nDisconnected: the line is too long.\r\n");
            c.line += ch;
        }
    }

    void Line(Client& c) {
        std::string line = Trimmed(c.line);
        if (line.empty()) return;
        // Example: "q1abc" logs in as "Q1ABC". A first and a second invalid line bring the prompt
        // back; a third cuts the client off.
        if (c.callsign.empty()) {
            const bool valid = static_cast<int>(line.size()) <= kLongestCallsign &&
                               std::all_of(line.begin(), line.end(), IsCallsignCharacter);
            if (!valid) {
                if (++c.loginTries >= kMostLoginTries)
                    return CutOff(c, "\r\nDisconnected: no callsign.\r\n");
                Queue(c, "Please enter your callsign.\r\nlogin: ");
                return;
            }
            for (char& ch : line)
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
            c.callsign = line;
            ++counts->loggedIn;
            Queue(c, "Hello " + c.callsign + ", this is Orvale's spot relay.\r\n" + c.callsign +
                         " de ORVALE >\r\n");
            return;
        }
        // The whole line is compared without regard to case: "Bye" ends the client, while "bye
        // now" waits to be passed on.
        std::string lower = line;
        for (char& ch : lower)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
        // Ends the client; the words that would log the user's own connection out are
        // never passed on.
        if (lower == "bye" || lower == "quit" || lower == "q" || lower == "exit") {
            Queue(c, "73 " + c.callsign + "\r\n");
            c.closing = true;
            c.closeBy = Clock::now() + kGoodbyeTime;
            // Lines still waiting are dropped, so nothing of this client goes out after its
            // goodbye.
            c.waiting.clear();
            return;
        }
        // With five lines already waiting, a sixth cuts the client off.
        if (static_cast<int>(c.waiting.size()) >= kMostWaitingLines)
            return CutOff(c, "\r\nDisconnected: too many commands.\r\n");
        c.waiting.push_back(std::move(line));
    }

    // One waiting line of each client a second, whether it is passed on or answered: the
    // same pace either way, so a flood is a flood whatever the settings.
    void PassOn() {
        const Clock::time_point now = Clock::now();
        for (Client& c : clients) {
            // This catches closing clients whose deadline passed while poll reported nothing for
            // them.
            if (!c.gone && c.closing && now >= c.closeBy) Close(c);
            if (c.gone || c.waiting.empty() || now < c.nextForward) continue;
            // With forwarding off the line is answered instead, and it still uses up the client's
            // turn. An empty `forward` drops it.
            if (!counts->forwarding)
                Queue(c, "Commands are not passed on by this relay.\r\n");
            else if (forward)
                forward(c.callsign, c.waiting.front());
            c.waiting.pop_front();
            // Counted from now: five lines that arrive together go out over about four seconds
            // after the first.
            c.nextForward = now + std::chrono::milliseconds(kForwardIntervalMs);
        }
    }
};

RelayServer::RelayServer(Forward forward) : forward_(std::move(forward)) {}

RelayServer::~RelayServer() { Stop(); }

bool RelayServer::Running() const { return worker_ != nullptr; }

unsigned RelayServer::Port() const { return worker_ ? worker_->port : 0; }

bool RelayServer::Start(const std::string& address, unsigned port, std::string* error) {
    // Stopping first keeps at most one worker alive at a time.
    Stop();
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port > 65535 || ::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
        return fail("the address " + address + " is no IPv4 address");
    auto worker = std::make_shared<Worker>();
    worker->counts = counts_;
    worker->forward = forward_;
    worker->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    worker->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Returning here drops `worker`, whose destructor closes whichever descriptor was opened.
    if (worker->listener < 0 || worker->wake < 0) return fail(std::strerror(errno));
    const int yes = 1;
    ::setsockopt(worker->listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(worker->listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(worker->listener, kMostClients) != 0)
        return fail(std::strerror(errno));
    socklen_t length = sizeof local;
    // With port 0 the system picks a port; getsockname reports it.
    if (::getsockname(worker->listener, reinterpret_cast<sockaddr*>(&local), &length) == 0)
        worker->port = ntohs(local.sin_port);
    std::promise<void> ended;
    worker->ended = ended.get_future().share();
    // The thread holds its own shared_ptr, so the worker lives on even if Stop detaches the
    // thread.
    worker->thread = std::thread([w = worker, ended = std::move(ended)]() mutable {
        w->Run();
        ended.set_value();
    });
    worker_ = std::move(worker);
    return true;
}

void RelayServer::Stop() {
    if (!worker_) return;
    // worker_ is cleared first, so Running is false and Publish does nothing from here on.
    std::shared_ptr<Worker> worker = std::move(worker_);
    worker->stop = true;
    worker->Wake();
    if (worker->ended.wait_for(std::chrono::seconds(2)) == std::future_status::ready)
        worker->thread.join();
    else
        worker->thread.detach();  // it still holds the worker; nothing of ours is touched
    // Reset so that the counts read zero after Stop, even when a detached worker never closed its
    // clients.
    counts_->clients = 0;
    counts_->loggedIn = 0;
}

void RelayServer::Publish(std::string_view text) {
    // Text published while nobody is logged in is dropped, not kept for later.
    if (!worker_ || counts_->loggedIn == 0 || text.empty()) return;
    Worker& w = *worker_;
    bool wake = false;
    {
        std::lock_guard guard(w.lock);
        // On overflow the whole waiting batch is thrown away and flagged; TakePublished then cuts
        // off every receiver.
        if (w.published.size() + text.size() > kMostWaitingText) {
            w.published.clear();
            w.overflow = true;
        } else {
            w.published.append(text);
        }
        // Only the first Publish since the last TakePublished writes to the eventfd.
        if (!w.wakePending) {
            w.wakePending = true;
            wake = true;
        }
    }
    if (wake) w.Wake();
}
