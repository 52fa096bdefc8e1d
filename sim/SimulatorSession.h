#pragma once

#include <string>

#include "sim/SimulatedIowKit.h"

// The simulated gateway the program runs on: one interface with a gateway behind it, kept in a
// state file. A missing file gives a factory-new gateway; a damaged one is reported and never
// written over.
class SimulatorSession {
public:
    explicit SimulatorSession(Clock& clock) : kit_(clock) {}

    // Loads the state file, or creates it for a factory-new gateway (with its folders). Gives an
    // empty text on success, else what is wrong; after a failure nothing is attached or saved.
    std::string open(const std::string& path);
    // Writes the current state back atomically; empty text on success.
    std::string save();

    SimulatedIowKit& kit() { return kit_; }
    const std::string& path() const { return path_; }

private:
    SimulatedIowKit kit_;
    std::string path_;
    bool loaded_ = false;
};

// The default state file: $XDG_DATA_HOME (or ~/.local/share)/tk570-konfigurator/simulated-gateway.txt
std::string DefaultSimulatorStatePath();
