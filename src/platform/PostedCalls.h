// Calls handed from a worker thread to the thread that owns this object, run there from its
// event loop in the order they were posted. Calls still waiting when the object goes are
// dropped with it. Unlike a queued lambda, the hand-over is one the thread checker can follow.
#pragma once

#include <QObject>
#include <functional>

namespace platform {

class PostedCalls : public QObject {
public:
    explicit PostedCalls(QObject* parent = nullptr) : QObject(parent) {}
    // May be called from any thread.
    void Post(std::function<void()> call);
    // Runs `call` on the application's main thread (there must be an application). May be
    // called from any thread.
    static void PostToMainThread(std::function<void()> call);

protected:
    bool event(QEvent* e) override;
};

}  // namespace platform
