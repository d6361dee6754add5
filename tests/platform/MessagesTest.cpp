/*
 * Tests the platform message layer. PostMessage queues a message to a MessageTarget, which
 * receives it on the Qt application thread once events are processed. SendMessage calls the target
 * directly on that thread, and from a worker it blocks until the application thread runs it. A
 * destroyed target receives nothing more and returns 0 to a sender already waiting. SendCopyData
 * hands a COPYDATASTRUCT to the target. Recorder checks that it runs on the application thread,
 * logs each message and answers with twice the wParam.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/Messages.h"

using namespace platform;

namespace {

class Recorder : public MessageTarget {
public:
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) override {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        received.push_back({message, wParam, lParam});
        // Doubling wParam lets a send's result be checked: 21 gives 42 and 5 gives 10.
        return static_cast<std::intptr_t>(wParam) * 2;
    }
    struct Entry {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::vector<Entry> received;
};

// Processes events in slices of up to 10 ms until done holds or ms have passed; it never fails by
// itself, so the callers assert afterwards.
void PumpUntil(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

TEST(Messages, NumbersAreFixed) {
    // The message numbers are fixed values, checked one by one.
    EXPECT_EQ(WM_COPYDATA, 0x4Au);
    EXPECT_EQ(WM_SOCKET_RECEIVE, 0x471u);
    EXPECT_EQ(WM_SELECT_SUMMIT_TARGET, 0x47Du);
    EXPECT_EQ(WM_HTTP_STATUS, 0x766u);
}

TEST(Messages, PostsFromWorkersArriveInOrderOnTheUserInterfaceThread) {
    Recorder target;
    std::thread worker([h = target.Handle()] {
        for (int i = 0; i < 100; ++i) EXPECT_TRUE(PostMessage(h, WM_SOCKET_RECEIVE, i, -i));
    });
    worker.join();
    // All 100 posts have returned, yet nothing has arrived, because delivery waits for event
    // processing on this thread.
    EXPECT_TRUE(target.received.empty());  // queued, not called
    PumpUntil([&] { return target.received.size() == 100; });
    ASSERT_EQ(target.received.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(target.received[i].wParam, static_cast<unsigned>(i));
}

TEST(Messages, SendIsDirectOnTheSameThreadAndBlockingFromAWorker) {
    Recorder target;
    EXPECT_EQ(SendMessage(target.Handle(), WM_GET_TRAFFIC, 21), 42);
    EXPECT_EQ(target.received.size(), 1u);

    std::atomic<std::intptr_t> answer{-1};
    std::thread worker([&, h = target.Handle()] { answer = SendMessage(h, WM_HTTP_STATUS, 5); });
    // The worker's send is answered only while this thread processes events, so pump until the
    // answer leaves -1.
    PumpUntil([&] { return answer != -1; });
    worker.join();
    EXPECT_EQ(answer, 10);
}

TEST(Messages, DestroyedWindowReceivesNothingAndReleasesWaitingSenders) {
    auto target = std::make_unique<Recorder>();
    WindowHandle handle = target->Handle();
    EXPECT_TRUE(PostMessage(handle, WM_SOCKET_CLOSE));
    std::atomic<bool> sent{false};
    std::atomic<std::intptr_t> answer{-1};
    std::thread worker([&] {
        sent = true;
        answer = SendMessage(handle, WM_HTTP_STATUS, 3);
    });
    while (!sent) std::this_thread::yield();  // no event processing here: nothing is delivered
    QThread::msleep(50);                      // the worker now waits for the queued call
    target.reset();                           // the window goes with a post and a send in flight
    worker.join();
    // The send that was waiting on the destroyed target returns 0.
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessage(handle, WM_SOCKET_CLOSE));
    EXPECT_EQ(SendMessage(handle, WM_SOCKET_CLOSE), 0);
    QCoreApplication::processEvents();  // nothing left to deliver to a dead window
}

TEST(Messages, CopyDataCarriesTheRecord) {
    struct Taker : MessageTarget {
        std::string text;
        std::uint32_t kind = 99;
        std::intptr_t OnMessage(unsigned m, std::uintptr_t, std::intptr_t l) override {
            if (m != WM_COPYDATA) return 0;
            auto* cd = reinterpret_cast<const COPYDATASTRUCT*>(l);
            kind = cd->dwData;
            text.assign(static_cast<const char*>(cd->lpData), cd->cbData);
            return 1;
        }
    } taker;
    // The fields are dwData, cbData and lpData, so the taker should see kind 1 and the six bytes
    // "JA1ABC".
    COPYDATASTRUCT cd{1, 6, "JA1ABC"};
    EXPECT_EQ(SendCopyData(taker.Handle(), 0, cd), 1);
    EXPECT_EQ(taker.kind, 1u);
    EXPECT_EQ(taker.text, "JA1ABC");
}
