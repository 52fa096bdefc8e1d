#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/Clock.h"
#include "sim/ReportLogEntry.h"
#include "sim/SimFaults.h"
#include "sim/SimGateway.h"

// One IO-Warrior in special mode as I2C master: it takes request reports (I2C enable, write,
// read), drives the bus of the gateway behind it, and queues the answer reports. IO-Warrior24
// and 40 use 8-byte reports at about 8 ms each way (low speed), the 56 64-byte reports at 1 ms.
class SimInterface {
public:
    SimInterface(std::uint16_t productId, std::string serialNumber, Clock& clock);

    std::uint16_t productId() const { return productId_; }
    void setProductId(std::uint16_t productId);
    const std::string& serialNumber() const { return serialNumber_; }
    std::size_t reportSize() const;

    // The gateway wired to this interface, or null when none is.
    SimGateway* gateway() { return gateway_.get(); }
    const SimGateway* gateway() const { return gateway_.get(); }
    void attachGateway(const GatewayState& state);
    void detachGateway() { gateway_.reset(); }

    SimFaults& faults() { return faults_; }
    // Takes the gateway's state after every write on the bus, before its answer is queued, and
    // after every radio event, to keep it where it outlasts the program. A keeper that gives false
    // could not keep it: the write is not acknowledged (what the gateway holds stays as it is).
    using Keeper = std::function<bool(const GatewayState&)>;
    void setKeeper(Keeper keeper) { keeper_ = std::move(keeper); }
    // Hands the state to the keeper; true without a keeper or a gateway.
    bool keep();
    const std::vector<ReportLogEntry>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // Keeps at least the newest `entries` entries and at most twice as many; 0 keeps every entry
    // (as tests want). The running programs bound it, since every read adds thousands.
    void setLogLimit(std::size_t entries) { logLimit_ = entries; }
    std::size_t reportsSent() const { return reportsSent_; }
    std::size_t reportsReceived() const { return reportsReceived_; }
    void setReportLatencyMs(int milliseconds) { latencyMs_ = milliseconds; }
    int reportLatencyMs() const { return latencyMs_; }
    // Off: reports pass without the interface's latency (read time-outs still take their time).
    void setLatencyOn(bool on) { latencyOn_ = on; }
    bool isLatencyOn() const { return latencyOn_; }

    void setReadTimeout(unsigned milliseconds) { readTimeoutMs_ = milliseconds; }
    void setWriteTimeout(unsigned milliseconds) { writeTimeoutMs_ = milliseconds; }
    // The interface is unplugged: its queued answers and an open bus transaction are gone.
    void losePower();
    // An answer report is waiting to be read.
    bool hasAnswer() const { return !answers_.empty(); }
    std::size_t writeReport(const std::uint8_t* buffer, std::size_t length);
    std::size_t readReport(std::uint8_t* buffer, std::size_t length);

private:
    void carryOut(const std::vector<std::uint8_t>& report);
    void i2cWrite(const std::vector<std::uint8_t>& report);
    void i2cRead(const std::vector<std::uint8_t>& report);
    // Starts a transaction with the device at the address; null when nothing acknowledges.
    I2cDevice* startTransaction(std::uint8_t address, bool read);
    void endTransaction();
    void queueAnswer(std::vector<std::uint8_t> answer);
    // A data byte as it arrives at the other end of the bus: inverted by an invertedByte fault.
    std::uint8_t onTheBus(std::uint8_t byte);

    std::uint16_t productId_;
    std::string serialNumber_;
    Clock& clock_;
    std::unique_ptr<SimGateway> gateway_;
    SimFaults faults_;
    Keeper keeper_;
    void addToLog(ReportLogEntry entry);

    std::vector<ReportLogEntry> log_;
    std::size_t logLimit_ = 0;
    std::deque<std::vector<std::uint8_t>> answers_;
    std::uint64_t powerLosses_ = 0;  // a report that spans one fails
    I2cDevice* openTransaction_ = nullptr;
    bool i2cEnabled_ = false;
    int latencyMs_ = 0;  // the product's, set with it
    bool latencyOn_ = true;
    unsigned readTimeoutMs_ = 0;
    unsigned writeTimeoutMs_ = 0;
    std::size_t reportsSent_ = 0;
    std::size_t reportsReceived_ = 0;
};
