#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/Clock.h"
#include "device/IowKit.h"

// How EEPROM and bridge transfers are carried for an interface.
enum class TransferClass { None, EightByte, SixtyFourByte };

using Report = std::vector<std::uint8_t>;

// The IO-Warrior special-mode reports and the single-report I2C transaction every register
// access is built from. One transaction at a time, synchronous, on the caller's thread.
class I2cLink {
public:
    static constexpr std::uint8_t EnableReportId = 0x01;
    static constexpr std::uint8_t WriteReportId = 0x02;
    static constexpr std::uint8_t ReadReportId = 0x03;
    static constexpr std::uint8_t StartFlag = 0x80;
    static constexpr std::uint8_t StopFlag = 0x40;
    static constexpr std::uint8_t Flag7 = 0x80;
    static constexpr std::uint8_t Flag6 = 0x40;
    // Read and write time-out of every report while connected.
    static constexpr unsigned ReportTimeoutMs = 1000;
    // How long a left-over answer may take to arrive when answers are discarded.
    static constexpr unsigned DiscardTimeoutMs = 100;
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

    // 8, 64 or 0 (unknown product or no handle).
    int getReportSize();
    TransferClass transferClassOf();
    // Sends the I2C enable report (enable 1) or the disable report (0); reads no answer.
    void setI2cMode(int enable);
    // 1 when a device answers at the address; 255, 254, 252 or 251 otherwise.
    std::uint8_t probeI2cAddress(std::uint8_t address);
    // "IO-Warrior24 SN: ..." and the like; empty for unknown products.
    std::string serialNumberText() { return serialNumberTextOf(kit_, handle_); }
    // The same for any interface, to list the attached ones.
    static std::string serialNumberTextOf(IowKit& kit, IowHandle handle);

    // Building blocks of the transactions.
    // A zero-filled report of the interface's report size, starting with the given bytes.
    Report newReport(std::span<const std::uint8_t> head);
    // Writes the report; true when it was written in full.
    bool sendReport(const Report& report);
    // Zeroes the report and reads one answer into it; true when it came back in full.
    bool receiveReport(Report& report);
    // After a failed transaction answer reports may still be on their way (the rest of a
    // multi-report read, an answer that came late). Reads them away, so that the next
    // transaction reads its own answer.
    void discardPendingAnswers();
    // Bus bytes one report carries: 6 in 8-byte reports, 62 in 64-byte reports.
    static int busBytesPerReport(int reportSize) { return reportSize == 64 ? 62 : 6; }
    static std::uint8_t countMask(int reportSize) { return reportSize == 64 ? 0x3F : 0x07; }

private:
    IowKit& kit_;
    Clock& clock_;
    IowHandle handle_;
};

// One report body of a multi-report write: flags plus count, and the bus bytes it carries.
struct WriteBody {
    std::uint8_t flagsAndCount = 0;
    std::vector<std::uint8_t> busBytes;
};

// Splits one I2C write transaction into report bodies: the first carries the start flag, the
// last the stop flag, a single body both; each at most `capacity` bus bytes.
std::vector<WriteBody> splitWriteTransaction(std::span<const std::uint8_t> busBytes, int capacity);
