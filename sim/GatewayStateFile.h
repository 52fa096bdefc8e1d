#pragma once

#include <string>

#include "sim/GatewayState.h"

// Reads and writes the simulator's human-readable state file (format in docs/simulated-gateway.md).
class GatewayStateFile {
public:
    struct LoadResult {
        bool ok = false;
        std::string error;  // names the file, the line and what is wrong with it
    };

    // Parses the text of a state file.
    static LoadResult parse(const std::string& text, const std::string& fileName, SimulatorState& state);
    static std::string format(const SimulatorState& state);

    // Loads the file; a missing file is an error too (callers check existence first).
    static LoadResult load(const std::string& path, SimulatorState& state);
    // Writes atomically: a temporary file beside the target, flushed, then renamed over it.
    // Gives an empty text on success, else what went wrong.
    static std::string save(const std::string& path, const SimulatorState& state);
};
