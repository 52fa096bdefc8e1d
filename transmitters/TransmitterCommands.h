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
    // Whether the list read after a learn shows the chosen channel and one row more than before.
    bool listShowsLearned(int channelIndex, int occupiedBefore) const;
};
