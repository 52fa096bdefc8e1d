#pragma once

#include <QObject>
#include <memory>

// Tells when USB devices come or go, on the thread of the windows, so the main window can check
// whether its interface is still there. Each system has its form: udev's monitor on Linux, the
// device-change message on Windows.
class DeviceWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The form of the system the program was built for.
    static std::unique_ptr<DeviceWatch> forThisSystem();

    // False when the system refused the watch: a pulled interface then shows at its next transfer.
    virtual bool isWatching() const = 0;

Q_SIGNALS:
    void devicesChanged();
};
