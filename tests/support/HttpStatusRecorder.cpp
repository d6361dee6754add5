/*
 * Records the status messages of the HTTP engine and pumps the Qt event loop for tests. OnMessage
 * keeps each code in codes, in the order it arrived, together with its lParam. It then calls
 * onCode, and the query methods filter that list. The pump functions spin processEvents until a
 * condition holds or a time limit passes.
 */
#include "HttpStatusRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

std::intptr_t HttpStatusRecorder::OnMessage(unsigned message, std::uintptr_t wParam,
                                            std::intptr_t lParam) {
    // Any other message is ignored and answered with 0.
    if (message != platform::WM_HTTP_STATUS) return 0;
    // The code is stored before the hook runs, so the hook already finds it in codes.
    codes.push_back({static_cast<int>(wParam), lParam});
    if (onCode) onCode(static_cast<int>(wParam), lParam);
    return 0;
}

std::vector<int> HttpStatusRecorder::SentCodes() const {
    std::vector<int> out;
    for (const Code& c : codes)
        if (!IsPosted(c.code)) out.push_back(c.code);
    return out;
}

std::vector<int> HttpStatusRecorder::SentCodesWithoutCounts() const {
    std::vector<int> out;
    // Code 19 is the byte-count report named in the header. It is dropped on top of the posted
    // codes that SentCodes leaves out.
    for (int c : SentCodes())
        if (c != 19) out.push_back(c);
    return out;
}

bool HttpStatusRecorder::Has(int code) const {
    for (const Code& c : codes)
        if (c.code == code) return true;
    return false;
}

std::vector<std::intptr_t> HttpStatusRecorder::Counts() const {
    std::vector<std::intptr_t> out;
    // Only the lParam values of the byte-count reports are returned, in the order they arrived.
    for (const Code& c : codes)
        if (c.code == 19) out.push_back(c.value);
    return out;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The condition is checked before the clock. A condition that holds on the last pass still
        // returns true.
        if (timer.elapsed() > timeoutMs) return false;
        // Each pass handles events for at most 20 ms, then sleeps 1 ms so the loop does not spin
        // flat out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void PumpFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

bool RunUntilIdle(const std::function<bool()>& busy, int timeoutMs) {
    // This only decides the return value. The event passes below run even after a time-out.
    bool idle = PumpUntil([&] { return !busy(); }, timeoutMs);
    // The worker's last reports are queued before it ends.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The second pass also takes in events posted by handlers during the first.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return idle;
}
