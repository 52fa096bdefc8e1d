#pragma once

#include <QList>
#include <QPointer>
#include <vector>

class QAction;
class QWidget;

// The look of a window while a command runs in it: its fields and commands are disabled and
// look it, and it shows a busy cursor, so that nothing typed or clicked there is taken without
// a sign. The dialogs the command opens are windows of their own and stay live. When it ends,
// each part comes back as it was and the keyboard focus where it was, or where the command put
// it meanwhile (a disabled field cannot take the focus).
class BusyLook {
public:
    BusyLook(QWidget* window, const QList<QWidget*>& parts, const QList<QAction*>& actions = {});
    ~BusyLook();
    BusyLook(const BusyLook&) = delete;
    BusyLook& operator=(const BusyLook&) = delete;

    // The field that is to have the focus once the command is over.
    void focusAfterwards(QWidget* field) { focusAfterwards_ = field; }

private:
    template <class Part>
    struct Kept {
        QPointer<Part> part;
        bool enabled;
    };

    QPointer<QWidget> window_;
    std::vector<Kept<QWidget>> parts_;
    std::vector<Kept<QAction>> actions_;
    QPointer<QWidget> focusBefore_;
    QPointer<QWidget> focusAfterwards_;
    bool hadCursor_ = false;
};
