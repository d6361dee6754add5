/*
 * Runs delayed callbacks for the cluster session on single-shot Qt timers, which are children of a
 * private QObject and are kept in a map under ids that count up from 1. Schedule stores the
 * callback and Arm starts the timer toward an absolute due time. When the timer fires, the entry
 * is removed before the callback runs. ClockTimer holds at most one such call and cancels it
 * before starting another.
 */
#include "SessionClock.h"

#include <QTimer>
#include <algorithm>
#include <climits>

QtSessionClock::QtSessionClock() { elapsed_.start(); }

QtSessionClock::~QtSessionClock() {
    for (auto& [id, entry] : entries_) delete entry.timer;
}

std::int64_t QtSessionClock::NowMs() const { return elapsed_.elapsed(); }

int QtSessionClock::Schedule(std::int64_t delayMs, Callback callback) {
    const int id = nextId_++;
    entries_[id].callback = std::move(callback);
    // A negative delay counts as zero. The due time is absolute, so each chained leg works out its
    // own remaining wait.
    Arm(id, NowMs() + std::max<std::int64_t>(delayMs, 0));
    return id;
}

void QtSessionClock::Arm(int id, std::int64_t dueMs) {
    Entry& entry = entries_[id];
    if (!entry.timer) {
        entry.timer = new QTimer(&context_);
        entry.timer->setSingleShot(true);
        entry.timer->setTimerType(Qt::CoarseTimer);
    }
    // Re-arming the same timer replaces its earlier timeout handler, so only one handler is
    // connected at a time.
    QObject::disconnect(entry.timer, nullptr, nullptr, nullptr);
    const std::int64_t left = std::max<std::int64_t>(dueMs - NowMs(), 0);
    // A Qt timer holds an int of milliseconds: a longer wait is made of several.
    const bool last = left <= INT_MAX;
    QObject::connect(entry.timer, &QTimer::timeout, &context_, [this, id, dueMs, last] {
        // For example, a 3,000,000,000 ms wait first runs for INT_MAX (2,147,483,647) ms, then
        // re-arms toward the same due time with about 852,516,353 ms left, which is the last leg.
        if (!last) return Arm(id, dueMs);
        auto it = entries_.find(id);
        if (it == entries_.end()) return;
        // The entry is taken out before the call, so the callback may Schedule or Cancel without
        // touching it.
        Callback callback = std::move(it->second.callback);
        it->second.timer->deleteLater();
        entries_.erase(it);
        callback();
    });
    entry.timer->start(static_cast<int>(std::min<std::int64_t>(left, INT_MAX)));
}

void QtSessionClock::Cancel(int id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    delete it->second.timer;
    entries_.erase(it);
}

void ClockTimer::Start(std::int64_t delayMs, SessionClock::Callback fire) {
    Stop();
    intervalMs_ = delayMs;
    dueMs_ = clock_.NowMs() + delayMs;
    id_ = clock_.Schedule(delayMs, [this, fire = std::move(fire)] {
        // Cleared before fire, so IsActive is false inside the callback and a Start from there
        // schedules a fresh call.
        id_ = 0;
        fire();
    });
}

void ClockTimer::Stop() {
    if (id_ != 0) clock_.Cancel(id_);
    id_ = 0;
}
