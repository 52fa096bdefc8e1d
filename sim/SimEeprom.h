#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/Clock.h"
#include "device/EepromMap.h"
#include "sim/I2cDevice.h"

// A 24C64-class EEPROM: 8192 bytes, a 16-bit address pointer, 32-byte pages. A page write wraps
// inside its page and is stored at the stop condition; the write cycle that follows lasts 5 ms,
// during which the chip acknowledges nothing. Sequential reads run on across pages and wrap
// from 0x1FFF to 0x0000.
class SimEeprom : public I2cDevice {
public:
    static constexpr int Size = EepromMap::Size;
    static constexpr int PageSize = EepromMap::PageSize;
    static constexpr int WriteCycleMs = 5;

    SimEeprom(std::array<std::uint8_t, Size>& memory, const Clock& clock) : memory_(memory), clock_(clock) {}

    bool start(bool read) override;
    bool writeByte(std::uint8_t byte) override;
    std::uint8_t readByte() override;
    void stop() override;

    int pointer() const { return pointer_; }
    // A chip slower (or faster) than its data sheet says, for tests.
    void setWriteCycleMs(int milliseconds) { writeCycleMs_ = milliseconds; }

private:
    std::array<std::uint8_t, Size>& memory_;
    const Clock& clock_;
    int pointer_ = 0;
    int addressBytesSeen = 0;
    bool writing_ = false;
    std::vector<std::pair<int, std::uint8_t>> pageBuffer_;
    std::int64_t busyUntilMs_ = -1;
    int writeCycleMs_ = WriteCycleMs;
};
