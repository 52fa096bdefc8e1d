#include "ui/EventPumpingClock.h"

#include <QEventLoop>
#include <QTimer>

void EventPumpingClock::sleepMs(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
