// A clock for tests of the cluster conversation: time moves only when the test says so, and
// what falls due meanwhile runs in order, on the calling thread.
#pragma once

#include <map>
#include <utility>

#include "cluster/SessionClock.h"

class ManualClock : public SessionClock {
public:
    std::int64_t NowMs() const override { return now_; }
    int Schedule(std::int64_t delayMs, Callback callback) override {
        const int id = nextId_++;
        due_.emplace(std::make_pair(now_ + std::max<std::int64_t>(delayMs, 0), id),
                     std::move(callback));
        return id;
    }
    void Cancel(int id) override {
        for (auto it = due_.begin(); it != due_.end(); ++it)
            if (it->first.second == id) {
                due_.erase(it);
                return;
            }
    }
    // Moves the time on, making every call that falls due on the way (also those that the
    // calls themselves schedule).
    void Advance(std::int64_t ms) {
        const std::int64_t until = now_ + ms;
        while (!due_.empty() && due_.begin()->first.first <= until) {
            auto it = due_.begin();
            now_ = it->first.first;
            Callback callback = std::move(it->second);
            due_.erase(it);
            callback();
        }
        now_ = until;
    }
    // When the next call falls due, from now; -1 when none waits.
    std::int64_t NextDueIn() const { return due_.empty() ? -1 : due_.begin()->first.first - now_; }
    std::size_t Waiting() const { return due_.size(); }

private:
    std::int64_t now_ = 0;
    int nextId_ = 1;
    std::map<std::pair<std::int64_t, int>, Callback> due_;
};
