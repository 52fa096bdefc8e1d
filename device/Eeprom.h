#pragma once

#include <cstdint>

#include "device/ByteText.h"
#include "device/I2cLink.h"
#include "device/Progress.h"

// The 8 KiB EEPROM at 0xA0 with 16-bit addresses, high byte first. Reads run in blocks of up to
// 255 bytes from a 256-byte boundary; a write carries one run of bytes in one I2C transaction.
class Eeprom {
public:
    static constexpr std::uint8_t Address = 0xA0;
    static constexpr int Size = 8192;
    static constexpr int MaxBlock = 255;
    // Bound of the 64-byte write's wait for a settled answer: 100 tries 10 ms apart, the report
    // time-out of 1000 ms.
    static constexpr int WideAnswerRetries = 100;
    // The chip's write cycle ends at most 5 ms after the stop condition; the fast timing waits
    // for its acknowledge at most twice as long before it gives up.
    static constexpr int MaxWriteCycleMs = 10;

    // Fixed: the documented waits around every report of a write. Fast: none between the
    // reports; after the transaction the chip is asked until it acknowledges again.
    enum class Timing { Fixed, Fast };

    explicit Eeprom(I2cLink& link) : link_(link) {}

    void setTiming(Timing timing) { timing_ = timing; }
    Timing timing() const { return timing_; }

    int setEepromAddress(std::uint8_t high, std::uint8_t low);
    // Reads `count` bytes (1..255) from the address pointer; the text read so far is kept also
    // after a failure.
    int readEepromBlock(int count, ByteText& text);
    // Reads `length` bytes from startPage * 256 in blocks of at most 255 bytes, and never more
    // than the answer reports the driver keeps (90 bytes in 8-byte reports); 0 when the length
    // is 0.
    int readEepromRange(std::uint8_t startPage, Progress* progress, int length, ByteText& text);
    // The 8-byte form of a write: one transaction split into reports of at most 6 bus bytes.
    int writeEepromBytes(std::uint8_t high, std::uint8_t low, Progress* progress, const ByteText& data);
    // The 64-byte form: reports of at most 62 bus bytes.
    int writeEepromBytesWide(std::uint8_t high, std::uint8_t low, Progress* progress, const ByteText& data);
    // The largest block a range read asks for at once through this interface.
    int rangeBlockSize();
    // How many blocks a range read of that many bytes takes, each told to its progress.
    int rangeBlockCount(int length) { return (length + rangeBlockSize() - 1) / rangeBlockSize(); }
    // Asks the EEPROM for its acknowledge, by setting its address pointer, until it gives one:
    // busy with a write cycle it acknowledges nothing. ErrorFlag7 when it stayed busy longer
    // than MaxWriteCycleMs, another failure of the transaction as it came.
    int awaitWriteCycle(std::uint8_t high, std::uint8_t low);

private:
    // A fixed wait, made only with the fixed timing.
    void fixedWait(int milliseconds);

    I2cLink& link_;
    Timing timing_ = Timing::Fixed;
};
