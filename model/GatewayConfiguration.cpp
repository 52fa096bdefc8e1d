#include "model/GatewayConfiguration.h"

const ConfiguredChannel* GatewayConfiguration::channel(int channelNumber) const {
    for (const ConfiguredChannel& c : channels) {
        if (c.channelNumber == channelNumber) {
            return &c;
        }
    }
    return nullptr;
}
