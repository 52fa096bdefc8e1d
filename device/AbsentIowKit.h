/*
 * Lets callers run without an interface library: opening gives an empty handle, counts and
 * identifiers are zero or empty, and reports move zero bytes at once, whatever time-out was set.
 * Closing and setting time-outs do nothing.
 */
#pragma once

#include "device/IowKit.h"

// An interface library with nothing attached: every open finds no interface.
class AbsentIowKit : public IowKit {
public:
    IowHandle openAll() override { return {}; }
    void close(IowHandle) override {}
    unsigned count() override { return 0; }
    IowHandle interfaceByNumber(unsigned) override { return {}; }
    std::uint16_t productId(IowHandle) override { return 0; }
    std::string serialNumber(IowHandle) override { return {}; }
    void setReadTimeout(IowHandle, unsigned) override {}
    void setWriteTimeout(IowHandle, unsigned) override {}
    std::size_t writeReport(IowHandle, int, const std::uint8_t*, std::size_t) override { return 0; }
    std::size_t readReport(IowHandle, int, std::uint8_t*, std::size_t) override { return 0; }
};
