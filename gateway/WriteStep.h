#pragma once

#include <QByteArray>

// One verified write of a transfer: an EEPROM piece (at most 32 bytes inside one page), the two
// key bytes of a channel, or the bridge block.
struct WriteStep {
    enum class Kind { EepromPiece, KeyBytes, BridgeBlock };

    Kind kind = Kind::EepromPiece;
    int target = 0;    // the EEPROM address, or the channel index of the key bytes
    QByteArray bytes;  // the piece; the packed keys A/B and C/D; the 32 block bytes

    friend bool operator==(const WriteStep&, const WriteStep&) = default;
};
