#include "device/I2cLink.h"

#include <algorithm>

#include "device/I2cResult.h"

namespace {

constexpr std::uint16_t IoWarrior40 = 0x1500;
constexpr std::uint16_t IoWarrior24 = 0x1501;
constexpr std::uint16_t IoWarrior24Pv = 0x158A;
constexpr std::uint16_t IoWarrior56 = 0x1503;

}  // namespace

int I2cLink::getReportSize() {
    if (!handle_) {
        return 0;
    }
    switch (kit_.productId(handle_)) {
        case IoWarrior40:
        case IoWarrior24:
        case IoWarrior24Pv:
            return 8;
        case IoWarrior56:
            return 64;
        default:
            return 0;
    }
}

TransferClass I2cLink::transferClassOf() {
    if (!handle_) {
        return TransferClass::None;
    }
    switch (kit_.productId(handle_)) {
        case IoWarrior40:
        case IoWarrior24:
            return TransferClass::EightByte;
        case IoWarrior56:
            return TransferClass::SixtyFourByte;
        default:
            return TransferClass::None;
    }
}

void I2cLink::setI2cMode(int enable) {
    const std::uint16_t product = kit_.productId(handle_);
    if (!handle_ || (product != IoWarrior40 && product != IoWarrior24 && product != IoWarrior56)) {
        return;
    }
    const std::uint8_t head[] = {EnableReportId, static_cast<std::uint8_t>(enable ? 1 : 0), 0};
    sendReport(newReport(head));
}

std::uint8_t I2cLink::probeI2cAddress(std::uint8_t address) {
    const std::uint8_t head[] = {ReadReportId, 0x01, static_cast<std::uint8_t>(address | 1), 0};
    Report report = newReport(head);
    if (!sendReport(report)) {
        return I2cResult::toProbeByte(I2cResult::RequestShort);
    }
    if (!receiveReport(report)) {
        return I2cResult::toProbeByte(I2cResult::AnswerShort);
    }
    if (report[1] & Flag7) {
        return I2cResult::toProbeByte(I2cResult::ErrorFlag7);
    }
    if (report[1] & Flag6) {
        return I2cResult::toProbeByte(I2cResult::ErrorFlag6);
    }
    return I2cResult::Success;
}

std::string I2cLink::serialNumberTextOf(IowKit& kit, IowHandle handle) {
    const std::uint16_t product = kit.productId(handle);
    const std::string serial = kit.serialNumber(handle);
    switch (product) {
        case IoWarrior40:
            return "IO-Warrior40 SN: " + serial;
        case IoWarrior24:
        case IoWarrior24Pv:
            return "IO-Warrior24 SN: " + serial;
        case IoWarrior56:
            return "IO-Warrior56 SN: " + serial;
        default:
            return {};
    }
}

Report I2cLink::newReport(std::span<const std::uint8_t> head) {
    Report report(static_cast<std::size_t>(getReportSize()), 0);
    std::copy_n(head.begin(), std::min(head.size(), report.size()), report.begin());
    return report;
}

// A report of size 0 (an interface that is gone or unknown) never counts as transferred, so
// no answer byte is ever looked at in an empty buffer.
bool I2cLink::sendReport(const Report& report) {
    if (report.empty()) {
        return false;
    }
    const std::size_t written =
        kit_.writeReport(handle_, IowKit::SpecialModePipe, report.data(), report.size());
    return written == report.size();
}

bool I2cLink::receiveReport(Report& report) {
    if (report.empty()) {
        return false;
    }
    std::fill(report.begin(), report.end(), 0);
    const std::size_t read = kit_.readReport(handle_, IowKit::SpecialModePipe, report.data(), report.size());
    clock_.letEventsRun();
    return read == report.size();
}

void I2cLink::discardPendingAnswers() {
    const int size = getReportSize();
    if (size == 0) {
        return;
    }
    kit_.setReadTimeout(handle_, DiscardTimeoutMs);
    Report report(static_cast<std::size_t>(size), 0);
    for (int i = 0; i < MaxPendingAnswers; ++i) {
        if (kit_.readReport(handle_, IowKit::SpecialModePipe, report.data(), report.size()) == 0) {
            break;
        }
    }
    kit_.setReadTimeout(handle_, ReportTimeoutMs);
}

std::vector<WriteBody> splitWriteTransaction(std::span<const std::uint8_t> busBytes, int capacity) {
    std::vector<WriteBody> bodies;
    const std::size_t total = busBytes.size();
    const std::size_t step = static_cast<std::size_t>(capacity);
    for (std::size_t offset = 0; offset < total; offset += step) {
        const std::size_t n = std::min(step, total - offset);
        const bool first = offset == 0;
        const bool last = offset + n == total;
        WriteBody body;
        body.flagsAndCount =
            static_cast<std::uint8_t>((first ? I2cLink::StartFlag : 0) | (last ? I2cLink::StopFlag : 0) | n);
        body.busBytes.assign(busBytes.begin() + static_cast<std::ptrdiff_t>(offset),
                             busBytes.begin() + static_cast<std::ptrdiff_t>(offset + n));
        bodies.push_back(std::move(body));
    }
    return bodies;
}
