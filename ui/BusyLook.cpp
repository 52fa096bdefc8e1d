/*
 * Saves the state of the window's parts on construction, disables them, and puts them back in the
 * destructor, so the object has to live as long as the command runs.
 */
#include "ui/BusyLook.h"

#include <QAction>
#include <QWidget>

BusyLook::BusyLook(QWidget* window, const QList<QWidget*>& parts, const QList<QAction*>& actions)
    : window_(window),
      focusBefore_(window->focusWidget()),
      hadCursor_(window->testAttribute(Qt::WA_SetCursor)) {
    for (QWidget* part : parts) {
        // The part's own state, whatever the window's. A part listed twice, or after its own
        // container, would be saved as disabled here and stay so afterwards.
        parts_.push_back({part, part->isEnabledTo(window)});
        part->setEnabled(false);
    }
    for (QAction* action : actions) {
        actions_.push_back({action, action->isEnabled()});
        action->setEnabled(false);
    }
    if (!hadCursor_) {
        window->setCursor(Qt::BusyCursor);
    }
}

BusyLook::~BusyLook() {
    for (const Kept<QWidget>& kept : parts_) {
        // Null when the part was deleted while the command ran.
        if (kept.part) {
            kept.part->setEnabled(kept.enabled);
        }
    }
    for (const Kept<QAction>& kept : actions_) {
        if (kept.part) {
            kept.part->setEnabled(kept.enabled);
        }
    }
    if (!window_) {
        return;
    }
    if (!hadCursor_) {
        window_->unsetCursor();
    }
    QWidget* focus = focusAfterwards_ ? focusAfterwards_.data() : focusBefore_.data();
    // Disabling took the focus away; it comes back unless the window gave it elsewhere since.
    const QWidget* now = window_->focusWidget();
    // A field named by focusAfterwards wins over whatever has the focus now; the earlier one gets
    // it back only if nothing else took it.
    if (focus && focus->isEnabled() && focus->isVisible() && (focusAfterwards_ || !now || now == window_)) {
        focus->setFocus(Qt::OtherFocusReason);
    }
}
