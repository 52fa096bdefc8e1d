/*
 * Listens to the application's native messages and turns device changes into a queued
 * devicesChanged(). The constructor installs the filter and the destructor removes it; in between,
 * Qt passes native messages through nativeEventFilter(), which lets them all go on.
 */
#include "hardware/WindowsDeviceWatch.h"

#include <windows.h>

#include <dbt.h>
#include <QCoreApplication>
#include <QMetaObject>

WindowsDeviceWatch::WindowsDeviceWatch(QObject* parent) : DeviceWatch(parent) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installNativeEventFilter(this);
        installed_ = true;
    }
}

WindowsDeviceWatch::~WindowsDeviceWatch() {
    // The application may be destroyed before this object, so the instance is asked for again
    // instead of being kept.
    if (QCoreApplication* application = QCoreApplication::instance(); application && installed_) {
        application->removeNativeEventFilter(this);
    }
}

bool WindowsDeviceWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // For this event type message points to a MSG; the cast below relies on it.
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_DEVICECHANGE) {
        return false;
    }
    switch (msg->wParam) {
        case DBT_DEVNODES_CHANGED:
        case DBT_DEVICEARRIVAL:
        case DBT_DEVICEREMOVECOMPLETE:
            // The message is sent into a window procedure: the check runs once it has returned.
            QMetaObject::invokeMethod(this, &DeviceWatch::devicesChanged, Qt::QueuedConnection);
            break;
        default:
            break;
    }
    return false;  // the windows see it too
}
