#include "model/ConfigurationModel.h"

#include "model/ChannelTable.h"

ConfigurationModel::ConfigurationModel() {
    resetChannelTable(channels);
    resetChannelTable(savedChannels);
    clearFunctionList(functions);
    clearFunctionList(savedFunctions);
}
