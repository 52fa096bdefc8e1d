/*
 * Hands each call on to hidapi, carrying the library's pointer to an open device as an opaque
 * Device value. enumerate() yields the paths that open() takes, and the Device it returns serves
 * reads, writes and serialNumber() until close(). finish() shuts the library down, so it comes
 * after the last close.
 */
#include "hardware/HidapiCalls.h"

#include <hidapi.h>

namespace {

hid_device* deviceOf(HidCalls::Device device) {
    return reinterpret_cast<hid_device*>(device);
}

// The library's wide texts (serial numbers, errors) hold ASCII here; anything else shows as '?'.
std::string narrow(const wchar_t* text) {
    std::string narrowed;
    for (; text && *text; ++text) {
        narrowed += *text > 0 && *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return narrowed;
}

}  // namespace

std::vector<HidInterfaceInfo> HidapiCalls::enumerate(std::uint16_t vendor) {
    std::vector<HidInterfaceInfo> found;
    // Product id 0 matches every product of the vendor. A null list, for no match or a failure,
    // ends as an empty vector.
    hid_device_info* const all = hid_enumerate(vendor, 0);
    for (const hid_device_info* info = all; info; info = info->next) {
        found.push_back(
            {info->path ? info->path : "", info->vendor_id, info->product_id, info->interface_number});
    }
    // The path texts belong to this list, so they are copied into found before it is freed.
    hid_free_enumeration(all);
    return found;
}

HidCalls::Device HidapiCalls::open(const std::string& path) {
    // A failed open gives null, which becomes the 0 that HidIowKit tests for.
    return reinterpret_cast<Device>(hid_open_path(path.c_str()));
}

std::string HidapiCalls::lastError() {
    return narrow(hid_error(nullptr));
}

void HidapiCalls::close(Device device) {
    hid_close(deviceOf(device));
}

std::string HidapiCalls::serialNumber(Device device) {
    wchar_t serial[32] = {};
    // hidapi takes the buffer size in wide characters, not bytes: 32 here.
    if (hid_get_serial_number_string(deviceOf(device), serial, sizeof serial / sizeof serial[0]) != 0) {
        return {};
    }
    return narrow(serial);
}

int HidapiCalls::write(Device device, const std::uint8_t* data, std::size_t length) {
    return hid_write(deviceOf(device), data, length);
}

int HidapiCalls::read(Device device, std::uint8_t* buffer, std::size_t length, int timeoutMs) {
    return hid_read_timeout(deviceOf(device), buffer, length, timeoutMs);
}

void HidapiCalls::finish() {
    hid_exit();
}
