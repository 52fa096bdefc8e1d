#pragma once

#include <QString>
#include <array>

#include "model/ChannelRecord.h"

// The channel names block (EepromMap::ChannelNames): 32 lines "%d;%s;%s;%s;%s;%s\" (channel number,
// transmitter name, key names A..D), one per channel in channel order, then "\END".
QString buildChannelNamesText(const ChannelTable& table);

struct ChannelNamesLines {
    bool hasEnd = false;                            // false: the block holds no "\END"
    int lineCount = 0;                              // lines found before "\END", at most 32
    std::array<std::array<QString, 6>, 32> fields;  // fields 0..5 of each line slot
};

// Splits the text before the first "\END" at "\" (empty pieces skipped, at most 32 lines) and
// each line at ";" (at most six fields, missing ones empty).
ChannelNamesLines parseChannelNamesText(const QString& block);

// The block is as this program writes it: "\END", and before it at most 32 lines of exactly six
// fields. A misread separator or end mark never is; what is not is read again before it counts.
bool isWellFormedChannelNames(const QString& block);
