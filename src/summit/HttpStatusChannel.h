// Carries the HTTP worker's status codes to the owner window on the user-interface thread,
// with a blocking send that the engine can cancel so that shutting down never deadlocks.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/Messages.h"

class HttpStatusChannel {
public:
    explicit HttpStatusChannel(platform::WindowHandle owner);

    // Worker side: delivers WM_HTTP_STATUS and waits until the owner has handled it, or
    // until the channel is cancelled.
    void Send(int code, std::intptr_t lParam = 0);
    // The same for a code that comes with a text: lParam points at a copy of it that lives
    // while the owner handles the report.
    void Send(int code, const QString& text);
    // Worker side: queues WM_HTTP_STATUS without waiting.
    void Post(int code, std::intptr_t lParam = 0);
    // Any thread: reports not yet delivered are dropped and a waiting Send returns.
    void Cancel();
    bool Cancelled() const;

private:
    struct State;
    std::uint64_t Queue(int code, std::intptr_t lParam, std::shared_ptr<const QString> text);
    void Wait(std::uint64_t ticket);
    std::shared_ptr<State> state_;
};
