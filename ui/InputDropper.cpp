/*
 * Swallows user input aimed at windows marked as busy and lets other events, painting among them,
 * through. A BusyWindow enters its widget in one shared list for its lifetime; an InputDropper
 * filters the whole application for its lifetime and looks up the receiver of each input event in
 * that list. Both have to exist at the same time for input to be dropped.
 */
#include "ui/InputDropper.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
            return true;
        default:
            return false;
    }
}

std::vector<QPointer<QWidget>>& busyWindows() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// The top-level widget an event goes to, whether it is sent to the widget, to its window, or to
// an object of it (a shortcut goes to the window's action).
const QWidget* topLevelOf(QObject* receiver) {
    // A QWindow is not reached by the parent walk below, so it is matched against the handles of
    // the busy windows; nullptr here means it belongs to none of them.
    if (auto* window = qobject_cast<QWindow*>(receiver)) {
        for (const QPointer<QWidget>& busy : busyWindows()) {
            if (busy && busy->windowHandle() == window) {
                return busy;
            }
        }
        return nullptr;
    }
    for (QObject* object = receiver; object; object = object->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            return widget->window();
        }
    }
    return nullptr;
}

}  // namespace

InputDropper::InputDropper() {
    qApp->installEventFilter(this);
}

InputDropper::~InputDropper() {
    qApp->removeEventFilter(this);
}

void InputDropper::processPendingEvents() {
    const InputDropper dropper;
    QCoreApplication::processEvents();
}

bool InputDropper::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type())) {
        return false;
    }
    // A shortcut goes to an action, whose window is the one that was active when it was pressed.
    const bool shortcut = event->type() == QEvent::Shortcut || event->type() == QEvent::ShortcutOverride;
    return BusyWindow::isBusy(shortcut ? QApplication::activeWindow() : topLevelOf(watched));
}

BusyWindow::BusyWindow(QWidget* window) : window_(window) {
    busyWindows().push_back(window_);
}

BusyWindow::~BusyWindow() {
    auto& windows = busyWindows();
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        // One entry goes per mark, so a window marked twice stays busy until both marks end. If
        // the widget is already gone, both pointers are null and a dead entry is removed.
        if (*it == window_) {
            windows.erase(it);
            break;
        }
    }
}

bool BusyWindow::isBusy(const QWidget* window) {
    // An entry turns null when its widget is destroyed; without this check, a receiver without a
    // window would match it and lose its input.
    if (!window) {
        return false;
    }
    for (const QPointer<QWidget>& busy : busyWindows()) {
        if (busy == window) {
            return true;
        }
    }
    return false;
}
