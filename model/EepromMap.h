#pragma once

// Where the gateway's EEPROM keeps what: the channel names block from 0x0000, an area nothing
// uses, and the function names block from 0x1C00. Writes go in 32-byte pieces that never cross
// a page; reads start on a 256-byte page.
namespace EepromMap {

constexpr int Size = 0x2000;
constexpr int PieceSize = 32;
constexpr int ChannelNamesAddress = 0x0000;
constexpr int ChannelNamesSize = 0x1800;
constexpr int UnusedAddress = 0x1800;
constexpr int FunctionNamesAddress = 0x1C00;
constexpr int FunctionNamesSize = 0x0400;

// The names block a text written from the address belongs to, as [start, end): the channel
// names block below the function names block's address, the function names block from it. A
// piece that reaches past the end of its block overruns the block.
struct Block {
    int start = 0;
    int end = 0;
};
constexpr Block blockFor(int address) {
    if (address < FunctionNamesAddress) {
        return {ChannelNamesAddress, ChannelNamesAddress + ChannelNamesSize};
    }
    return {FunctionNamesAddress, FunctionNamesAddress + FunctionNamesSize};
}

}  // namespace EepromMap
