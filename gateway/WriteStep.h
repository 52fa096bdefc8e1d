#pragma once

#include <QByteArray>
#include <cstdint>

// One verified write of a transfer: an EEPROM piece (at most 32 bytes inside one page), the two
// key bytes of a channel, the bridge block, or the erase of every learned channel (the factory
// reset's first step).
struct WriteStep {
    enum class Kind { EepromPiece, KeyBytes, BridgeBlock, EraseChannels };

    Kind kind = Kind::EepromPiece;
    int target = 0;    // the EEPROM address, or the channel index of the key bytes
    QByteArray bytes;  // the piece; the packed keys A/B and C/D; the 32 block bytes; the occupancy
                       // bits an erase leaves (none), as occupancyBytes() gives them

    friend bool operator==(const WriteStep&, const WriteStep&) = default;
};

// The occupied channels as four bytes, channel 1 in bit 0 of the last: the bytes of an erase step.
inline QByteArray occupancyBytes(std::uint32_t occupied) {
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((occupied >> shift) & 0xFF));
    }
    return bytes;
}

inline std::uint32_t occupancyOf(const QByteArray& bytes) {
    std::uint32_t occupied = 0;
    for (char byte : bytes) {
        occupied = (occupied << 8) | static_cast<std::uint8_t>(byte);
    }
    return occupied;
}
