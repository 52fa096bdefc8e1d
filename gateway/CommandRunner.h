#pragma once

#include <QObject>
#include <functional>

// The one door of every gateway command: menu and toolbar commands, closing the window, the
// reaction to a device change, the hidden service commands. One command runs at a time: a
// second one asked for meanwhile (a queued shortcut, a second close, a device change) is
// refused, never run inside the first. Whether a command runs is a state with a signal, which
// the windows follow by disabling their commands and fields.
class CommandRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs the command unless one runs already; true when it ran.
    bool run(const std::function<void()>& command);
    bool isBusy() const { return busy_; }

signals:
    // Emitted before a command starts (true) and after it ended (false).
    void busyChanged(bool busy);

private:
    bool busy_ = false;
};
