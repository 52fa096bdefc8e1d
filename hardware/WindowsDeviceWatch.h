#pragma once

#include <QAbstractNativeEventFilter>

#include "hardware/DeviceWatch.h"

// The device watch on Windows: the system's device-change message (WM_DEVICECHANGE), which it
// sends to every top-level window when a device node comes or goes, seen through a native event
// filter on the program's windows.
class WindowsDeviceWatch : public DeviceWatch, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit WindowsDeviceWatch(QObject* parent = nullptr);
    ~WindowsDeviceWatch() override;
    bool isWatching() const override { return installed_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool installed_ = false;
};
