// Whether cluster nodes can be reached, tried before the user picks one: a TCP connect and
// nothing more (not a byte is sent), each within a time-out, a few at once on worker threads.
// Each outcome comes back on the user-interface thread, so that a dead node can be told from
// a slow one without waiting for a login.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Messages.h"

class NodeCheck : public platform::MessageTarget {
public:
    enum class Outcome { Reachable, Refused, TimedOut, NameNotFound, Unreachable };
    struct Target {
        QString host;
        unsigned port = 0;
    };
    struct Result {
        Outcome outcome = Outcome::Unreachable;
        int connectMs = 0;  // how long the TCP connect took (Reachable)
        QString reason;     // for Unreachable: what the system said
    };
    // Called on the user-interface thread with the target's place in the list started.
    using Done = std::function<void(std::size_t index, const Result& result)>;

    static constexpr int kParallel = 4;
    static constexpr int kTimeoutMs = 5000;

    explicit NodeCheck(Done done, int timeoutMs = kTimeoutMs);
    // Stops the checks (bounded, see Stop).
    ~NodeCheck() override;
    NodeCheck(const NodeCheck&) = delete;
    NodeCheck& operator=(const NodeCheck&) = delete;

    // Checks the targets, at most kParallel at once; a check under way is stopped first.
    void Start(std::vector<Target> targets);
    // No more outcomes are reported. The workers are waited for a second at most: a connect
    // notices within a tenth of a second, a name lookup cannot be interrupted, and a worker
    // still in one is let go (it touches nothing but what it shares with the others).
    void Stop();
    // Targets not reported yet.
    std::size_t Pending() const { return pending_; }
    // The most checks that were under way at one time since the last Start.
    int MostAtOnce() const;

    // "reachable in 35 ms", "refused", "time-out", "name not found", "unreachable: ...".
    static QString Describe(const Result& result);
    // One check on the calling thread, for the workers and the tests.
    static Result Check(const Target& target, int timeoutMs,
                        const std::atomic<bool>* stop = nullptr);

private:
    struct Shared;
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

    Done done_;
    int timeoutMs_;
    std::shared_ptr<Shared> shared_;
    std::size_t pending_ = 0;
};
