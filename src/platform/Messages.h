// The program's numbered notifications and the data-copy record, with the posting and
// sending calls that carry them between windows and threads. The numbers are fixed; only
// hand-offs from a worker thread to the user-interface thread use them (the socket's and the
// HTTP engine's). Pages ask each other through typed calls (PageRoutes) instead.
#pragma once

#include <cstdint>
#include <memory>

class QObject;

namespace platform {

enum Message : unsigned {
    WM_COPYDATA = 0x4A,
    WM_SOCKET_RECEIVE = 0x471,
    WM_SOCKET_CLOSE = 0x472,
    WM_PAGE_INITMENU = 0x473,
    WM_PAGE_QUERYEXIT = 0x474,
    WM_CLEAR_SPOTLIST = 0x475,
    WM_REFILL_SPOTS = 0x476,
    WM_PAGE_RESIZED = 0x477,
    WM_TABLE_CONTEXTMENU = 0x478,
    WM_GET_TRAFFIC = 0x479,
    WM_ANIMATE_START = 0x47A,
    WM_ANIMATE_STOP = 0x47B,
    WM_FORM_FETCHED = 0x47C,
    WM_SELECT_SUMMIT_TARGET = 0x47D,
    WM_HTTP_STATUS = 0x766,
    // First number free for a window's private messages (never crosses windows).
    WM_APP_PRIVATE = 0x8000,
};

// The data-copy record: dwData is the kind, cbData the count, lpData the text (no terminator).
struct COPYDATASTRUCT {
    std::uint32_t dwData = 0;
    std::uint32_t cbData = 0;
    const void* lpData = nullptr;
};

// A window handle names a live message target; 0 is no window. Handles are never reused,
// so a handle of a destroyed window simply finds nobody.
using WindowHandle = std::uint64_t;

// Base of every window that takes numbered messages. Messages are handled on the thread
// that constructed the target (the user-interface thread).
class MessageTarget {
public:
    MessageTarget();
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    WindowHandle Handle() const { return handle_; }

    // The message handler: the message table of the window.
    virtual std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;

private:
    friend class MessageReceiver;
    WindowHandle handle_ = 0;
    std::unique_ptr<QObject> receiver_;
};

// Queues the message for the target's thread. Thread-safe. False when the window is gone;
// a window destroyed while the message is queued never receives it.
bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t wParam = 0,
                 std::intptr_t lParam = 0);

// Calls the target's handler and returns its result: directly on the target's own thread,
// otherwise queued and waited for. Returns 0 when the window is gone (also when it goes
// away while the call waits).
std::intptr_t SendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam = 0,
                          std::intptr_t lParam = 0);

// Sends a data-copy request.
std::intptr_t SendCopyData(WindowHandle window, WindowHandle from, const COPYDATASTRUCT& data);

// Whether the handle still names a live window.
bool IsWindow(WindowHandle window);

}  // namespace platform
