#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// Keeps a window's command shortcuts for its commands. A control with the focus in that window
// may not claim their key sequences for a key binding of its own (on X11, Ctrl+U deletes the
// line in a line edit and Ctrl+D a character), and when the command is disabled the key does
// nothing at all. The window's shortcuts are those of its actions, so new ones are guarded too.
class CommandKeyGuard : public QObject {
public:
    explicit CommandKeyGuard(QWidget* window);
    ~CommandKeyGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isCommandKey(const QKeyEvent& key) const;

    QWidget* window_;
};
