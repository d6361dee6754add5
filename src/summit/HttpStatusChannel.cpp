#include "HttpStatusChannel.h"

#include <QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/PostedCalls.h"

struct HttpStatusChannel::State {
    platform::WindowHandle owner = 0;
    std::mutex lock;
    std::condition_variable changed;
    // Written under the lock (so that a waiting Send cannot miss the change) and read
    // without it by the delivery on the user-interface thread.
    std::atomic<bool> cancelled{false};
    std::uint64_t queued = 0;
    std::atomic<std::uint64_t> delivered{0};
};

HttpStatusChannel::HttpStatusChannel(platform::WindowHandle owner)
    : state_(std::make_shared<State>()) {
    state_->owner = owner;
}

// Every report goes through the user-interface thread's event queue, posted or sent alike,
// so the owner sees them in the order the worker made them. The worker never calls a
// blocking platform send itself: the wait below is ours and Cancel can end it.
std::uint64_t HttpStatusChannel::Queue(int code, std::intptr_t lParam,
                                       std::shared_ptr<const QString> text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || state_->owner == 0) return 0;
    std::uint64_t ticket;
    {
        std::lock_guard guard(state_->lock);
        if (state_->cancelled) return 0;
        ticket = ++state_->queued;
    }
    std::shared_ptr<State> state = state_;
    platform::PostedCalls::PostToMainThread([state, ticket, code, lParam, text] {
        if (!state->cancelled)
            platform::SendMessage(state->owner, platform::WM_HTTP_STATUS,
                                  static_cast<std::uintptr_t>(code),
                                  text ? reinterpret_cast<std::intptr_t>(text.get()) : lParam);
        {
            std::lock_guard guard(state->lock);
            state->delivered = ticket;
        }
        state->changed.notify_all();
    });
    return ticket;
}

void HttpStatusChannel::Send(int code, std::intptr_t lParam) { Wait(Queue(code, lParam, nullptr)); }

void HttpStatusChannel::Send(int code, const QString& text) {
    // The copy belongs to the queued delivery, so a worker that stops waiting (Cancel) never
    // leaves the owner reading freed text.
    Wait(Queue(code, 0, std::make_shared<const QString>(text)));
}

void HttpStatusChannel::Wait(std::uint64_t ticket) {
    if (ticket == 0) return;
    std::unique_lock guard(state_->lock);
    state_->changed.wait(guard, [&] { return state_->cancelled || state_->delivered >= ticket; });
}

void HttpStatusChannel::Post(int code, std::intptr_t lParam) { Queue(code, lParam, nullptr); }

void HttpStatusChannel::Cancel() {
    {
        std::lock_guard guard(state_->lock);
        state_->cancelled = true;
    }
    state_->changed.notify_all();
}

bool HttpStatusChannel::Cancelled() const { return state_->cancelled; }
