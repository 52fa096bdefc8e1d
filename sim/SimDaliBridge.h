#pragma once

#include <array>
#include <cstdint>

#include "device/DaliBridge.h"
#include "sim/I2cDevice.h"

// The DALI bridge: a register file whose registers 8..39 hold the 32-byte function code block.
// The first byte of a write sets the register pointer; reads and writes advance it.
class SimDaliBridge : public I2cDevice {
public:
    static constexpr int BlockRegister = DaliBridge::BlockRegister;

    explicit SimDaliBridge(BridgeBlock& block) : block_(block) {}

    bool start(bool read) override;
    bool writeByte(std::uint8_t byte) override;
    std::uint8_t readByte() override;
    void stop() override {}

private:
    BridgeBlock& block_;
    int pointer_ = 0;
    bool pointerSet_ = false;
};
