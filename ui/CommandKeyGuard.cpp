/*
 * Filters key events for the whole application and acts on those aimed at a widget of the guarded
 * window whose key matches a shortcut of one of its actions. Qt sends ShortcutOverride first, then
 * either triggers the shortcut or delivers KeyPress, so both stages are caught.
 */
#include "ui/CommandKeyGuard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

CommandKeyGuard::CommandKeyGuard(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
}

CommandKeyGuard::~CommandKeyGuard() {
    qApp->removeEventFilter(this);
}

bool CommandKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog is a window of its own, so window() differs there and its fields keep their own key
    // bindings.
    if (!widget || widget->window() != window_ || !isCommandKey(*static_cast<QKeyEvent*>(event))) {
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();  // refused: the shortcut goes to its command
        return true;
    }
    return true;  // a key press of a command shortcut arrives only when the command is disabled
}

bool CommandKeyGuard::isCommandKey(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    // Looked up anew for such a key, so actions rebuilt in the meantime count too; disabled ones
    // match as well.
    const QList<QAction*> actions = window_->findChildren<QAction*>();
    for (const QAction* action : actions) {
        if (action->shortcuts().contains(pressed)) {
            return true;
        }
    }
    return false;
}
