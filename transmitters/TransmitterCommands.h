#pragma once

#include "gateway/GatewaySession.h"

// Teaching, finding, renaming and removing transmitters.
class TransmitterCommands {
public:
    explicit TransmitterCommands(GatewaySession& session)
        : s_(session),
          link_(session.link()),
          model_(session.model()),
          messages_(session.messages()),
          user_(session.user()) {}

    void addTransmitter();
    void searchTransmitter();
    void renameTransmitter();
    void removeTransmitter();

private:
    // Zeroes the channel's key bytes in the module (results not judged).
    void clearKeyBytes(int channelIndex);

    GatewaySession& s_;
    GatewayLink& link_;
    ConfigurationModel& model_;
    Messages& messages_;
    UserPort& user_;
};
