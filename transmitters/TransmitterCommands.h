#pragma once

#include "gateway/GatewaySession.h"

// Teaching, finding, renaming and removing transmitters.
class TransmitterCommands {
public:
    explicit TransmitterCommands(GatewaySession& session) : s_(session) {}

    void addTransmitter();
    void searchTransmitter();
    void renameTransmitter();
    void removeTransmitter();

private:
    // Zeroes the channel's key bytes in the module (results not judged).
    void clearKeyBytes(int channelIndex);

    GatewaySession& s_;
};
