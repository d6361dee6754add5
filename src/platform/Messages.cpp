/*
 * Delivers numbered messages to MessageTarget objects by handle. Each target enters its handle in
 * a locked map and owns a MessageReceiver QObject created on its constructing thread. PostMessage
 * and SendMessage look the handle up under that lock and queue a MessageEvent to the receiver. The
 * receiver's event() calls OnMessage and writes the result into the shared Reply that a blocking
 * sender waits on.
 */
#include "Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include "HandOver.h"

namespace platform {

namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The answer to a blocking send. A plain lock and condition (rather than a future, whose wait
// sits in the uninstrumented part of the C++ library) keeps the hand-over visible to the
// thread checker.
class Reply {
public:
    void Set(std::intptr_t value) {
        std::lock_guard guard(mutex_);
        // Only the first answer counts, so a later Set leaves the value and the waiters alone.
        if (done_) return;
        value_ = value;
        done_ = true;
        changed_.notify_all();
    }
    std::intptr_t Wait() {
        std::unique_lock guard(mutex_);
        changed_.wait(guard, [this] { return done_; });
        return value_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::intptr_t value_ = 0;
};

// A queued message. A blocking send waits on `reply`; if the event dies undelivered (its
// window was destroyed first) the destructor answers 0 so the sender never hangs.
class MessageEvent : public QEvent {
public:
    MessageEvent(unsigned posted, std::uintptr_t w, std::intptr_t l, std::shared_ptr<Reply> answer)
        : QEvent(kMessageEvent), message(posted), wParam(w), lParam(l), reply(std::move(answer)) {}
    ~MessageEvent() override {
        TAKE_OVER(this);  // also when it dies undelivered
        Answer(0);
    }
    void Answer(std::intptr_t value) {
        if (reply && !answered) reply->Set(value);
        answered = true;
    }

    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::shared_ptr<Reply> reply;
    bool answered = false;
};

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_map<WindowHandle, MessageTarget*>& Registry() {
    static std::unordered_map<WindowHandle, MessageTarget*> registry;
    return registry;
}
// Handles start at 1 and only grow, so 0 never names a window and the handle of a destroyed window
// finds nobody.
std::atomic<WindowHandle> nextHandle{1};

}  // namespace

class MessageReceiver : public QObject {
public:
    explicit MessageReceiver(MessageTarget* target) : target_(target) {}
    bool event(QEvent* e) override {
        // TAKE_OVER runs before the type test, so it covers every event that reaches this
        // receiver.
        TAKE_OVER(e);
        if (e->type() != kMessageEvent) return QObject::event(e);
        auto* m = static_cast<MessageEvent*>(e);
        m->Answer(target_->OnMessage(m->message, m->wParam, m->lParam));
        return true;
    }
    static QObject* Of(MessageTarget* t) { return t->receiver_.get(); }

private:
    MessageTarget* target_;
};

// The receiver is created here, so queued messages are handled on the thread that constructs the
// target.
MessageTarget::MessageTarget() : handle_(nextHandle++), receiver_(new MessageReceiver(this)) {
    std::lock_guard guard(RegistryLock());
    Registry()[handle_] = this;
}

MessageTarget::~MessageTarget() {
    {
        std::lock_guard guard(RegistryLock());
        Registry().erase(handle_);
    }
    // Deleting the receiver discards (and so answers) every message still queued for it.
    receiver_.reset();
}

bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
    // The lock is held until postEvent returns: the destructor must erase the handle under the
    // same lock before it deletes the receiver, so the receiver cannot vanish in between.
    std::lock_guard guard(RegistryLock());
    auto it = Registry().find(window);
    if (it == Registry().end()) return false;
    auto* event = new MessageEvent(message, wParam, lParam, nullptr);
    HAND_OVER(event);
    QCoreApplication::postEvent(MessageReceiver::Of(it->second), event);
    return true;
}

std::intptr_t SendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    std::shared_ptr<Reply> reply;
    {
        std::unique_lock guard(RegistryLock());
        auto it = Registry().find(window);
        if (it == Registry().end()) return 0;
        MessageTarget* target = it->second;
        QObject* receiver = MessageReceiver::Of(target);
        // On the receiver's own thread a queued call would wait on itself forever, so the handler
        // is called directly, with the lock released first so that it may post or send in turn.
        if (receiver->thread() == QThread::currentThread()) {
            guard.unlock();
            return target->OnMessage(message, wParam, lParam);
        }
        reply = std::make_shared<Reply>();
        auto* event = new MessageEvent(message, wParam, lParam, reply);
        HAND_OVER(event);
        QCoreApplication::postEvent(receiver, event);
    }
    // Waits outside the lock; the answer comes from event(), or is 0 from the event's destructor
    // when the receiver is deleted first.
    return reply->Wait();
}

std::intptr_t SendCopyData(WindowHandle window, WindowHandle from, const COPYDATASTRUCT& data) {
    // lParam carries the record's address, which stays valid because SendMessage returns only
    // after the handler has run or the event was discarded.
    return SendMessage(window, WM_COPYDATA, static_cast<std::uintptr_t>(from),
                       reinterpret_cast<std::intptr_t>(&data));
}

bool IsWindow(WindowHandle window) {
    std::lock_guard guard(RegistryLock());
    return Registry().count(window) != 0;
}

}  // namespace platform
