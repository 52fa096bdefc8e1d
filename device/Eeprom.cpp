#include "device/Eeprom.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::uint8_t> writeBusBytes(std::uint8_t high, std::uint8_t low, const ByteText& data) {
    std::vector<std::uint8_t> bytes{Eeprom::Address, high, low};
    for (char16_t character : data) {
        bytes.push_back(characterToByte(character));
    }
    return bytes;
}

}  // namespace

// A lost or unacknowledged address leaves the EEPROM's pointer where it stood, so a read that
// follows would return bytes from elsewhere: the answer's flags are judged.
DeviceResult Eeprom::setEepromAddress(std::uint8_t high, std::uint8_t low) {
    if (cycleFrom_) {
        const std::int64_t start = *cycleFrom_;
        cycleFrom_.reset();
        return awaitCycleFrom(start, high, low);
    }
    return sendAddress(high, low);
}

DeviceResult Eeprom::sendAddress(std::uint8_t high, std::uint8_t low) {
    const std::uint8_t bus[] = {Address, high, low};
    const int address = EepromMap::addressOf(high, low);
    const DeviceResult result = link_.write(
        bus, {.step = DeviceStep::SetAddress, .target = address, .status = StatusRule::Flag7Then6});
    pointer_ = result.ok() ? std::optional<int>(address) : std::nullopt;
    return result;
}

DeviceResult Eeprom::pointAt(int address) {
    if (pointer_ == address) {
        return I2cResult::Success;
    }
    return setEepromAddress(EepromMap::highByte(address), EepromMap::lowByte(address));
}

DeviceResult Eeprom::readEepromBlock(int count, ByteText& text) {
    std::vector<std::uint8_t> bytes;
    const DeviceResult result = link_.read(Address, count,
                                           {.step = DeviceStep::ReadBlock,
                                            .status = StatusRule::Flag6Then7,
                                            .discard = Discard::AfterFailedAnswer,
                                            .stopAtShortAnswer = false,
                                            .countedData = true},
                                           bytes);
    text.assign(bytes.begin(), bytes.end());
    // The chip reads on sequentially and wraps at its end.
    pointer_ = result.ok() && pointer_ ? std::optional<int>((*pointer_ + count) % Size) : std::nullopt;
    return result;
}

DeviceResult Eeprom::awaitWriteCycle(std::uint8_t high, std::uint8_t low) {
    cycleFrom_.reset();
    return awaitCycleFrom(link_.clock().nowMs(), high, low);
}

DeviceResult Eeprom::awaitCycleFrom(std::int64_t start, std::uint8_t high, std::uint8_t low) {
    for (int tries = 1;; ++tries) {
        // A late answer says nothing of the chip: only an ask sent late enough proves it slow.
        const std::int64_t sent = link_.clock().nowMs();
        const DeviceResult result = sendAddress(high, low);
        if (result != I2cResult::ErrorFlag7) {
            return result;
        }
        if (sent - start >= MaxWriteCycleMs || tries > MaxWriteCyclePolls) {
            return result.asStep(DeviceStep::AwaitWriteCycle,
                                 EepromMap::addressOf(high, low));  // slower than the chip may be
        }
        link_.clock().sleepMs(Waits::WriteCyclePollMs);
    }
}

int Eeprom::rangeBlockSize() {
    const int capacity = I2cLink::busBytesPerReport(link_.getReportSize());
    return std::min(MaxBlock, I2cLink::MaxQueuedAnswers * capacity);
}

// The EEPROM reads on sequentially whatever the block size, so smaller blocks bring the same
// bytes; what they prevent is answers dropped by the driver while the program is busy.
DeviceResult Eeprom::readEepromRange(std::uint8_t startPage, Progress* progress, int length, ByteText& text) {
    const int blockSize = rangeBlockSize();
    int address = EepromMap::pageStart(startPage);
    int remaining = length;
    DeviceResult result = I2cResult::NotTransferred;
    ByteText collected;
    for (int block = 0; remaining > 0; ++block) {
        link_.clock().sleepMs(Waits::BeforeBlockReadMs);
        result = setEepromAddress(EepromMap::highByte(address), EepromMap::lowByte(address));
        if (!result.ok()) {
            break;
        }
        if (progress) {
            progress->set(block);
        }
        const int size = std::min(blockSize, remaining);
        ByteText part;
        result = readEepromBlock(size, part);
        if (!result.ok()) {
            result.target = address;  // the block read from here
            break;
        }
        collected += part;
        address += size;
        remaining -= size;
    }
    text = collected;
    return result;
}

DeviceResult Eeprom::readFrom(int address, int length, ByteText& text) {
    text.clear();
    DeviceResult result = pointAt(address);
    for (int done = 0; result.ok() && done < length;) {
        const int size = std::min(rangeBlockSize(), length - done);
        ByteText part;
        result = readEepromBlock(size, part);
        text += part;
        if (!result.ok()) {
            result.target = address + done;  // the block read from here
        }
        done += size;
    }
    return result;
}

int Eeprom::readReports(int length) {
    const int capacity = I2cLink::busBytesPerReport(link_.getReportSize());
    int reports = 0;
    for (int done = 0; done < length;) {
        const int size = std::min(rangeBlockSize(), length - done);
        reports += 1 + (size + capacity - 1) / capacity;
        done += size;
    }
    return reports;
}

DeviceResult Eeprom::afterWrite(const DeviceResult& written, std::uint8_t high, std::uint8_t low) {
    pointer_.reset();  // a write moves it within its page, a failed one anywhere
    cycleFrom_.reset();
    if (!written.ok() || timing_ == Timing::Fixed) {
        return written;
    }
    if (asksWithNextAccess()) {
        cycleFrom_ = link_.clock().nowMs();  // the next access asks
        return written;
    }
    return awaitWriteCycle(high, low);
}

DeviceResult Eeprom::writeAfterCycle(std::uint8_t high, std::uint8_t low,
                                     const std::function<DeviceResult()>& send) {
    std::optional<std::int64_t> from = cycleFrom_;
    cycleFrom_.reset();
    if (from && timing_ == Timing::Fixed) {
        // The fast write before this one is asked for as it always was, before the fixed waits.
        const DeviceResult asked = awaitCycleFrom(*from, high, low);
        if (!asked.ok()) {
            return asked;
        }
        from.reset();
    }
    DeviceResult written = send();
    if (from && written.cause == FailureCause::NoAcknowledge) {
        // Perhaps still busy with the write before: from now on each write asks on its own.
        asksWithNextAccess_ = false;
        const DeviceResult asked = awaitCycleFrom(*from, high, low);
        if (!asked.ok()) {
            pointer_.reset();
            return asked;
        }
        written = send();
    }
    return afterWrite(written, high, low);
}

// Bit 7 of an answer: a byte was not acknowledged (the EEPROM is busy or gone), whatever the
// count says; it fails the write as a short answer does.
DeviceResult Eeprom::writeEepromBytes(std::uint8_t high, std::uint8_t low, Progress* progress,
                                      const ByteText& data) {
    return writeAfterCycle(high, low, [&] {
        return link_.write(writeBusBytes(high, low, data),
                           {.step = DeviceStep::WriteBytes,
                            .target = EepromMap::addressOf(high, low),
                            .status = StatusRule::Flag7,
                            .discard = Discard::AfterFailedAnswer,
                            .noAcknowledge = I2cResult::AnswerShort,
                            .reportSize = Wire::EightByteReport,
                            .perReportBuiltMs = fixedMs(Waits::PerReportBuiltMs),
                            .beforeReportMs = fixedMs(Waits::BeforeWriteReportMs),
                            .afterAnswerMs = fixedMs(Waits::AfterWriteAnswerMs),
                            .progress = progress});
    });
}

// The count written is not judged; the interface may answer "not settled yet" in byte 2, which
// is asked again, but not for ever.
DeviceResult Eeprom::writeEepromBytesWide(std::uint8_t high, std::uint8_t low, Progress* progress,
                                          const ByteText& data) {
    return writeAfterCycle(high, low, [&] {
        return link_.write(writeBusBytes(high, low, data),
                           {.step = DeviceStep::WriteBytes,
                            .target = EepromMap::addressOf(high, low),
                            .status = StatusRule::Flag7,
                            .requestJudged = false,
                            .shortAnswer = I2cResult::UnexpectedCount,
                            .noAcknowledge = I2cResult::WideWriteFailed,
                            .reportSize = Wire::WideReport,
                            .unsettledRetries = WideAnswerRetries,
                            .perReportBuiltMs = fixedMs(Waits::PerReportBuiltMs),
                            .afterAnswerMs = fixedMs(Waits::AfterWriteAnswerMs),
                            .progress = progress,
                            .progressWhileBuilding = true});
    });
}
