#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// The longest time between two turns of the running program's event loop while a flow runs, and
// the flow's wall time. Questions and notices are answered at once, as a user in a hurry would;
// the time from a box's showing to its answer is the user's, kept apart from the program's.
class StallWatch : public QObject {
public:
    // The watch's own tick, as short as a timer goes: each gap beyond it is a stall.
    static constexpr int TickMs = 1;

    StallWatch();
    // Runs the flow; returns its longest stall.
    qint64 measure(const std::function<void()>& flow);
    qint64 total() const { return total_; }
    // The wall time of the last flow, finer than total().
    double totalMs() const { return static_cast<double>(totalNs_) / 1e6; }
    // Of that, the time message boxes stood shown until the watch answered them.
    double answeringMs() const { return static_cast<double>(answeringNs_) / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer timer_;
    QElapsedTimer last_;
    qint64 longest_ = 0;
    qint64 total_ = 0;
    qint64 totalNs_ = 0;
    QElapsedTimer flow_;
    qint64 boxShownNs_ = -1;
    qint64 answeringNs_ = 0;
};
