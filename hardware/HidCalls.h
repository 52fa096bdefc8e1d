#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One HID interface as the HID library lists it.
struct HidInterfaceInfo {
    std::string path;  // the library's name for the interface, to open it by
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    int interfaceNumber = -1;
};

// The calls the HID backend makes into the HID library, as a seam: the real ones in HidapiCalls,
// a model in the tests. A device is an opaque value, 0 for none.
class HidCalls {
public:
    using Device = std::uintptr_t;

    virtual ~HidCalls() = default;

    // The HID interfaces of the vendor's devices now attached, in the library's order.
    virtual std::vector<HidInterfaceInfo> enumerate(std::uint16_t vendor) = 0;
    // Opens one interface; 0 when it was refused, and lastError() says why.
    virtual Device open(const std::string& path) = 0;
    virtual std::string lastError() = 0;
    virtual void close(Device device) = 0;
    // The device's serial number as text, empty when it has none.
    virtual std::string serialNumber(Device device) = 0;
    // Writes one output report: data[0] is the report id, the report follows. Gives the bytes
    // written, report id included, or -1.
    virtual int write(Device device, const std::uint8_t* data, std::size_t length) = 0;
    // Reads one input report (without a report id) into buffer, waiting at most timeoutMs. Gives
    // the bytes read, 0 after the time-out, -1 when the device failed (unplugged).
    virtual int read(Device device, std::uint8_t* buffer, std::size_t length, int timeoutMs) = 0;
    // Frees what the library holds once every device is closed.
    virtual void finish() = 0;
};
