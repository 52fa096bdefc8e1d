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
    // Zeroes a newly learned channel's key bytes in the module and reads them back (the bus has
    // no checksum), written again when they do not read back as zero. A clearing that still fails
    // is logged and told: the channel stays learned, its key functions perhaps an earlier
    // transmitter's until the next transfer writes them.
    void clearLearnedKeyBytes(int channelIndex);
    // Erases the channel once its select is confirmed (see ChannelMarker): one inverted select
    // byte must never erase another transmitter. A marker written and then not erased is taken
    // back.
    DeviceResult eraseConfirmed(int channel);
    // Success when the occupancy, read until two reads agree, shows the channel free.
    DeviceResult checkErased(int channel);
    // Whether the list read after a learn shows the chosen channel and one row more than before.
    bool listShowsLearned(int channelIndex, int occupiedBefore) const;
};
