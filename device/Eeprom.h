#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "device/ByteText.h"
#include "device/EepromMap.h"
#include "device/I2cLink.h"
#include "device/Progress.h"

// The 8 KiB EEPROM at Wire::EepromAddress with 16-bit addresses, high byte first. Reads run in
// blocks of up to 255 bytes from a 256-byte boundary; a write carries one run of bytes in one I2C
// transaction.
class Eeprom {
public:
    static constexpr std::uint8_t Address = Wire::EepromAddress;
    static constexpr int Size = EepromMap::Size;
    static constexpr int MaxBlock = EepromMap::MaxReadBlock;
    // Bound of the 64-byte write's wait for a settled answer: 100 tries 10 ms apart, the report
    // time-out.
    static constexpr int WideAnswerRetries = Waits::ReportTimeoutMs / Waits::UnsettledAnswerMs;
    // The chip's write cycle ends at most 5 ms after the stop condition; the fast timing gives
    // up on a chip that still refuses an ask sent 8 ms after the write came back: such a chip is
    // well beyond its rating, whenever the answers come.
    static constexpr int MaxWriteCycleMs = Waits::MaxWriteCycleMs;
    // Each ask waits WriteCyclePollMs at least after the one before, so on any clock this many
    // asks span the longest write cycle.
    static constexpr int MaxWriteCyclePolls = MaxWriteCycleMs / Waits::WriteCyclePollMs;

    // Fixed: the documented waits around every report of a write. Fast: none between the
    // reports; after the transaction the chip is asked until it acknowledges again, by the next
    // access to it (see asksWithNextAccess()).
    enum class Timing { Fixed, Fast };

    explicit Eeprom(I2cLink& link) : link_(link) {}

    void setTiming(Timing timing) { timing_ = timing; }
    Timing timing() const { return timing_; }

    // Sets the address pointer; after a fast write whose cycle is not known to be over, this set
    // is the ask for the acknowledge, repeated as awaitWriteCycle() does.
    DeviceResult setEepromAddress(std::uint8_t high, std::uint8_t low);
    // Sets the address pointer unless it is known to stand there already: after an
    // acknowledged address set and the reads that ran on from it.
    DeviceResult pointAt(int address);
    // Nothing is known of the pointer any more (another gateway, a new connection), nor of the
    // way there and back.
    void forgetPointer() {
        pointer_.reset();
        cycleFrom_.reset();
        asksWithNextAccess_ = true;
    }
    // Whether the fast timing leaves the ask for the acknowledge after a write to the next access
    // (the next write, whose own start the chip acknowledges only when done, or the address set
    // of a read): with 8-byte reports, whose way there and back outlasts the write cycle, until a
    // next write is refused; then each write is followed by its own asks again.
    bool asksWithNextAccess() {
        return asksWithNextAccess_ && link_.getReportSize() == Wire::EightByteReport;
    }
    // Reads `count` bytes (1..255) from the address pointer; the text read so far is kept also
    // after a failure.
    DeviceResult readEepromBlock(int count, ByteText& text);
    // Reads `length` bytes from startPage * 256 in blocks of at most 255 bytes, and never more
    // than the answer reports the driver keeps (90 bytes in 8-byte reports); NotTransferred when
    // the length is 0.
    DeviceResult readEepromRange(std::uint8_t startPage, Progress* progress, int length, ByteText& text);
    // Reads `length` bytes from the address on, as the chip reads them: sequentially, in blocks of
    // rangeBlockSize(), with the pointer set once unless it stands there already.
    DeviceResult readFrom(int address, int length, ByteText& text);
    // Reports a readFrom() of that many bytes takes from where the pointer stands: each block's
    // request and its answers.
    int readReports(int length);
    // The 8-byte form of a write: one transaction split into reports of at most 6 bus bytes.
    DeviceResult writeEepromBytes(std::uint8_t high, std::uint8_t low, Progress* progress,
                                  const ByteText& data);
    // The 64-byte form: reports of at most 62 bus bytes.
    DeviceResult writeEepromBytesWide(std::uint8_t high, std::uint8_t low, Progress* progress,
                                      const ByteText& data);
    // The largest block a range read asks for at once through this interface.
    int rangeBlockSize();
    // How many blocks a range read of that many bytes takes, each told to its progress.
    int rangeBlockCount(int length) { return (length + rangeBlockSize() - 1) / rangeBlockSize(); }
    // Asks the EEPROM for its acknowledge, by setting its address pointer, until it gives one:
    // busy with a write cycle it acknowledges nothing. A refusal is judged by when the ask was
    // sent (it reached the chip later still), never by when its answer came back. ErrorFlag7
    // when an ask sent MaxWriteCycleMs or more after the write was refused, another failure of
    // the transaction as it came.
    DeviceResult awaitWriteCycle(std::uint8_t high, std::uint8_t low);

private:
    // A fixed wait's length with the fixed timing; 0 (no wait) with the fast one.
    int fixedMs(int milliseconds) const { return timing_ == Timing::Fixed ? milliseconds : 0; }
    DeviceResult afterWrite(const DeviceResult& written, std::uint8_t high, std::uint8_t low);
    // A write after the cycle of the one before: asked for first with the fixed timing; with
    // the fast one the write is sent at once, and a refusal is asked again until the chip is done.
    DeviceResult writeAfterCycle(std::uint8_t high, std::uint8_t low,
                                 const std::function<DeviceResult()>& send);
    DeviceResult sendAddress(std::uint8_t high, std::uint8_t low);
    DeviceResult awaitCycleFrom(std::int64_t start, std::uint8_t high, std::uint8_t low);

    I2cLink& link_;
    Timing timing_ = Timing::Fixed;
    std::optional<int> pointer_;             // where the chip's address pointer stands, when known
    std::optional<std::int64_t> cycleFrom_;  // a fast write came back then; its cycle may still run
    bool asksWithNextAccess_ = true;
};
