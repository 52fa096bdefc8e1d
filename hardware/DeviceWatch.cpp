#include "hardware/DeviceWatch.h"

#include "hardware/UdevDeviceWatch.h"

std::unique_ptr<DeviceWatch> DeviceWatch::forThisSystem() {
    return std::make_unique<UdevDeviceWatch>();
}
