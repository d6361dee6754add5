// The spot relay's server: it listens for logging programs on a worker thread and talks to
// them as a cluster node would (a login prompt, then lines of spots). What a client sends is
// untrusted: a line longer than kLongestLine, a NUL byte, or more lines than wait to be passed
// on cut the client off, and at most one of its lines a second is passed on. A client that
// does not read is cut off once kQueueBytes wait for it: it never slows the spots down for the
// others or the window. No Qt here; `forward` is called on the worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class RelayServer {
public:
    static constexpr int kMostClients = 8;
    static constexpr std::size_t kQueueBytes = 64 * 1024;
    static constexpr std::size_t kLongestLine = 256;
    // Lines that wait for their turn to be passed on; one more is a flood.
    static constexpr int kMostWaitingLines = 5;
    static constexpr int kForwardIntervalMs = 1000;
    // Tries at the login prompt before a client that sends no callsign is let go.
    static constexpr int kMostLoginTries = 3;
    // Text waiting for the worker beyond this means every client is hopelessly behind.
    static constexpr std::size_t kMostWaitingText = 4 * 1024 * 1024;

    // A line of a logged-in client, due to be passed on, with the client's callsign.
    using Forward = std::function<void(const std::string& callsign, const std::string& line)>;

    explicit RelayServer(Forward forward);
    // Stops (bounded, see Stop).
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    // Listens on the IPv4 address and port (0: any free port) and starts the worker; false
    // with the reason in `error` when it cannot. A running server is stopped first.
    bool Start(const std::string& address, unsigned port, std::string* error = nullptr);
    // Says goodbye to the clients and ends the worker; it notices within a few milliseconds
    // and is waited for two seconds at most.
    void Stop();
    bool Running() const;
    // The port listened on.
    unsigned Port() const;
    // Whether client lines are passed on; without it a client is told so.
    void SetForwarding(bool on) { counts_->forwarding = on; }

    // Hands text (whole lines, "\r\n" each) to every logged-in client. Never waits for a
    // client; almost free while none is logged in.
    void Publish(std::string_view text);

    bool HasListeners() const { return counts_->loggedIn > 0; }

    // For the tests and the status: clients connected, logged in, and cut off so far.
    int ClientCount() const { return counts_->clients; }
    int LoggedInCount() const { return counts_->loggedIn; }
    int CutOffCount() const { return counts_->cutOff; }

private:
    struct Counts {
        std::atomic<int> clients{0};
        std::atomic<int> loggedIn{0};
        std::atomic<int> cutOff{0};
        std::atomic<bool> forwarding{false};
    };
    struct Worker;
    // Shared with the worker thread, which may (in theory) outlive the server.
    std::shared_ptr<Worker> worker_;
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
    Forward forward_;
};
