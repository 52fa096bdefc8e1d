#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "device/Transceiver.h"

// One radio channel as the main window holds it.
struct ChannelRecord {
    int channelNumber = -1;  // 1..32 used; 0 free after a read; -1 cleared
    QString transmitterName;
    std::array<QString, 4> keyNames;  // keys A..D
    PackedKeys packed;                // as last read from or written to the transceiver
    KeyCodes keyCodes{};              // function number * 2, + 1 on the second key of a two-key function
    std::array<std::uint8_t, 4> keyMarks{};  // 1: the key's function was changed in the functions window
    int channelMark = 0;                     // 1 when any key mark is set
    friend bool operator==(const ChannelRecord&, const ChannelRecord&) = default;
};

// Index 0..31 for channels 1..32.
using ChannelTable = std::array<ChannelRecord, 32>;
