/*
 * Derives from the working tables and their saved counterparts what a configuration contains, what
 * has changed and which rows the list shows. Nothing is cached: each call compares or copies the
 * tables as they are at that moment.
 */
#include "model/ConfigurationModel.h"

#include "model/ChannelTable.h"

ConfigurationModel::ConfigurationModel() {
    resetChannelTable(channels);
    resetChannelTable(savedChannels);
    clearFunctionList(functions);
    clearFunctionList(savedFunctions);
}

GatewayConfiguration ConfigurationModel::configuration(bool saved) const {
    GatewayConfiguration configuration;
    // Only names and codes come from the chosen table. Whether a channel is learned is asked of
    // the working table in both cases, because saveSnapshot does not copy channel numbers.
    const ChannelTable& table = saved ? savedChannels : channels;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A learned channel carries its own number after a read.
        if (channels[i].channelNumber == static_cast<int>(i) + 1) {
            const ChannelRecord& record = table[i];
            configuration.channels.push_back(
                {static_cast<int>(i) + 1, record.transmitterName, record.keyNames, record.keyCodes});
        }
    }
    configuration.functions = saved ? savedFunctionTable : functionTable;
    return configuration;
}

int ConfigurationModel::unsavedChanges() const {
    return countUnsavedChanges(channels, savedChannels) + (functionTable != savedFunctionTable ? 1 : 0);
}

// An index outside the table, such as -1, counts as unchanged. The fields compared must stay those
// of countUnsavedChanges.
bool ConfigurationModel::hasUnsavedChanges(int channelIndex) const {
    if (channelIndex < 0 || channelIndex >= static_cast<int>(channels.size())) {
        return false;
    }
    const ChannelRecord& now = channels[static_cast<std::size_t>(channelIndex)];
    const ChannelRecord& then = savedChannels[static_cast<std::size_t>(channelIndex)];
    return now.transmitterName != then.transmitterName || now.keyNames != then.keyNames ||
           now.keyCodes != then.keyCodes;
}

std::vector<ChannelRow> ConfigurationModel::rows() const {
    std::vector<ChannelRow> rows;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (listed[i]) {
            const ChannelRecord& record = channels[i];
            // The index leads from a row back to its channel: with only channels 3 and 7 listed,
            // the second row carries index 6.
            rows.push_back(
                {static_cast<int>(i), record.channelNumber, record.transmitterName, record.channelMark == 1});
        }
    }
    return rows;
}
