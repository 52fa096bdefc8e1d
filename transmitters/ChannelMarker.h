#pragma once

#include <array>
#include <vector>

#include "device/Transceiver.h"
#include "gateway/SessionParts.h"

// Key bytes that tell one channel from every other learned one. The channel select has no
// read-back, and one inverted byte selects another channel: a command that learns or erases
// reads the selected channel's key bytes first and goes on only when they are this channel's
// mark, its own bytes when no other learned channel holds them, else a marker pair written there.
class ChannelMarker : private SessionParts {
public:
    ChannelMarker(GatewaySession& session, int channelIndex)
        : SessionParts(session), channel_(channelIndex) {}

    // Collects the key bytes of every learned channel but this one: what the session's image
    // knows, the rest read.
    DeviceResult readOthers(const std::array<int, Transceiver::ChannelCount>& occupied);
    bool heldElsewhere(PackedKeys packed) const;
    // A pair no other learned channel holds; its second byte is the channel's own, so that a
    // marker left in another channel never confirms a select of this one.
    PackedKeys newMarker() const;

private:
    static constexpr PackedKeys MarkerBase{0xA5, 0x3C};

    int channel_;
    std::vector<PackedKeys> others_;
};
