#include "ui/EventPumpingClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <thread>

namespace {

// The event loop's timers count whole milliseconds and may fire up to one late; it runs until
// this much before the moment, and the thread sleeps the rest (a stall far below a frame).
constexpr std::chrono::milliseconds LoopEndsBefore{2};

}  // namespace

void EventPumpingClock::sleepMs(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
}

void EventPumpingClock::spendMs(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    // Only bus time is made up for: the program's own waits are what the chips need at least.
    const std::chrono::nanoseconds asked = std::chrono::milliseconds(milliseconds);
    const std::chrono::nanoseconds madeUp = std::min(busLate_, asked);
    const std::chrono::nanoseconds late = waitUntil(std::chrono::steady_clock::now() + asked - madeUp);
    // A long hold-up (a dialog, a busy host) is no report's lateness: at most one report's worth.
    busLate_ = std::min(asked, late + busLate_ - madeUp);
}

std::chrono::nanoseconds EventPumpingClock::waitUntil(Moment due) {
    // Input that came before the wait goes too, however short the wait.
    QCoreApplication::processEvents();
    const auto left = std::chrono::floor<std::chrono::milliseconds>(due - LoopEndsBefore -
                                                                    std::chrono::steady_clock::now());
    if (left.count() > 0) {
        QEventLoop loop;
        QTimer::singleShot(left, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::this_thread::sleep_until(due);
    return std::max(std::chrono::nanoseconds(0), std::chrono::steady_clock::now() - due);
}

void EventPumpingClock::letEventsRun() {
    QCoreApplication::processEvents();
}
