#pragma once

#include "gateway/SessionParts.h"

// Teaching, finding, renaming and removing transmitters.
class TransmitterCommands : private SessionParts {
public:
    explicit TransmitterCommands(GatewaySession& session) : SessionParts(session) {}

    void addTransmitter();
    void searchTransmitter();
    void renameTransmitter();
    void removeTransmitter();

private:
    // Zeroes the channel's key bytes in the module (results not judged).
    void clearKeyBytes(int channelIndex);
};
