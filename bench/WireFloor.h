#pragma once

#include <cstdint>

#include "sim/GatewayState.h"

// The least time an operation needs on the wire, worked out from the data it moves alone, never
// from the reports the program sent: each byte that changes goes once, in as few reports as its
// report class allows; the EEPROM's write cycle counts where no report covers it; the transceiver's
// mode changes take their mandated wait. The verified floor adds reading each written range back
// once.
class WireFloor {
public:
    // A report class: the bus bytes one report carries and its way each direction.
    struct ReportClass {
        int busBytesPerReport;
        int latencyMs;
    };
    // The rated write cycle of the EEPROM (24C64 class): the chip is busy this long after a stop.
    static constexpr int WriteCycleMs = 5;
    // The I2C protocol's largest read request.
    static constexpr int MaxReadBytes = 255;
    // The transceiver's mandated wait after a mode change.
    static constexpr int ModeChangeWaitMs = 100;

    explicit WireFloor(ReportClass reports) : class_(reports) {}

    // What changes between two states of the gateway: EEPROM pages, key bytes, erased channels,
    // the bridge block.
    void addChanges(const GatewayState& before, const GatewayState& after);
    // A mode change of the transceiver: a register write and its wait.
    void addModeChange();
    // Reads a connect needs: probes, the occupancy, the key bytes of the learned channels, the
    // two names texts (as long as they are) and the bridge block.
    void addConnectReads(const GatewayState& state, int channelNamesLength, int functionNamesLength);

    double wireFloorMs() const {
        return reportTimeMs(reports_) + static_cast<double>(uncoveredMs_ + waitsMs_);
    }
    double verifiedFloorMs() const {
        return wireFloorMs() + reportTimeMs(verifyReports_) + static_cast<double>(verifyUncoveredMs_);
    }
    std::int64_t reports() const { return reports_; }

private:
    double reportTimeMs(std::int64_t reports) const {
        return static_cast<double>(reports) * class_.latencyMs;
    }
    int reportsFor(int busBytes) const {
        return (busBytes + class_.busBytesPerReport - 1) / class_.busBytesPerReport;
    }
    // A write transaction: its reports and their answers.
    int writeReports(int busBytes) const { return 2 * reportsFor(busBytes); }
    // A read of `bytes` from where the pointer stands: a request per protocol block, and answers.
    int readReports(int bytes) const;
    // A register read: the register selected, then one byte read.
    int registerReadReports() const { return writeReports(2) + readReports(1); }
    // The part of a write cycle the answer and the next request do not cover.
    int uncoveredCycleMs() const {
        return WriteCycleMs > 2 * class_.latencyMs ? WriteCycleMs - 2 * class_.latencyMs : 0;
    }
    void addEepromChanges(const GatewayState& before, const GatewayState& after);
    void addEepromRead(int length);

    ReportClass class_;
    std::int64_t reports_ = 0;
    std::int64_t uncoveredMs_ = 0;
    std::int64_t waitsMs_ = 0;
    std::int64_t verifyReports_ = 0;
    std::int64_t verifyUncoveredMs_ = 0;
};
