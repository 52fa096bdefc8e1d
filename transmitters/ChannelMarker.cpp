/*
 * Picks a pair of key bytes for one channel that no other occupied channel holds. readOthers()
 * must succeed first, as it gathers the pairs that heldElsewhere() and newMarker() compare
 * against.
 */
#include "transmitters/ChannelMarker.h"

#include <algorithm>

#include "gateway/VerifiedWrite.h"

DeviceResult ChannelMarker::readOthers(const std::array<int, Transceiver::ChannelCount>& occupied) {
    others_.clear();
    for (int index = 0; index < Transceiver::ChannelCount; ++index) {
        if (occupied[static_cast<std::size_t>(index)] == 0 || index == channel_) {
            continue;
        }
        // Bytes the image already holds spare a read from the transceiver.
        if (const std::optional<QByteArray> known = s_.image().held(VerifiedWrite::keyBytesStep(index, {}))) {
            others_.push_back(
                {static_cast<std::uint8_t>(known->at(0)), static_cast<std::uint8_t>(known->at(1))});
            continue;
        }
        const Transceiver::KeyBytesRead read = link_.transceiver().readKeyBytes(index);
        // A failed read leaves others_ incomplete, so no marker may be chosen from it.
        if (read.failedStep != Transceiver::KeyReadStep::None) {
            return read.result;
        }
        others_.push_back(read.packed);
    }
    return I2cResult::Success;
}

bool ChannelMarker::heldElsewhere(PackedKeys packed) const {
    return std::find(others_.begin(), others_.end(), packed) != others_.end();
}

// The channel number goes into the second byte, so two channels' markers differ even with equal
// first bytes. The first byte counts up from MarkerBase.ab: if that and the next are taken, the
// result has ab + 2.
PackedKeys ChannelMarker::newMarker() const {
    // 32 first bytes are enough to miss the pairs of 31 other channels.
    const auto second = static_cast<std::uint8_t>(MarkerBase.cd ^ channel_);
    for (int tried = 0;; ++tried) {
        const PackedKeys marker{static_cast<std::uint8_t>(MarkerBase.ab + tried), second};
        if (!heldElsewhere(marker)) {
            return marker;
        }
    }
}
