#pragma once

#include <cstdint>

// Where the gateway's EEPROM keeps what, named once: the channel names block from 0x0000, an
// area nothing uses, and the function names block from 0x1C00. Writes go in 32-byte pieces that
// never cross a page; reads start on a 256-byte page and ask for at most 255 bytes at once.
namespace EepromMap {

constexpr int Size = 0x2000;
constexpr int PageSize = 32;  // a write wraps inside its page
constexpr int PieceSize = 32;
constexpr int ReadPageSize = 0x100;
constexpr int MaxReadBlock = 255;

// A names block as [start, end).
struct Block {
    int start = 0;
    int end = 0;
    constexpr int size() const { return end - start; }
    // The page a range read of the block starts from.
    constexpr std::uint8_t startPage() const { return static_cast<std::uint8_t>(start / ReadPageSize); }
};

constexpr Block ChannelNames{0x0000, 0x1800};
constexpr Block Unused{0x1800, 0x1C00};
constexpr Block FunctionNames{0x1C00, Size};
constexpr Block Whole{0x0000, Size};

// The names block a text written from the address belongs to: the channel names block below the
// function names block, the function names block from it. A piece that reaches past the end of
// its block overruns the block.
constexpr Block blockFor(int address) {
    return address < FunctionNames.start ? ChannelNames : FunctionNames;
}

// The address's bytes as the EEPROM takes them, high byte first.
constexpr std::uint8_t highByte(int address) {
    return static_cast<std::uint8_t>((address >> 8) & 0xFF);
}
constexpr std::uint8_t lowByte(int address) {
    return static_cast<std::uint8_t>(address & 0xFF);
}
constexpr int addressOf(std::uint8_t high, std::uint8_t low) {
    return (high << 8) | low;
}
constexpr int pageStart(std::uint8_t page) {
    return page * ReadPageSize;
}

}  // namespace EepromMap
