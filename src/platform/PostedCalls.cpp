#include "PostedCalls.h"

#include <QCoreApplication>
#include <QEvent>

// Qt hands a posted event over under locks of its own, which ThreadSanitizer cannot see in
// Debian's Qt: tell it, so that it checks everything else about the call.
#if defined(__SANITIZE_THREAD__)
#define ORVALE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVALE_TSAN 1
#endif
#endif
#ifdef ORVALE_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#define HAND_OVER(event) __tsan_release(event)
#define TAKE_OVER(event) __tsan_acquire(event)
#else
#define HAND_OVER(event) (void)(event)
#define TAKE_OVER(event) (void)(event)
#endif

namespace platform {

namespace {

const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class CallEvent : public QEvent {
public:
    explicit CallEvent(std::function<void()> posted)
        : QEvent(kCallEvent), call(std::move(posted)) {}
    ~CallEvent() override { TAKE_OVER(this); }  // also when it dies undelivered
    std::function<void()> call;
};

}  // namespace

void PostedCalls::Post(std::function<void()> call) {
    auto* event = new CallEvent(std::move(call));
    HAND_OVER(event);
    QCoreApplication::postEvent(this, event);
}

void PostedCalls::PostToMainThread(std::function<void()> call) {
    // Made on first use by whichever thread comes first, then given to the main thread; it
    // lives as long as the program.
    static PostedCalls* const main = [] {
        auto* calls = new PostedCalls;
        calls->moveToThread(QCoreApplication::instance()->thread());
        return calls;
    }();
    main->Post(std::move(call));
}

bool PostedCalls::event(QEvent* e) {
    TAKE_OVER(e);  // before anything of the event is read
    if (e->type() != kCallEvent) return QObject::event(e);
    auto* posted = static_cast<CallEvent*>(e);
    if (posted->call) posted->call();
    return true;
}

}  // namespace platform
