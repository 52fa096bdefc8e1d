#include "ui/EventPumpingClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "ui/InputDropper.h"

void EventPumpingClock::sleepMs(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    const InputDropper dropper;
    // Input that came before the wait goes too, however short the wait.
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void EventPumpingClock::letEventsRun() {
    const InputDropper dropper;
    QCoreApplication::processEvents();
}
