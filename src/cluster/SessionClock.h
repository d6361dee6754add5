// Time for the cluster conversation: the keep-alive, the login window, the reconnection
// waits. The program runs on Qt's timers; tests hand in a clock they move by hand.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>

class SessionClock {
public:
    using Callback = std::function<void()>;
    virtual ~SessionClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual std::int64_t NowMs() const = 0;
    // Calls `callback` once, `delayMs` from now, on the user-interface thread; the result
    // names the call for Cancel.
    virtual int Schedule(std::int64_t delayMs, Callback callback) = 0;
    // A call not yet made is never made; an unknown id is ignored.
    virtual void Cancel(int id) = 0;
};

// The program's clock: single-shot Qt timers (delays beyond Qt's 24-day limit are chained).
class QtSessionClock : public SessionClock {
public:
    QtSessionClock();
    ~QtSessionClock() override;
    std::int64_t NowMs() const override;
    int Schedule(std::int64_t delayMs, Callback callback) override;
    void Cancel(int id) override;

private:
    void Arm(int id, std::int64_t dueMs);

    QObject context_;
    QElapsedTimer elapsed_;
    struct Entry {
        Callback callback;
        class QTimer* timer = nullptr;
    };
    std::map<int, Entry> entries_;
    int nextId_ = 1;
};

// One named timer on a clock: started again, it forgets its earlier time.
class ClockTimer {
public:
    explicit ClockTimer(SessionClock& clock) : clock_(clock) {}
    ~ClockTimer() { Stop(); }
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void Start(std::int64_t delayMs, SessionClock::Callback fire);
    void Stop();
    bool IsActive() const { return id_ != 0; }
    // The delay of the last start, and when it falls due.
    std::int64_t Interval() const { return intervalMs_; }
    std::int64_t DueMs() const { return dueMs_; }

private:
    SessionClock& clock_;
    int id_ = 0;
    std::int64_t intervalMs_ = 0;
    std::int64_t dueMs_ = 0;
};
