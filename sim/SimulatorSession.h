#pragma once

#include <string>

#include "device/SystemFile.h"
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

    // Locks the state file for the session's lifetime, then loads it, or creates it for a
    // factory-new gateway (with its folders). Gives an empty text on success, else what is wrong;
    // after a failure nothing is attached, locked or saved.
    std::string open(const std::string& path);
    // Writes the current state back atomically; empty text on success.
    std::string save();
    // Saves after a command. Gives the error only when the save before succeeded, so a failure
    // that lasts (a full disk) is reported once, and again only after a save worked in between.
    std::string saveAfterCommand();

    SimulatedIowKit& kit() { return kit_; }
    const std::string& path() const { return path_; }

private:
    void unlock();

    SimulatedIowKit kit_;
    std::string path_;
    std::string target_;  // the file path_ stands for once symbolic links are followed
    SystemFile lock_;     // open for the session: it holds the lock
    bool loaded_ = false;
    bool lastSaveFailed_ = false;
};

// The default state file: $XDG_DATA_HOME (or ~/.local/share)/tk570-konfigurator/simulated-gateway.txt
std::string defaultSimulatorStatePath();
