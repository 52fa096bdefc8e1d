#include "sim/SimInterface.h"

#include <algorithm>

namespace {

constexpr std::uint16_t IoWarrior56 = 0x1503;
constexpr std::uint16_t IoWarrior24Pv = 0x158A;
// A read with no time-out set would block for ever on real hardware; here it gives up after this.
constexpr unsigned DefaultReadTimeoutMs = 1000;

int latencyFor(std::uint16_t productId) {
    return productId == IoWarrior56 ? 1 : 8;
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
    i2cEnabled_ = productId == IoWarrior24Pv;
    answers_.clear();
    openTransaction_ = nullptr;
}

std::size_t SimInterface::reportSize() const {
    switch (productId_) {
        case 0x1500:
        case 0x1501:
        case IoWarrior24Pv:
            return 8;
        case IoWarrior56:
            return 64;
        default:
            return 8;
    }
}

void SimInterface::attachGateway(const GatewayState& state) {
    gateway_ = std::make_unique<SimGateway>(state, clock_);
}

std::size_t SimInterface::writeReport(const std::uint8_t* buffer, std::size_t length) {
    clock_.spendMs(latencyOn_ ? latencyMs_ : 0);
    std::vector<std::uint8_t> report(buffer, buffer + length);
    if (length != reportSize()) {
        addToLog({clock_.nowMs(), ReportLogEntry::Direction::ToInterface, report});
        return 0;  // the endpoint takes whole reports only
    }
    if (faults_.fires(faults_.shortWrite)) {
        report.pop_back();
        addToLog({clock_.nowMs(), ReportLogEntry::Direction::ToInterface, report});
        return length - 1;
    }
    addToLog({clock_.nowMs(), ReportLogEntry::Direction::ToInterface, report});
    ++reportsSent_;
    carryOut(report);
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
    clock_.spendMs(latencyOn_ ? latencyMs_ : 0);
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
    switch (report[0]) {
        case 0x01:
            i2cEnabled_ = report[1] == 1;
            break;
        case 0x02:
            if (i2cEnabled_) {
                i2cWrite(report);
            }
            break;
        case 0x03:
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
    if (nack || !device || faults_.missingDevices.count(address & 0xFE) || !device->start(read)) {
        return nullptr;
    }
    return device;
}

void SimInterface::losePower() {
    answers_.clear();
    openTransaction_ = nullptr;  // no stop condition reaches the bus
    i2cEnabled_ = productId_ == IoWarrior24Pv;
}

void SimInterface::endTransaction() {
    if (openTransaction_) {
        openTransaction_->stop();
        openTransaction_ = nullptr;
    }
}

void SimInterface::i2cWrite(const std::vector<std::uint8_t>& report) {
    const std::size_t capacity = reportSize() - 2;
    const std::uint8_t flags = report[1] & 0xC0;
    const std::size_t count = std::min<std::size_t>(report[1] & (reportSize() == 64 ? 0x3F : 0x07), capacity);
    std::size_t next = 2;
    std::uint8_t acknowledged = 0;
    bool failed = false;
    if (flags & 0x80) {
        openTransaction_ = count > 0 ? startTransaction(report[2], false) : nullptr;
        failed = openTransaction_ == nullptr;
        if (!failed) {
            ++acknowledged;
            ++next;
        }
    } else if (!openTransaction_) {
        failed = true;  // no transaction to go on with
    }
    for (; !failed && next < 2 + count; ++next) {
        if (!openTransaction_->writeByte(report[next])) {
            failed = true;
            break;
        }
        ++acknowledged;
    }
    if (failed) {
        openTransaction_ = nullptr;  // the master sends a stop after a missing acknowledge
    } else if (flags & 0x40) {
        endTransaction();
    }
    std::vector<std::uint8_t> answer(reportSize(), 0);
    answer[0] = 0x02;
    answer[1] = static_cast<std::uint8_t>((failed ? 0x80 : 0x00) | acknowledged);
    if (reportSize() == 64) {
        for (; faults_.unsettledAnswers > 0; --faults_.unsettledAnswers) {
            std::vector<std::uint8_t> unsettled = answer;
            unsettled[2] = 1;
            queueAnswer(std::move(unsettled));
        }
    }
    queueAnswer(std::move(answer));
}

void SimInterface::i2cRead(const std::vector<std::uint8_t>& report) {
    const std::size_t capacity = reportSize() - 2;
    const std::size_t count = report[1];
    I2cDevice* device = startTransaction(report[2], true);
    if (!device) {
        std::vector<std::uint8_t> answer(reportSize(), 0);
        answer[0] = 0x03;
        answer[1] = 0x80;
        queueAnswer(std::move(answer));
        return;
    }
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(capacity, count - done);
        std::vector<std::uint8_t> answer(reportSize(), 0);
        answer[0] = 0x03;
        answer[1] = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            answer[2 + i] = device->readByte();
        }
        queueAnswer(std::move(answer));
        done += n;
    }
    device->stop();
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
