#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While one exists, user input to the program's windows is dropped: keys, shortcuts, clicks,
// the wheel, context menus, drops and touches are swallowed, not held back for later. A running
// command handles events under one, so its windows keep painting while nothing typed or clicked
// meanwhile starts anything, then or afterwards. A modal dialog that opens meanwhile takes input
// as usual.
class InputDropper : public QObject {
public:
    InputDropper();
    ~InputDropper() override;
    InputDropper(const InputDropper&) = delete;
    InputDropper& operator=(const InputDropper&) = delete;

    // Handles the pending events now; the user input among them is dropped.
    static void processPendingEvents();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isForNewModalDialog(QObject* receiver) const;

    QPointer<QWidget> modalBefore_;
};
