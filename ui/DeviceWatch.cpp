/*
 * Picks the device watch for the running system: the udev one.
 */
#include "ui/DeviceWatch.h"

#include "ui/UdevDeviceWatch.h"

std::unique_ptr<DeviceWatch> DeviceWatch::forThisSystem() {
    return std::make_unique<UdevDeviceWatch>();
}
