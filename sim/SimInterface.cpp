#include "sim/SimInterface.h"

#include <algorithm>

#include "device/WireProtocol.h"

namespace {

// A read with no time-out set would block for ever on real hardware; here it gives up after this.
constexpr unsigned DefaultReadTimeoutMs = 1000;
// A report's way each direction: the 56 is a full-speed device, the 24 and 40 low-speed ones.
constexpr int FullSpeedLatencyMs = 1;
constexpr int LowSpeedLatencyMs = 8;

int latencyFor(std::uint16_t productId) {
    return productId == Wire::IoWarrior56 ? FullSpeedLatencyMs : LowSpeedLatencyMs;
}

}  // namespace

SimInterface::SimInterface(std::uint16_t productId, std::string serialNumber, Clock& clock)
    : productId_(0), serialNumber_(std::move(serialNumber)), clock_(clock) {
    setProductId(productId);
}

void SimInterface::setProductId(std::uint16_t productId) {
    productId_ = productId;
    latencyMs_ = latencyFor(productId);
    // This variant takes no enable report: its I2C function is always on.
    i2cEnabled_ = productId == Wire::IoWarrior24Pv;
    answers_.clear();
    openTransaction_ = nullptr;
}

std::size_t SimInterface::reportSize() const {
    return productId_ == Wire::IoWarrior56 ? Wire::WideReport : Wire::EightByteReport;
}

void SimInterface::attachGateway(const GatewayState& state) {
    gateway_ = std::make_unique<SimGateway>(state, clock_);
}

std::size_t SimInterface::writeReport(const std::uint8_t* buffer, std::size_t length) {
    const std::uint64_t powered = powerLosses_;
    clock_.spendMs(latencyOn_ ? latencyMs_ : 0);
    if (powerLosses_ != powered) {
        return 0;  // pulled while the report was on its way (a running program lets events run here)
    }
    std::vector<std::uint8_t> report(buffer, buffer + length);
    if (length != reportSize()) {
        addToLog({clock_.nowMs(), ReportLogEntry::Direction::ToInterface, report});
        return 0;  // the endpoint takes whole reports only
    }
    const bool silent = faults_.fires(faults_.silentReport);
    if (faults_.fires(faults_.shortWrite)) {
        report.pop_back();
        addToLog({clock_.nowMs(), ReportLogEntry::Direction::ToInterface, report});
        return length - 1;
    }
    addToLog({clock_.nowMs(), ReportLogEntry::Direction::ToInterface, report});
    ++reportsSent_;
    const std::size_t answered = answers_.size();
    carryOut(report);
    if (silent) {
        answers_.resize(answered);  // lost on the way back: the program's read runs into its time-out
    }
    return length;
}

std::size_t SimInterface::readReport(std::uint8_t* buffer, std::size_t length) {
    if (answers_.empty() || faults_.fires(faults_.readTimeout)) {
        if (!answers_.empty()) {
            answers_.pop_front();  // the lost answer
        }
        clock_.spendMs(static_cast<int>(readTimeoutMs_ ? readTimeoutMs_ : DefaultReadTimeoutMs));
        addToLog({clock_.nowMs(), ReportLogEntry::Direction::ReadTimeout, {}});
        return 0;
    }
    const std::uint64_t powered = powerLosses_;
    const bool late = faults_.fires(faults_.lateAnswer);  // held up on a busy host, say
    clock_.spendMs((latencyOn_ ? latencyMs_ : 0) + (late ? faults_.lateAnswerMs : 0));
    if (powerLosses_ != powered) {
        return 0;  // pulled while the answer was on its way: it is gone with the power
    }
    std::vector<std::uint8_t> answer = std::move(answers_.front());
    answers_.pop_front();
    std::size_t delivered = std::min(length, answer.size());
    if (faults_.fires(faults_.shortAnswer)) {
        delivered = delivered > 0 ? delivered - 1 : 0;
    }
    std::copy_n(answer.begin(), delivered, buffer);
    answer.resize(delivered);
    addToLog({clock_.nowMs(), ReportLogEntry::Direction::FromInterface, answer});
    ++reportsReceived_;
    return delivered;
}

void SimInterface::carryOut(const std::vector<std::uint8_t>& report) {
    switch (report[Wire::IdByte]) {
        case Wire::EnableReport:
            i2cEnabled_ = report[Wire::StatusByte] == Wire::I2cOn;
            break;
        case Wire::WriteReport:
            if (i2cEnabled_) {
                i2cWrite(report);
            }
            break;
        case Wire::ReadReport:
            if (i2cEnabled_) {
                i2cRead(report);
            }
            break;
        default:
            break;  // other special modes are not wired on the gateway
    }
}

I2cDevice* SimInterface::startTransaction(std::uint8_t address, bool read) {
    // A start while a transaction is open is a repeated start, not a stop: an EEPROM page write
    // that has not seen its stop is dropped, as the chip does.
    openTransaction_ = nullptr;
    const bool nack = faults_.fires(faults_.nackTransaction);
    I2cDevice* device = gateway_ ? gateway_->deviceAt(address) : nullptr;
    if (nack || !device || faults_.missingDevices.count(Wire::writeForm(address)) || !device->start(read)) {
        return nullptr;
    }
    return device;
}

bool SimInterface::keep() {
    return !keeper_ || !gateway_ || keeper_(gateway_->state());
}

void SimInterface::losePower() {
    ++powerLosses_;
    answers_.clear();
    openTransaction_ = nullptr;  // no stop condition reaches the bus
    i2cEnabled_ = productId_ == Wire::IoWarrior24Pv;
}

void SimInterface::endTransaction() {
    if (openTransaction_) {
        openTransaction_->stop();
        openTransaction_ = nullptr;
    }
}

void SimInterface::i2cWrite(const std::vector<std::uint8_t>& report) {
    const bool wide = reportSize() == Wire::WideReport;
    const std::size_t capacity = reportSize() - Wire::FirstBusByte;
    const std::uint8_t flagsAndCount = report[Wire::StatusByte];
    const std::uint8_t countMask = wide ? Wire::WideCountMask : Wire::EightByteCountMask;
    const std::size_t count = std::min<std::size_t>(flagsAndCount & countMask, capacity);
    const std::size_t end = Wire::FirstBusByte + count;
    std::size_t next = Wire::FirstBusByte;
    std::uint8_t acknowledged = 0;
    bool failed = false;
    if (flagsAndCount & Wire::StartFlag) {
        openTransaction_ = count > 0 ? startTransaction(report[Wire::FirstBusByte], false) : nullptr;
        failed = openTransaction_ == nullptr;
        if (!failed) {
            ++acknowledged;
            ++next;
        }
    } else if (!openTransaction_) {
        failed = true;  // no transaction to go on with
    }
    for (; !failed && next < end; ++next) {
        if (!openTransaction_->writeByte(onTheBus(report[next]))) {
            failed = true;
            break;
        }
        ++acknowledged;
    }
    if (failed) {
        openTransaction_ = nullptr;  // the master sends a stop after a missing acknowledge
    } else if (flagsAndCount & Wire::StopFlag) {
        endTransaction();
    }
    const bool kept = keep();
    std::vector<std::uint8_t> answer(reportSize(), 0);
    answer[Wire::IdByte] = Wire::WriteReport;
    answer[Wire::StatusByte] = static_cast<std::uint8_t>((failed || !kept ? Wire::Flag7 : 0) | acknowledged);
    if (wide) {
        for (; faults_.unsettledAnswers > 0; --faults_.unsettledAnswers) {
            std::vector<std::uint8_t> unsettled = answer;
            unsettled[Wire::SettledByte] = 1;
            queueAnswer(std::move(unsettled));
        }
    }
    queueAnswer(std::move(answer));
}

void SimInterface::i2cRead(const std::vector<std::uint8_t>& report) {
    const std::size_t capacity = reportSize() - Wire::FirstBusByte;
    const std::size_t count = report[Wire::StatusByte];
    I2cDevice* device = startTransaction(report[Wire::FirstBusByte], true);
    if (!device) {
        std::vector<std::uint8_t> answer(reportSize(), 0);
        answer[Wire::IdByte] = Wire::ReadReport;
        answer[Wire::StatusByte] = Wire::Flag7;
        queueAnswer(std::move(answer));
        return;
    }
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(capacity, count - done);
        std::vector<std::uint8_t> answer(reportSize(), 0);
        answer[Wire::IdByte] = Wire::ReadReport;
        answer[Wire::StatusByte] = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            answer[Wire::FirstBusByte + i] = onTheBus(device->readByte());
        }
        queueAnswer(std::move(answer));
        done += n;
    }
    device->stop();
}

std::uint8_t SimInterface::onTheBus(std::uint8_t byte) {
    return faults_.fires(faults_.invertedByte) ? static_cast<std::uint8_t>(~byte) : byte;
}

void SimInterface::queueAnswer(std::vector<std::uint8_t> answer) {
    answers_.push_back(std::move(answer));
}

void SimInterface::addToLog(ReportLogEntry entry) {
    log_.push_back(std::move(entry));
    if (logLimit_ > 0 && log_.size() >= 2 * logLimit_) {
        log_.erase(log_.begin(), log_.end() - static_cast<std::ptrdiff_t>(logLimit_));
    }
}
