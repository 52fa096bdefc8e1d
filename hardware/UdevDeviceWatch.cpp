/*
 * Opens a udev monitor and lets a Qt socket notifier call receive(), which emits devicesChanged()
 * for a device event. Each setup step needs the one before; after a failure the notifier stays
 * null and isWatching() tells so.
 */
#include "hardware/UdevDeviceWatch.h"

#include <libudev.h>

#include <QSocketNotifier>

UdevDeviceWatch::UdevDeviceWatch(QObject* parent) : DeviceWatch(parent), udev_(udev_new()) {
    if (!udev_) {
        return;
    }
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_) {
        return;
    }
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usbmisc", nullptr);
    if (udev_monitor_enable_receiving(monitor_) < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UdevDeviceWatch::receive);
}

UdevDeviceWatch::~UdevDeviceWatch() {
    // Deleted by hand because the monitor owns the socket it watches, and QObject would delete its
    // children only after this body.
    delete notifier_;
    if (monitor_) {
        udev_monitor_unref(monitor_);
    }
    if (udev_) {
        udev_unref(udev_);
    }
}

void UdevDeviceWatch::receive() {
    if (udev_device* device = udev_monitor_receive_device(monitor_)) {
        udev_device_unref(device);
        Q_EMIT devicesChanged();
    }
}
