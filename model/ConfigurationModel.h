#pragma once

#include <vector>

#include "model/ChannelRecord.h"
#include "model/ChannelRow.h"
#include "model/FunctionList.h"
#include "model/GatewayConfiguration.h"

// The configuration as the window shows it: the channels and functions with their unsaved
// changes, the same as last read or written, the channel list's rows and the selection. A copy
// is what a failed read puts back.
struct ConfigurationModel {
    ConfigurationModel();

    ChannelTable channels;
    ChannelTable savedChannels;
    FunctionList functions;
    FunctionList savedFunctions;
    // The function table as stored on the gateway (names, "-1" for a function not assigned, and
    // code bytes): as it stands and as last read or written.
    DaliFunctionTable functionTable{};
    DaliFunctionTable savedFunctionTable{};
    // The channels the transceiver held at the last look, which the list shows.
    std::array<bool, 32> listed{};
    int selectedRow = -1;
    int currentChannel = 0;

    // The learned channels and the function table, as they stand or as last read or written.
    GatewayConfiguration configuration(bool saved) const;
    // The list's rows: each listed channel with its number, name and mark, in channel order.
    std::vector<ChannelRow> rows() const;
    // The unsaved changes: those of the channel table, and one for a changed function table.
    int unsavedChanges() const;
    // Whether the channel (index 0..31) differs from what was last read or written.
    bool hasUnsavedChanges(int channelIndex) const;
};
