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

}  // namespace

InputDropper::InputDropper() : modalBefore_(QApplication::activeModalWidget()) {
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
    return isUserInput(event->type()) && !isForNewModalDialog(watched);
}

bool InputDropper::isForNewModalDialog(QObject* receiver) const {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == modalBefore_) {
        return false;
    }
    if (auto* window = qobject_cast<QWindow*>(receiver)) {
        return window == modal->windowHandle();
    }
    auto* widget = qobject_cast<QWidget*>(receiver);
    return widget && (widget->window() == modal || widget->window() == QApplication::activePopupWidget());
}
