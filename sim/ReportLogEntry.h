#pragma once

#include <cstdint>
#include <vector>

// One report as it crossed the USB, with the virtual time it did.
struct ReportLogEntry {
    enum class Direction { ToInterface, FromInterface, ReadTimeout };
    std::int64_t timeMs = 0;
    Direction direction = Direction::ToInterface;
    std::vector<std::uint8_t> bytes;  // as transferred (short when the transfer was short)
};
