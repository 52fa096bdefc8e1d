/*
 * Picks the watch at compile time, so a build needs only one system's header.
 */
#include "hardware/DeviceWatch.h"

#ifdef _WIN32
#include "hardware/WindowsDeviceWatch.h"
#else
#include "hardware/UdevDeviceWatch.h"
#endif

std::unique_ptr<DeviceWatch> DeviceWatch::forThisSystem() {
#ifdef _WIN32
    return std::make_unique<WindowsDeviceWatch>();
#else
    // Any target without _WIN32 gets this one, not just Linux.
    return std::make_unique<UdevDeviceWatch>();
#endif
}
