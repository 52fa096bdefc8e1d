#pragma once

#include <cstdint>
#include <vector>

#include "sim/ReportLogEntry.h"

// Where I2C transactions stand in a report log, counted from 1 as SimFaults counts them: each
// write report with the start flag and each read report begins one.
inline bool beginsTransaction(const ReportLogEntry& entry) {
    const auto& b = entry.bytes;
    return entry.direction == ReportLogEntry::Direction::ToInterface && b.size() >= 2 &&
           ((b[0] == 0x02 && (b[1] & 0x80) != 0) || b[0] == 0x03);
}

inline int transactionCount(const std::vector<ReportLogEntry>& log) {
    int count = 0;
    for (const ReportLogEntry& entry : log) {
        count += beginsTransaction(entry) ? 1 : 0;
    }
    return count;
}

// The positions of the transactions that write the value into a transceiver register: the one
// report 0x02, 0xC3, 0xC4, register, value.
inline std::vector<int> registerWritePositions(const std::vector<ReportLogEntry>& log, std::uint8_t reg,
                                               std::uint8_t value) {
    std::vector<int> positions;
    int position = 0;
    for (const ReportLogEntry& entry : log) {
        if (!beginsTransaction(entry)) {
            continue;
        }
        ++position;
        const auto& b = entry.bytes;
        if (b.size() >= 5 && b[0] == 0x02 && b[1] == 0xC3 && b[2] == 0xC4 && b[3] == reg && b[4] == value) {
            positions.push_back(position);
        }
    }
    return positions;
}
