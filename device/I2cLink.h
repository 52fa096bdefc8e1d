#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/Clock.h"
#include "device/DeviceResult.h"
#include "device/IowKit.h"
#include "device/Progress.h"
#include "device/StopRequest.h"
#include "device/Waits.h"
#include "device/WireProtocol.h"

// How EEPROM and bridge transfers are carried for an interface.
enum class TransferClass { None, EightByte, SixtyFourByte };

using Report = std::vector<std::uint8_t>;

// How a transaction judges the status byte of an answer. The devices differ here; each call
// names its rule.
enum class StatusRule {
    ExactCount,  // the status must be the number of bus bytes written or data bytes asked for
    Flag7Then6,  // bit 7 fails with ErrorFlag7 (or the call's no-acknowledge result), else bit 6
    Flag6Then7,  // bit 6 fails with ErrorFlag6 even when bit 7 is set too, else bit 7
    AnyFlag,     // bit 7 or bit 6 fails with ErrorFlag7
    Flag7,       // only bit 7 fails, with the call's no-acknowledge result
};

// When answers still on their way after a failed answer are read away, so that the next
// transaction reads its own answer.
enum class Discard {
    Never,
    AfterShortAnswer,   // an answer that came back short or not at all
    AfterFailedAnswer,  // that, or an answer whose status failed
};

// What one transaction needs told, beyond its bytes: where it is (for a failure's place) and how
// the device wants it carried and judged.
struct TransactionOptions {
    DeviceStep step = DeviceStep::None;
    int target = -1;  // the register or memory address the step works on
    StatusRule status = StatusRule::Flag7Then6;
    // A request report written short ends the transaction with RequestShort; when false the
    // answer is read regardless.
    bool requestJudged = true;
    Discard discard = Discard::AfterShortAnswer;
    // The results a short or missing answer and a not acknowledged byte give.
    I2cResult shortAnswer = I2cResult::AnswerShort;
    I2cResult noAcknowledge = I2cResult::ErrorFlag7;
    // The size of every report: 0 for the interface's own, else a fixed form (8 or 64).
    int reportSize = 0;
    // Reads: a short answer ends the read; when false the next answer is read all the same.
    bool stopAtShortAnswer = true;
    // Reads: each answer carries as many data bytes as its count says (never more than asked);
    // when false, as many as a report holds.
    bool countedData = false;
    // Writes: how often an answer "not settled yet" (byte 2 not 0) is read again, 10 ms apart.
    int unsettledRetries = 0;
    // Writes split into several reports: waits per report while they are put together, before
    // each is sent and after each answer, and the progress, told a step per report either while
    // they are put together or as each is sent.
    int perReportBuiltMs = 0;
    int beforeReportMs = 0;
    int afterAnswerMs = 0;
    Progress* progress = nullptr;
    bool progressWhileBuilding = false;
    // Goes out even when the program was asked to stop: the radio module's resting mode.
    bool evenWhenStopping = false;
};

// The IO-Warrior special-mode reports and the one I2C transaction every device operation is
// built from. One transaction at a time, synchronous, on the caller's thread.
class I2cLink {
public:
    // The transaction's bytes, by their older names.
    static constexpr std::uint8_t EnableReportId = Wire::EnableReport;
    static constexpr std::uint8_t WriteReportId = Wire::WriteReport;
    static constexpr std::uint8_t ReadReportId = Wire::ReadReport;
    static constexpr std::uint8_t StartFlag = Wire::StartFlag;
    static constexpr std::uint8_t StopFlag = Wire::StopFlag;
    static constexpr std::uint8_t Flag7 = Wire::Flag7;
    static constexpr std::uint8_t Flag6 = Wire::Flag6;
    static constexpr unsigned ReportTimeoutMs = Waits::ReportTimeoutMs;
    static constexpr unsigned DiscardTimeoutMs = Waits::DiscardTimeoutMs;
    // More answers than one read request can bring (255 bytes in 6-byte reports).
    static constexpr int MaxPendingAnswers = 64;
    // The kernel driver keeps the answer reports in a ring of 16 places, one of which always
    // stays free, and drops the oldest beyond that: a read must never have more on their way
    // than a busy program may leave unread.
    static constexpr int MaxQueuedAnswers = 15;

    I2cLink(IowKit& kit, Clock& clock) : kit_(kit), clock_(clock) {}

    IowKit& kit() { return kit_; }
    Clock& clock() { return clock_; }
    // The interface every transaction goes to; none until one is chosen.
    IowHandle handle() const { return handle_; }
    void setHandle(IowHandle handle) { handle_ = handle; }
    // Once the request is set, no transaction starts but those marked evenWhenStopping; they
    // give NotTransferred with FailureCause::Interrupted.
    void setStopRequest(const StopRequest* stop) { stop_ = stop; }
    // While one lives, a stop waits: the transactions of one step that must not be split (a
    // channel's two key bytes) all go out.
    class StopDeferral {
    public:
        explicit StopDeferral(I2cLink& link) : link_(link) { ++link_.stopDeferrals_; }
        ~StopDeferral() { --link_.stopDeferrals_; }
        StopDeferral(const StopDeferral&) = delete;
        StopDeferral& operator=(const StopDeferral&) = delete;

    private:
        I2cLink& link_;
    };

    // 8, 64 or 0 (unknown product or no handle).
    int getReportSize();
    TransferClass transferClassOf();
    // Sends the I2C enable report (enable 1) or the disable report (0); reads no answer.
    void setI2cMode(int enable);
    // Success when a device answers at the address; its 8-bit form is toProbeByte().
    DeviceResult probeI2cAddress(std::uint8_t address);
    // "IO-Warrior24 SN: ..." and the like; empty for unknown products.
    std::string serialNumberText() { return serialNumberTextOf(kit_, handle_); }
    // The same for any interface, to list the attached ones.
    static std::string serialNumberTextOf(IowKit& kit, IowHandle handle);

    // The one I2C transaction, in its two directions. A write carries the bus bytes (the
    // device's address first) in as many reports as it needs, each answered; a read asks the
    // device for `count` bytes and collects them from its answers (also those before a failure).
    DeviceResult write(std::span<const std::uint8_t> busBytes, const TransactionOptions& options);
    DeviceResult read(std::uint8_t address, int count, const TransactionOptions& options,
                      std::vector<std::uint8_t>& data);

    // The result of a transfer that did not start for this interface: NotTransferred, because
    // the interface is gone or belongs to no transfer class.
    DeviceResult notTransferred(std::uint8_t device, DeviceStep step, int target = -1);

    // After a failed transaction answer reports may still be on their way (the rest of a
    // multi-report read, an answer that came late). Reads them away, so that the next
    // transaction reads its own answer.
    void discardPendingAnswers(unsigned timeoutMs = DiscardTimeoutMs);
    // Bus bytes one report carries: 6 in 8-byte reports, 62 in 64-byte reports.
    static int busBytesPerReport(int reportSize) {
        return reportSize == Wire::WideReport ? Wire::WideCapacity : Wire::EightByteCapacity;
    }
    static std::uint8_t countMask(int reportSize) {
        return reportSize == Wire::WideReport ? Wire::WideCountMask : Wire::EightByteCountMask;
    }

private:
    // A zero-filled report of the given size (0: the interface's), starting with the given bytes.
    Report newReport(std::span<const std::uint8_t> head, int size = 0);
    // Writes the report; true when it was written in full. An empty report is never written.
    bool sendReport(const Report& report);
    // Zeroes the report and reads one answer into it: the number of bytes read.
    std::size_t receiveReport(Report& report);
    // The failure of a request not written in full, or of an answer not read in full.
    DeviceResult requestFailure(std::uint8_t address, const TransactionOptions& options);
    DeviceResult answerFailure(std::size_t received, std::uint8_t address, const TransactionOptions& options);
    // The status byte of an answer judged by the call's rule; `expected` is the exact count.
    DeviceResult judgeStatus(std::uint8_t status, int expected, std::uint8_t address,
                             const TransactionOptions& options);
    bool interfaceGone();
    // The program was asked to stop and the transaction is not one that still goes out.
    bool stopsBefore(const TransactionOptions& options) const {
        return stop_ && stop_->requested() && !options.evenWhenStopping && stopDeferrals_ == 0;
    }
    DeviceResult interrupted(std::uint8_t address, const TransactionOptions& options) const {
        return {I2cResult::NotTransferred, FailureCause::Interrupted, Wire::writeForm(address), options.step,
                options.target};
    }

    IowKit& kit_;
    Clock& clock_;
    IowHandle handle_;
    const StopRequest* stop_ = nullptr;
    int stopDeferrals_ = 0;
};

// One report body of a multi-report write: flags plus count, and the bus bytes it carries.
struct WriteBody {
    std::uint8_t flagsAndCount = 0;
    std::vector<std::uint8_t> busBytes;
};

// Splits one I2C write transaction into report bodies: the first carries the start flag, the
// last the stop flag, a single body both; each at most `capacity` bus bytes.
std::vector<WriteBody> splitWriteTransaction(std::span<const std::uint8_t> busBytes, int capacity);
