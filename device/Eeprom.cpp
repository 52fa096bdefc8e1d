#include "device/Eeprom.h"

#include <algorithm>
#include <vector>

#include "device/I2cResult.h"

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
int Eeprom::setEepromAddress(std::uint8_t high, std::uint8_t low) {
    const std::uint8_t head[] = {I2cLink::WriteReportId, 0xC3, Address, high, low};
    Report report = link_.newReport(head);
    if (!link_.sendReport(report)) {
        return I2cResult::RequestShort;
    }
    if (!link_.receiveReport(report)) {
        link_.discardPendingAnswers();
        return I2cResult::AnswerShort;
    }
    if (report[1] & I2cLink::Flag7) {
        return I2cResult::ErrorFlag7;
    }
    if (report[1] & I2cLink::Flag6) {
        return I2cResult::ErrorFlag6;
    }
    return I2cResult::Success;
}

int Eeprom::readEepromBlock(int count, ByteText& text) {
    const int reportSize = link_.getReportSize();
    const int capacity = I2cLink::busBytesPerReport(reportSize);
    const std::uint8_t mask = I2cLink::countMask(reportSize);
    const std::uint8_t head[] = {I2cLink::ReadReportId, static_cast<std::uint8_t>(count), Address | 1};
    Report report = link_.newReport(head);
    if (!link_.sendReport(report)) {
        return I2cResult::RequestShort;
    }
    ByteText collected;
    int result = I2cResult::Success;
    const int answers = (count + capacity - 1) / capacity;
    for (int i = 0; i < answers; ++i) {
        if (!link_.receiveReport(report)) {
            result = I2cResult::AnswerShort;
            continue;
        }
        if (report[1] & (I2cLink::Flag6 | I2cLink::Flag7)) {
            result = (report[1] & I2cLink::Flag6) ? I2cResult::ErrorFlag6 : I2cResult::ErrorFlag7;
            break;
        }
        // Never more than was asked, whatever count the answer claims.
        const int asked = count - static_cast<int>(collected.size());
        const int n = std::min({report[1] & mask, static_cast<int>(report.size()) - 2, asked});
        for (int b = 0; b < n; ++b) {
            collected.push_back(report[static_cast<std::size_t>(2 + b)]);
        }
    }
    if (result != I2cResult::Success) {
        link_.discardPendingAnswers();
    }
    text = collected;
    return result;
}

void Eeprom::fixedWait(int milliseconds) {
    if (timing_ == Timing::Fixed) {
        link_.clock().sleepMs(milliseconds);
    }
}

int Eeprom::awaitWriteCycle(std::uint8_t high, std::uint8_t low) {
    const std::int64_t start = link_.clock().nowMs();
    // Each try waits a millisecond at least, so the count bounds it too, on any clock.
    for (int tries = 1;; ++tries) {
        const int result = setEepromAddress(high, low);
        if (result != I2cResult::ErrorFlag7) {
            return result;
        }
        if (link_.clock().nowMs() - start >= MaxWriteCycleMs || tries > MaxWriteCycleMs) {
            return result;  // slower than the chip may be
        }
        link_.clock().sleepMs(1);
    }
}

int Eeprom::rangeBlockSize() {
    const int capacity = I2cLink::busBytesPerReport(link_.getReportSize());
    return std::min(MaxBlock, I2cLink::MaxQueuedAnswers * capacity);
}

// The EEPROM reads on sequentially whatever the block size, so smaller blocks bring the same
// bytes; what they prevent is answers dropped by the driver while the program is busy.
int Eeprom::readEepromRange(std::uint8_t startPage, Progress* progress, int length, ByteText& text) {
    const int blockSize = rangeBlockSize();
    int address = startPage * 256;
    int remaining = length;
    int result = 0;
    ByteText collected;
    for (int block = 0; remaining > 0; ++block) {
        link_.clock().sleepMs(10);
        result =
            setEepromAddress(static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address));
        if (result != I2cResult::Success) {
            break;
        }
        if (progress) {
            progress->set(block);
        }
        const int size = std::min(blockSize, remaining);
        ByteText part;
        result = readEepromBlock(size, part);
        if (result != I2cResult::Success) {
            break;
        }
        collected += part;
        address += size;
        remaining -= size;
    }
    text = collected;
    return result;
}

int Eeprom::writeEepromBytes(std::uint8_t high, std::uint8_t low, Progress* progress, const ByteText& data) {
    const std::vector<std::uint8_t> busBytes = writeBusBytes(high, low, data);
    std::vector<WriteBody> bodies;
    for (const WriteBody& body : splitWriteTransaction(busBytes, 6)) {
        fixedWait(10);
        bodies.push_back(body);
    }
    for (std::size_t r = 0; r < bodies.size(); ++r) {
        if (progress) {
            progress->step();
        }
        fixedWait(10);
        Report report(8, 0);
        report[0] = I2cLink::WriteReportId;
        report[1] = bodies[r].flagsAndCount;
        std::copy(bodies[r].busBytes.begin(), bodies[r].busBytes.end(), report.begin() + 2);
        if (link_.kit().writeReport(link_.handle(), IowKit::SpecialModePipe, report.data(), 8) < 8) {
            return I2cResult::RequestShort;
        }
        // Bit 7: a byte was not acknowledged (the EEPROM is busy or gone), whatever the count says.
        if (!link_.receiveReport(report) || (report[1] & I2cLink::Flag7)) {
            link_.discardPendingAnswers();
            return I2cResult::AnswerShort;
        }
        fixedWait(5);
    }
    return timing_ == Timing::Fast ? awaitWriteCycle(high, low) : I2cResult::Success;
}

int Eeprom::writeEepromBytesWide(std::uint8_t high, std::uint8_t low, Progress* progress,
                                 const ByteText& data) {
    const std::vector<std::uint8_t> busBytes = writeBusBytes(high, low, data);
    const std::vector<WriteBody> bodies = splitWriteTransaction(busBytes, 62);
    for (std::size_t r = 0; r < bodies.size(); ++r) {
        if (progress) {
            progress->step();
        }
        fixedWait(10);
    }
    for (const WriteBody& body : bodies) {
        Report report(64, 0);
        report[0] = I2cLink::WriteReportId;
        report[1] = body.flagsAndCount;
        std::copy(body.busBytes.begin(), body.busBytes.end(), report.begin() + 2);
        link_.kit().writeReport(link_.handle(), IowKit::SpecialModePipe, report.data(),
                                64);  // count not judged
        bool full = link_.receiveReport(report);
        // The interface may answer "not settled yet" in byte 2; ask again, but not for ever.
        for (int retry = 0; full && report[2] != 0; ++retry) {
            if (retry == WideAnswerRetries) {
                link_.discardPendingAnswers();
                return I2cResult::UnexpectedCount;
            }
            link_.clock().sleepMs(10);
            full = link_.receiveReport(report);
        }
        if (!full) {
            link_.discardPendingAnswers();
            return I2cResult::UnexpectedCount;
        }
        if (report[1] & I2cLink::Flag7) {
            return I2cResult::WideWriteFailed;
        }
        fixedWait(5);
    }
    return timing_ == Timing::Fast ? awaitWriteCycle(high, low) : I2cResult::Success;
}
