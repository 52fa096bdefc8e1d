#pragma once

#include <QString>

// A row of the channel list: the channel's index 0..31, the number shown, the name, the mark.
struct ChannelRow {
    int index = 0;
    int channelNumber = 0;
    QString transmitterName;
    bool marked = false;
    friend bool operator==(const ChannelRow&, const ChannelRow&) = default;
};
