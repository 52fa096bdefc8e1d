/*
 * measure() runs a flow inside its own call, so the timer ticks only when the flow lets events
 * run, and the longest gap between ticks is the stall. The same tick answers an open message box,
 * whose showing the event filter has stamped. Both stamps come from flow_, started before the
 * flow.
 */
#include "bench/StallWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <algorithm>

StallWatch::StallWatch() {
    timer_.setInterval(TickMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (last_.isValid()) {
            longest_ = std::max(longest_, last_.elapsed());
        }
        // Restarted before the click, so work the answer sets off counts towards the next gap.
        last_.start();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QAbstractButton* ok =
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok) : box->button(QMessageBox::Yes);
            if (ok) {
                // The stamp is used up once, so a further tick on the same box adds no time twice.
                if (boxShownNs_ >= 0) {
                    answeringNs_ += flow_.nsecsElapsed() - boxShownNs_;
                    boxShownNs_ = -1;
                }
                ok->click();
            }
        }
    });
}

qint64 StallWatch::measure(const std::function<void()>& flow) {
    longest_ = 0;
    answeringNs_ = 0;
    boxShownNs_ = -1;
    last_.invalidate();
    qApp->installEventFilter(this);
    timer_.start();
    flow_.start();
    flow();
    totalNs_ = flow_.nsecsElapsed();
    timer_.stop();
    qApp->removeEventFilter(this);
    total_ = totalNs_ / 1000000;
    return longest_;
}

bool StallWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) {
        boxShownNs_ = flow_.nsecsElapsed();
    }
    return false;
}
