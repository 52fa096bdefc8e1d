#pragma once

#include "hardware/HidCalls.h"

// The real calls into hidapi: hidapi-libusb on Linux, hidapi's own backend on Windows.
class HidapiCalls : public HidCalls {
public:
    std::vector<HidInterfaceInfo> enumerate(std::uint16_t vendor) override;
    Device open(const std::string& path) override;
    std::string lastError() override;
    void close(Device device) override;
    std::string serialNumber(Device device) override;
    int write(Device device, const std::uint8_t* data, std::size_t length) override;
    int read(Device device, std::uint8_t* buffer, std::size_t length, int timeoutMs) override;
    void finish() override;
};
