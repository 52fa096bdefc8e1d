/*
 * Carries I2C transactions as fixed-size reports over the interface set with setHandle(), and
 * turns each outcome into a DeviceResult. A write is split into report bodies, each sent and
 * answered before the next goes out; a read sends one request and then collects its answers. Both
 * look for a stop request first, then share the same helpers for building, sending, receiving and
 * judging. Unread answers stay queued behind the handle between transactions, so the failure paths
 * can drain them; otherwise the next transaction could take an old answer for its own.
 */
#include "device/I2cLink.h"

#include <algorithm>

// The product is looked up on every call, so an interface pulled between two transactions gives 0
// at once. newReport() then builds an empty report, which sendReport() refuses.
int I2cLink::getReportSize() {
    if (!handle_) {
        return 0;
    }
    switch (kit_.productId(handle_)) {
        case Wire::IoWarrior40:
        case Wire::IoWarrior24:
        case Wire::IoWarrior24Pv:
            return Wire::EightByteReport;
        case Wire::IoWarrior56:
            return Wire::WideReport;
        default:
            return 0;
    }
}

// Narrower than getReportSize(): IoWarrior24Pv has an eight-byte report there but no transfer
// class here, and setI2cMode() sends it nothing.
TransferClass I2cLink::transferClassOf() {
    if (!handle_) {
        return TransferClass::None;
    }
    switch (kit_.productId(handle_)) {
        case Wire::IoWarrior40:
        case Wire::IoWarrior24:
            return TransferClass::EightByte;
        case Wire::IoWarrior56:
            return TransferClass::SixtyFourByte;
        default:
            return TransferClass::None;
    }
}

void I2cLink::setI2cMode(int enable) {
    const std::uint16_t product = kit_.productId(handle_);
    if (!handle_ ||
        (product != Wire::IoWarrior40 && product != Wire::IoWarrior24 && product != Wire::IoWarrior56)) {
        return;
    }
    const std::uint8_t head[] = {Wire::EnableReport, enable ? Wire::I2cOn : Wire::I2cOff, 0};
    sendReport(newReport(head));
}

// Reads one byte and drops it; only the status counts. With Discard::Never a failed probe returns
// without the extra timed reads of discardPendingAnswers().
DeviceResult I2cLink::probeI2cAddress(std::uint8_t address) {
    std::vector<std::uint8_t> unused;
    return read(address, 1, {.step = DeviceStep::Probe, .discard = Discard::Never}, unused);
}

std::string I2cLink::serialNumberTextOf(IowKit& kit, IowHandle handle) {
    const std::string_view product = Wire::productName(kit.productId(handle));
    return product.empty() ? std::string() : std::string(product) + " SN: " + kit.serialNumber(handle);
}

// Every report of the transaction goes out and is answered in turn; the first that fails ends
// it. What differs between the devices is what their options say.
DeviceResult I2cLink::write(std::span<const std::uint8_t> busBytes, const TransactionOptions& options) {
    // The address only marks the place in a failure. With no bus bytes there are no bodies, so
    // both loops are skipped and Success comes back with nothing sent.
    const std::uint8_t address = busBytes.empty() ? 0 : busBytes.front();
    if (stopsBefore(options)) {
        return interrupted(address, options);
    }
    const int size = options.reportSize > 0 ? options.reportSize : getReportSize();
    // For a size of 0, busBytesPerReport() still gives the eight-byte capacity, so the split
    // always moves forward; the empty report then fails when it is sent or read.
    const std::vector<WriteBody> bodies = splitWriteTransaction(busBytes, busBytesPerReport(size));
    // The bodies are already complete; this pass only waits and tells progress. Its waits add up
    // before the first report goes out. Each report gives one progress step, here or in the
    // sending loop, never in both.
    for (std::size_t r = 0; r < bodies.size(); ++r) {
        if (options.progress && options.progressWhileBuilding) {
            options.progress->step();
        }
        if (options.perReportBuiltMs > 0) {
            clock_.sleepMs(options.perReportBuiltMs);
        }
    }
    for (const WriteBody& body : bodies) {
        if (options.progress && !options.progressWhileBuilding) {
            options.progress->step();
        }
        if (options.beforeReportMs > 0) {
            clock_.sleepMs(options.beforeReportMs);
        }
        std::vector<std::uint8_t> head{Wire::WriteReport, body.flagsAndCount};
        head.insert(head.end(), body.busBytes.begin(), body.busBytes.end());
        Report report = newReport(head, size);
        if (!sendReport(report) && options.requestJudged) {
            return requestFailure(address, options);
        }
        std::size_t received = receiveReport(report);
        bool full = !report.empty() && received == report.size();
        // Only the answer is read again; the request is not repeated. With unsettledRetries at 3,
        // up to four answers are looked at with three waits between them, and a fourth unsettled
        // one gives NotSettled. A short answer ends the loop through `full` and is handled below.
        for (int retry = 0; options.unsettledRetries > 0 && full && report[Wire::SettledByte] != 0; ++retry) {
            if (retry == options.unsettledRetries) {
                // Drained whatever options.discard says.
                discardPendingAnswers();
                return {options.shortAnswer, FailureCause::NotSettled, Wire::writeForm(address), options.step,
                        options.target};
            }
            clock_.sleepMs(Waits::UnsettledAnswerMs);
            received = receiveReport(report);
            full = received == report.size();
        }
        if (!full) {
            if (options.discard != Discard::Never) {
                discardPendingAnswers();
            }
            return answerFailure(received, address, options);
        }
        // The expected count is that of this body, not of the whole transaction.
        const DeviceResult judged =
            judgeStatus(report[Wire::StatusByte], static_cast<int>(body.busBytes.size()), address, options);
        if (!judged.ok()) {
            if (options.discard == Discard::AfterFailedAnswer) {
                discardPendingAnswers();
            }
            return judged;
        }
        if (options.afterAnswerMs > 0) {
            clock_.sleepMs(options.afterAnswerMs);
        }
    }
    return I2cResult::Success;
}

// One read request, then as many answers as the bytes asked for need.
DeviceResult I2cLink::read(std::uint8_t address, int count, const TransactionOptions& options,
                           std::vector<std::uint8_t>& data) {
    // Cleared before the stop check, so an interrupted read never leaves the caller with bytes of
    // an earlier one.
    data.clear();
    if (stopsBefore(options)) {
        return interrupted(address, options);
    }
    const int size = options.reportSize > 0 ? options.reportSize : getReportSize();
    const int capacity = busBytesPerReport(size);
    // The count travels in a single byte, so one read can ask for at most 255 bytes.
    const std::uint8_t head[] = {Wire::ReadReport, static_cast<std::uint8_t>(count), Wire::readForm(address)};
    Report report = newReport(head, size);
    if (!sendReport(report) && options.requestJudged) {
        return requestFailure(address, options);
    }
    DeviceResult result = I2cResult::Success;
    // Rounded up: 20 bytes need (20 + 5) / 6 = 4 answers in 8-byte reports, but (20 + 61) / 62 = 1
    // in 64-byte reports.
    const int answers = (count + capacity - 1) / capacity;
    for (int i = 0; i < answers; ++i) {
        const std::size_t received = receiveReport(report);
        if (report.empty() || received != report.size()) {
            result = answerFailure(received, address, options);
            if (options.stopAtShortAnswer) {
                break;
            }
            // The failure stays in `result` even if later answers arrive whole. Their bytes are
            // appended right after those already held, so a missed answer leaves no gap in `data`.
            continue;
        }
        const DeviceResult judged = judgeStatus(report[Wire::StatusByte], count, address, options);
        if (!judged.ok()) {
            result = judged;
            break;
        }
        // Never more than was asked, whatever count the answer claims.
        const int asked = count - static_cast<int>(data.size());
        const int carried = options.countedData ? report[Wire::StatusByte] & countMask(size) : capacity;
        // Without countedData, 20 bytes in 8-byte reports arrive as 6, 6, 6 and 2, the last cut by
        // `asked`. The report's own length bounds a claimed count that would run past the buffer.
        // With countedData a successful read may hold fewer bytes than asked, so data.size() tells
        // what came.
        const int n = std::min({carried, static_cast<int>(report.size() - Wire::FirstBusByte), asked});
        data.insert(data.end(), report.begin() + Wire::FirstBusByte, report.begin() + Wire::FirstBusByte + n);
    }
    // These are the three causes answerFailure() gives and judgeStatus() never does, so they tell
    // a missing or short answer from a bad status.
    const bool shortAnswer = result.cause == FailureCause::NoAnswer ||
                             result.cause == FailureCause::ShortAnswer ||
                             result.cause == FailureCause::InterfaceGone;
    if (!result.ok() && (options.discard == Discard::AfterFailedAnswer ||
                         (options.discard == Discard::AfterShortAnswer && shortAnswer))) {
        discardPendingAnswers();
    }
    return result;
}

DeviceResult I2cLink::requestFailure(std::uint8_t address, const TransactionOptions& options) {
    return {I2cResult::RequestShort,
            interfaceGone() ? FailureCause::InterfaceGone : FailureCause::RequestNotTaken,
            Wire::writeForm(address), options.step, options.target};
}

// Any received byte makes it a ShortAnswer, even if the interface has vanished since; only when
// nothing came is the kit asked whether it is still there.
DeviceResult I2cLink::answerFailure(std::size_t received, std::uint8_t address,
                                    const TransactionOptions& options) {
    const FailureCause cause = received > 0      ? FailureCause::ShortAnswer
                               : interfaceGone() ? FailureCause::InterfaceGone
                                                 : FailureCause::NoAnswer;
    return {options.shortAnswer, cause, Wire::writeForm(address), options.step, options.target};
}

// The order of the tests matters when both flags are set: a status of 0xC0 gives
// options.noAcknowledge under Flag7Then6 but ErrorFlag6 under Flag6Then7. The Flag7 rule lets 0x40
// pass.
DeviceResult I2cLink::judgeStatus(std::uint8_t status, int expected, std::uint8_t address,
                                  const TransactionOptions& options) {
    const bool flag7 = (status & Wire::Flag7) != 0;
    const bool flag6 = (status & Wire::Flag6) != 0;
    auto failure = [&](I2cResult code, FailureCause cause) {
        return DeviceResult{code, cause, Wire::writeForm(address), options.step, options.target};
    };
    switch (options.status) {
        case StatusRule::ExactCount:
            // Flags break the equality too: with 6 expected, 0x86 and 5 both give UnexpectedCount,
            // but the first has NoAcknowledge as its cause.
            if (status != expected) {
                return failure(I2cResult::UnexpectedCount,
                               flag7 ? FailureCause::NoAcknowledge : FailureCause::UnexpectedCount);
            }
            break;
        case StatusRule::Flag7Then6:
            if (flag7) {
                return failure(options.noAcknowledge, FailureCause::NoAcknowledge);
            }
            if (flag6) {
                return failure(I2cResult::ErrorFlag6, FailureCause::ArbitrationLost);
            }
            break;
        case StatusRule::Flag6Then7:
            if (flag6) {
                return failure(I2cResult::ErrorFlag6, FailureCause::ArbitrationLost);
            }
            if (flag7) {
                return failure(options.noAcknowledge, FailureCause::NoAcknowledge);
            }
            break;
        case StatusRule::AnyFlag:
            if (flag7 || flag6) {
                // Both flags share one result code here; only the cause tells them apart.
                return failure(options.noAcknowledge,
                               flag7 ? FailureCause::NoAcknowledge : FailureCause::ArbitrationLost);
            }
            break;
        case StatusRule::Flag7:
            if (flag7) {
                return failure(options.noAcknowledge, FailureCause::NoAcknowledge);
            }
            break;
    }
    return I2cResult::Success;
}

// `device` goes into the result as given, while the other failures pass the address through
// Wire::writeForm().
DeviceResult I2cLink::notTransferred(std::uint8_t device, DeviceStep step, int target) {
    return {I2cResult::NotTransferred,
            interfaceGone() ? FailureCause::InterfaceGone : FailureCause::NoTransferClass, device, step,
            target};
}

// The kit no longer knows the interface: it was unplugged.
bool I2cLink::interfaceGone() {
    return !handle_ || kit_.productId(handle_) == 0;
}

Report I2cLink::newReport(std::span<const std::uint8_t> head, int size) {
    // Zero filling also clears the unused tail behind a short last body. The copy is cut to the
    // report's size, so an empty report is not overrun.
    Report report(static_cast<std::size_t>(size > 0 ? size : getReportSize()), 0);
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

std::size_t I2cLink::receiveReport(Report& report) {
    if (report.empty()) {
        return 0;
    }
    // The buffer still holds the request or the previous answer; without zeroing, a short read
    // would leave those bytes behind it.
    std::fill(report.begin(), report.end(), 0);
    const std::size_t read = kit_.readReport(handle_, IowKit::SpecialModePipe, report.data(), report.size());
    // Events run here in the middle of a transaction, so nothing they trigger may start another
    // one on this link.
    clock_.letEventsRun();
    return read;
}

void I2cLink::discardPendingAnswers(unsigned timeoutMs) {
    const int size = getReportSize();
    if (size == 0) {
        return;
    }
    kit_.setReadTimeout(handle_, timeoutMs);
    Report report(static_cast<std::size_t>(size), 0);
    // Ends at the first read that brings nothing, so an empty queue costs one time-out. The bound
    // stops an interface that keeps answering; 255 bytes in 6-byte portions make 43 answers, well
    // below it.
    for (int i = 0; i < MaxPendingAnswers; ++i) {
        const std::size_t read =
            kit_.readReport(handle_, IowKit::SpecialModePipe, report.data(), report.size());
        clock_.letEventsRun();  // a wait like any other: the windows may paint
        if (read == 0) {
            break;
        }
    }
    // The earlier time-out is not remembered: ReportTimeoutMs is set whatever was in force before.
    kit_.setReadTimeout(handle_, ReportTimeoutMs);
}

// `capacity` must be above 0, or the offset would never advance. 14 bytes at capacity 6 give
// bodies of 6 with the start flag, 6 with no flag and 2 with the stop flag. No bytes give no
// bodies.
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
            static_cast<std::uint8_t>((first ? Wire::StartFlag : 0) | (last ? Wire::StopFlag : 0) | n);
        body.busBytes.assign(busBytes.begin() + static_cast<std::ptrdiff_t>(offset),
                             busBytes.begin() + static_cast<std::ptrdiff_t>(offset + n));
        bodies.push_back(std::move(body));
    }
    return bodies;
}
