#include "bench/StallWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>

StallWatch::StallWatch() {
    timer_.setInterval(TickMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (last_.isValid()) {
            longest_ = std::max(longest_, last_.elapsed());
        }
        last_.start();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QAbstractButton* ok =
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok) : box->button(QMessageBox::Yes);
            if (ok) {
                ok->click();
            }
        }
    });
}

qint64 StallWatch::measure(const std::function<void()>& flow) {
    longest_ = 0;
    last_.invalidate();
    timer_.start();
    QElapsedTimer total;
    total.start();
    flow();
    timer_.stop();
    totalNs_ = total.nsecsElapsed();
    total_ = totalNs_ / 1000000;
    return longest_;
}
