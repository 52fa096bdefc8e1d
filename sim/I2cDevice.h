#pragma once

#include <cstdint>

// One device on the simulated I2C bus, driven byte by byte as the bus master drives it.
class I2cDevice {
public:
    virtual ~I2cDevice() = default;

    // A start condition with this device's address; false when it does not acknowledge.
    virtual bool start(bool read) = 0;
    // A byte written by the master; false when it is not acknowledged.
    virtual bool writeByte(std::uint8_t byte) = 0;
    // A byte read by the master.
    virtual std::uint8_t readByte() = 0;
    // The stop condition that ends the transaction.
    virtual void stop() = 0;
};
