#pragma once

#include "hardware/DeviceWatch.h"

struct udev;
struct udev_monitor;
class QSocketNotifier;

// The device watch on Linux: udev's monitor on the subsystems usb and usbmisc, read when its
// socket has news.
class UdevDeviceWatch : public DeviceWatch {
    Q_OBJECT
public:
    explicit UdevDeviceWatch(QObject* parent = nullptr);
    ~UdevDeviceWatch() override;
    bool isWatching() const override { return notifier_ != nullptr; }

private:
    void receive();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};
