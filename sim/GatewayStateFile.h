#pragma once

#include <cstddef>
#include <string>

#include "sim/GatewayState.h"

// Reads and writes the simulator's human-readable state file (format in docs/simulated-gateway.md).
class GatewayStateFile {
public:
    struct LoadResult {
        bool ok = false;
        std::string error;  // names the file, the line and what is wrong with it
    };

    // The longest line a file may have (bytes before the line end) and the largest file. A real
    // file has lines of about 110 bytes and about 30 KiB in all; anything near these limits is
    // damage, and the limits keep a damaged file from being read into memory whole.
    static constexpr std::size_t MaxLineLength = 4096;
    static constexpr std::size_t MaxFileSize = 1024 * 1024;

    // Parses the text of a state file.
    static LoadResult parse(const std::string& text, const std::string& fileName, SimulatorState& state);
    static std::string format(const SimulatorState& state);

    // A write log holds what was written to the gateway since its state file was saved: the
    // header line, then one line for each item written (a whole EEPROM row, a channel, the
    // bridge block) in the state file's own form, appended in the order of the writes.
    static std::string writesHeader();
    // The lines of the items that differ from `before` to `after`, as they stand in `after`.
    static std::string formatWrites(const GatewayState& before, const GatewayState& after);
    // Applies a write log's lines on top of `state`, the later line of an item counting; a last
    // line without its line end was cut off while it was appended and is left out. A damaged
    // line is refused like one of a state file, and the state is left alone.
    static LoadResult parseWrites(const std::string& text, const std::string& fileName,
                                  SimulatorState& state);

    // Loads the file piece by piece; a missing file is an error too (callers check existence first).
    static LoadResult load(const std::string& path, SimulatorState& state);
    // Writes atomically: a temporary file beside the target, flushed, then renamed over it. A
    // symbolic link is written through to its target and stays a link; the target keeps its
    // permission bits. A target that is not a regular file (a device, a FIFO, a folder) is
    // refused untouched. Gives an empty text on success, else what went wrong.
    static std::string save(const std::string& path, const SimulatorState& state);

    // The file a path stands for: symbolic links in its last part followed to their end, which
    // need not exist yet. Gives false and an error text for a loop of links.
    static bool followLinks(const std::string& path, std::string& target, std::string& error);
};
