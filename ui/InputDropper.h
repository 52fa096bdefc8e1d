#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

// While one exists, user input to the windows running a command (see BusyWindow) is dropped:
// keys, shortcuts, clicks, the wheel, context menus, drops and touches meant for them are
// swallowed, not held back for later, so nothing typed or clicked there meanwhile starts
// anything, then or afterwards. Every other window keeps listening: a dialog the command opened
// (its Cancel button, say), the progress window and the simulator window with its hand
// transmitters and switches. A running command handles events under one, so its windows keep
// painting while it waits.
class InputDropper : public QObject {
public:
    InputDropper();
    ~InputDropper() override;
    InputDropper(const InputDropper&) = delete;
    InputDropper& operator=(const InputDropper&) = delete;

    // Handles the pending events now; the input among them meant for a busy window is dropped.
    static void processPendingEvents();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Marks a window as running a command for its lifetime: input meant for it (not for the dialogs
// it opens) is dropped while the command waits on the gateway.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    static bool isBusy(const QWidget* window);

private:
    QPointer<QWidget> window_;
};
