// Event-loop helpers for tests that wait on real sockets, timers and threads.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

inline void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Processes events until `done` holds or the time is up; returns `done`.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}
