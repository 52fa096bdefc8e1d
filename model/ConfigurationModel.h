#pragma once

#include <vector>

#include "model/ChannelRecord.h"
#include "model/ChannelRow.h"
#include "model/FunctionList.h"

// The configuration as the window shows it: the channels and functions with their unsaved
// changes, the same as last read or written, the channel list's rows and the selection. A copy
// is what a failed read puts back.
struct ConfigurationModel {
    ConfigurationModel();

    ChannelTable channels;
    ChannelTable savedChannels;
    FunctionList functions;
    FunctionList savedFunctions;
    std::vector<ChannelRow> listRows;  // the channel list as last shown
    int selectedRow = -1;
    int currentChannel = 0;
};
