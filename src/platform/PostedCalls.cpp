#include "PostedCalls.h"

#include <QCoreApplication>
#include <QEvent>

#include "HandOver.h"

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
