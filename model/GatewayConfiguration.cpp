/*
 * Finds and compares the learned channels in a configuration's vector.
 */
#include "model/GatewayConfiguration.h"

#include <algorithm>

// Null when that channel is not learned; the pointer lasts until channels changes.
const ConfiguredChannel* GatewayConfiguration::channel(int channelNumber) const {
    for (const ConfiguredChannel& c : channels) {
        if (c.channelNumber == channelNumber) {
            return &c;
        }
    }
    return nullptr;
}

// Lengths and order count too: {1, 3} differs from {1}.
bool GatewayConfiguration::sameTransmitters(const GatewayConfiguration& other) const {
    return std::equal(channels.begin(), channels.end(), other.channels.begin(), other.channels.end(),
                      [](const ConfiguredChannel& a, const ConfiguredChannel& b) {
                          return a.channelNumber == b.channelNumber;
                      });
}
