// Where an EEPROM write goes when one of its two address bytes arrives inverted: the 8 KiB chip
// ignores the three address bits above its size and wraps a write inside its 32-byte page.

#include <gtest/gtest.h>

#include "gateway/StrayWrites.h"

namespace {

struct Case {
    int address;
    int length;
    std::vector<std::tuple<int, int, int>> runs;  // address, length, offset in the piece
};

TEST(StrayWrites, APieceWithAnInvertedAddressByteLandsWhereTheChipPutsIt) {
    const Case cases[] = {
        // High byte 0x00 becomes 0xFF, of which the chip keeps 0x1F; low byte 0x00 becomes 0xFF,
        // the last byte of page 0x00E0, and the rest wraps to the page's start.
        {0x0000, 32, {{0x1F00, 32, 0}, {0x00FF, 1, 0}, {0x00E0, 31, 1}}},
        // A piece at the end of its page: the low byte 0x3C becomes 0xC3, near a page's start,
        // and the copy stays whole.
        {0x013C, 4, {{0x1E3C, 4, 0}, {0x01C3, 4, 0}}},
        // The low byte 0x40 becomes 0xBF: one byte fits before the wrap to 0x1AA0.
        {0x1A40, 10, {{0x0540, 10, 0}, {0x1ABF, 1, 0}, {0x1AA0, 9, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::tuple<int, int, int>> runs;
        for (const StrayWrites::Run& run : StrayWrites::misdirectedRuns(c.address, c.length)) {
            runs.emplace_back(run.address, run.length, run.offset);
        }
        EXPECT_EQ(runs, c.runs) << std::hex << c.address;
    }
}

}  // namespace
