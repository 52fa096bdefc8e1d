#include "device/DaliBridge.h"

#include <algorithm>
#include <vector>

#include "device/I2cResult.h"

int keyKindOf(std::uint8_t valueByte, std::uint8_t addressByte) {
    return ((addressByte & 0x01) != 0 && valueByte <= 1) ? 1 : 0;
}

int DaliBridge::selectBridgeBlock() {
    const std::uint8_t head[] = {I2cLink::WriteReportId, 0xC2, Address, BlockRegister};
    Report report = link_.newReport(head);
    if (!link_.sendReport(report)) {
        return I2cResult::RequestShort;
    }
    if (!link_.receiveReport(report)) {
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

int DaliBridge::readBridgeBlock(BridgeBlock& block) {
    int result = I2cResult::NotTransferred;
    switch (link_.transferClassOf()) {
        case TransferClass::SixtyFourByte:
            result = readBlockWide(block);
            break;
        case TransferClass::EightByte:
            result = readBlockEightByte(block);
            break;
        case TransferClass::None:
            return result;
    }
    // The answers after a short or flagged one are still queued.
    if (result != I2cResult::Success) {
        link_.discardPendingAnswers();
    }
    return result;
}

int DaliBridge::sendReadRequest() {
    if (selectBridgeBlock() != I2cResult::Success) {
        return I2cResult::RequestShort;
    }
    const std::uint8_t head[] = {I2cLink::ReadReportId, 0x20, Address | 1};
    if (!link_.sendReport(link_.newReport(head))) {
        return I2cResult::RequestShort;
    }
    return I2cResult::Success;
}

int DaliBridge::readBlockWide(BridgeBlock& block) {
    const int request = sendReadRequest();
    if (request != I2cResult::Success) {
        return request;
    }
    Report report(64, 0);
    if (!link_.receiveReport(report)) {
        return I2cResult::AnswerShort;
    }
    if (report[1] & (I2cLink::Flag6 | I2cLink::Flag7)) {
        return I2cResult::ErrorFlag7;
    }
    std::copy_n(report.begin() + 2, block.size(), block.begin());
    return I2cResult::Success;
}

// Six answer reports carry 6, 6, 6, 6, 6 and 2 bytes. A short report or one with an error flag
// fails the whole read, so that a half-read block is never taken for the gateway's codes.
int DaliBridge::readBlockEightByte(BridgeBlock& block) {
    const int request = sendReadRequest();
    if (request != I2cResult::Success) {
        return request;
    }
    BridgeBlock collected = block;
    Report report(8, 0);
    for (std::size_t r = 0; r < 6; ++r) {
        if (!link_.receiveReport(report)) {
            return I2cResult::AnswerShort;
        }
        if (report[1] & (I2cLink::Flag6 | I2cLink::Flag7)) {
            return I2cResult::ErrorFlag7;
        }
        const std::size_t n = std::min<std::size_t>(6, collected.size() - 6 * r);
        std::copy_n(report.begin() + 2, n, collected.begin() + static_cast<std::ptrdiff_t>(6 * r));
    }
    block = collected;
    return I2cResult::Success;
}

// The 64-byte form carries the 34 bus bytes in one report (0xE2). Through an 8-byte interface
// the same transaction is split into a start report, middle reports and a stop report. In both
// forms each answer must be complete and free of the no-acknowledge flag.
int DaliBridge::writeBridgeBlock(const BridgeBlock& block) {
    std::vector<std::uint8_t> busBytes{Address, BlockRegister};
    busBytes.insert(busBytes.end(), block.begin(), block.end());
    const int reportSize = link_.getReportSize();
    if (reportSize == 0) {
        return I2cResult::NotTransferred;
    }
    for (const WriteBody& body : splitWriteTransaction(busBytes, I2cLink::busBytesPerReport(reportSize))) {
        std::vector<std::uint8_t> head{I2cLink::WriteReportId, body.flagsAndCount};
        head.insert(head.end(), body.busBytes.begin(), body.busBytes.end());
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
    }
    return I2cResult::Success;
}
