#pragma once

#include <QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

// Tells when USB devices come or go (udev subsystems usb and usbmisc), on the thread of the
// windows, so the main window can check whether its interface is still there.
class UdevDeviceMonitor : public QObject {
    Q_OBJECT
public:
    explicit UdevDeviceMonitor(QObject* parent = nullptr);
    ~UdevDeviceMonitor() override;
    bool isWatching() const { return notifier_ != nullptr; }

Q_SIGNALS:
    void devicesChanged();

private:
    void receive();

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};
