#pragma once

#include <cstddef>
#include <string>

#include "device/SystemFile.h"
#include "sim/GatewayState.h"

// The write log beside a simulated gateway's state file: every change the gateway keeps reaches
// it, synced to the disk, before the write that made it is acknowledged, so a program killed at
// any moment leaves the gateway as a power cut leaves a real one. Saving the state file takes
// the log in; it then starts afresh. Format in docs/simulated-gateway.md.
class GatewayWriteLog {
public:
    static std::string pathFor(const std::string& stateFile) { return stateFile + ".writes"; }

    // Applies the log at path, when there is one, on top of the state; empty text on success,
    // else what is wrong with it (the state is then left alone).
    static std::string fold(const std::string& path, SimulatorState& state);

    // Replaces the log at path with an empty one for a gateway that holds `kept`, as its state
    // file does; empty text on success.
    std::string start(const std::string& path, const GatewayState& kept);
    // Appends and syncs the items that changed since the last call; true when nothing changed or
    // the change reached the disk. After a failure nothing more is appended until start().
    bool keep(const GatewayState& now);
    // What the log holds, in bytes.
    std::size_t size() const { return size_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    SystemFile file_;
    GatewayState kept_;
    std::size_t size_ = 0;
    std::string error_;
};
