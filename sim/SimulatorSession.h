#pragma once

#include <string>

#include "device/SystemFile.h"
#include "sim/GatewayWriteLog.h"
#include "sim/SimulatedIowKit.h"

// The simulated gateway the program runs on: one interface with a gateway behind it, kept in a
// state file. A missing file gives a factory-new gateway; a damaged one is reported and never
// written over. The file belongs to one session at a time: a second program on it is refused.
class SimulatorSession {
public:
    // The report log entries kept at least (a full read makes about 2,000).
    static constexpr std::size_t LogLimit = 10000;

    explicit SimulatorSession(Clock& clock) : kit_(clock) {}
    ~SimulatorSession();
    SimulatorSession(const SimulatorSession&) = delete;
    SimulatorSession& operator=(const SimulatorSession&) = delete;

    // A write log grown this large is taken into the state file at once.
    static constexpr std::size_t WriteLogFoldSize = 256 * 1024;

    // Locks the state file for the session's lifetime, then loads it, or creates it for a
    // factory-new gateway (with its folders), and takes in the writes its write log holds. From
    // then on every write the gateway keeps reaches the write log before it is acknowledged.
    // Gives an empty text on success, else what is wrong; after a failure nothing is attached,
    // locked or saved.
    std::string open(const std::string& path);
    // Writes the current state back atomically and starts the write log afresh; empty text on
    // success. A write the log could not keep since the last save is reported here.
    std::string save();
    // Saves after a command. Gives the error only when the save before succeeded, so a failure
    // that lasts (a full disk) is reported once, and again only after a save worked in between.
    std::string saveAfterCommand();

    SimulatedIowKit& kit() { return kit_; }
    const std::string& path() const { return path_; }

private:
    void unlock();
    bool keep(const GatewayState& gateway);
    void startWriteLog(const GatewayState& gateway);

    SimulatedIowKit kit_;
    std::string path_;
    std::string target_;  // the file path_ stands for once symbolic links are followed
    SystemFile lock_;     // open for the session: it holds the lock
    GatewayWriteLog writeLog_;
    std::string keepError_;  // the first write the log could not keep since the last save
    bool loaded_ = false;
    bool lastSaveFailed_ = false;
};

// The default state file: $XDG_DATA_HOME (or ~/.local/share)/tk570-konfigurator/simulated-gateway.txt
std::string defaultSimulatorStatePath();
