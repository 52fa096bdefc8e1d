/*
 * Mirrors the gateway's contents so that a transfer can leave out what is there already. Reads and
 * confirmed writes enter bytes, failed or unclear writes take them out again, and changedSteps()
 * filters a list of steps through holds(). Knowledge is kept apart from the values: one bit per
 * EEPROM byte, an optional per channel and one for the bridge block. Whatever is unknown counts as
 * different and is written.
 */
#include "gateway/GatewayImage.h"

void GatewayImage::clear() {
    // The old EEPROM bytes may stay in the array, since no byte is read from it while its bit is
    // off.
    known_.reset();
    forgetKeyBytes();
    bridge_.reset();
}

void GatewayImage::takeEeprom(int address, const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A byte string that starts at the last address goes on at address 0. The address must not
        // be negative: the remainder would keep the sign and index outside the array.
        const int at = (address + static_cast<int>(i)) % EepromSize;  // reads wrap at the end
        eeprom_[at] = bytes[i];
        known_.set(static_cast<std::size_t>(at));
    }
}

void GatewayImage::takeKeyBytes(int channelIndex, const QByteArray& packed) {
    // An index outside 0 to 31 is ignored, so the array access below stays in range.
    if (channelIndex >= 0 && channelIndex < Channels) {
        keys_[static_cast<std::size_t>(channelIndex)] = packed;
    }
}

void GatewayImage::takeBridgeBlock(const QByteArray& block) {
    bridge_ = block;
}

void GatewayImage::forgetKeyBytes() {
    keys_.fill(std::nullopt);
}

void GatewayImage::take(const WriteStep& step) {
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece:
            takeEeprom(step.target, step.bytes);
            break;
        case WriteStep::Kind::KeyBytes:
            takeKeyBytes(step.target, step.bytes);
            break;
        case WriteStep::Kind::BridgeBlock:
            takeBridgeBlock(step.bytes);
            break;
        case WriteStep::Kind::EraseChannels:
            forgetKeyBytes();  // the erased channels' key bytes were not read
            break;
    }
}

// The counterpart of take(): it marks the same targets as unknown. For the EEPROM the length of
// the step's bytes decides how many addresses are forgotten, with the same wrap at the end.
void GatewayImage::forget(const WriteStep& step) {
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece:
            for (qsizetype i = 0; i < step.bytes.size(); ++i) {
                known_.reset(static_cast<std::size_t>((step.target + static_cast<int>(i)) % EepromSize));
            }
            break;
        case WriteStep::Kind::KeyBytes:
            if (step.target >= 0 && step.target < Channels) {
                keys_[static_cast<std::size_t>(step.target)].reset();
            }
            break;
        case WriteStep::Kind::BridgeBlock:
            bridge_.reset();
            break;
        case WriteStep::Kind::EraseChannels:
            forgetKeyBytes();
            break;
    }
}

bool GatewayImage::holds(const WriteStep& step) const {
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece:
            for (qsizetype i = 0; i < step.bytes.size(); ++i) {
                // No wrap here: a piece that runs past the end is never reported as held. A
                // negative target becomes a huge number in this cast and fails the same test. The
                // range is tested first because test() throws on a position outside the set.
                const auto at = static_cast<std::size_t>(step.target + i);
                if (at >= EepromSize || !known_.test(at) ||
                    eeprom_[static_cast<qsizetype>(at)] != step.bytes[i]) {
                    return false;
                }
            }
            // Every byte was known and equal. A piece without bytes also ends here, as there is
            // nothing to write.
            return true;
        case WriteStep::Kind::KeyBytes:
            return step.target >= 0 && step.target < Channels &&
                   keys_[static_cast<std::size_t>(step.target)] &&
                   *keys_[static_cast<std::size_t>(step.target)] == step.bytes;
        case WriteStep::Kind::BridgeBlock:
            return bridge_ && *bridge_ == step.bytes;
        case WriteStep::Kind::EraseChannels:
            return false;  // the occupancy is read afresh each time
    }
    return false;
}

// All or nothing: a single unknown byte gives no result, so a caller never gets a piece with gaps.
// Unlike holds(), the step's own bytes serve only for their count.
std::optional<QByteArray> GatewayImage::held(const WriteStep& step) const {
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece: {
            QByteArray bytes;
            for (qsizetype i = 0; i < step.bytes.size(); ++i) {
                const auto at = static_cast<std::size_t>(step.target + i);
                if (at >= EepromSize || !known_.test(at)) {
                    return std::nullopt;
                }
                bytes.append(eeprom_[static_cast<qsizetype>(at)]);
            }
            return bytes;
        }
        case WriteStep::Kind::KeyBytes:
            if (step.target >= 0 && step.target < Channels) {
                // May itself be empty, when the channel's key bytes are not known.
                return keys_[static_cast<std::size_t>(step.target)];
            }
            return std::nullopt;
        case WriteStep::Kind::BridgeBlock:
            return bridge_;
        case WriteStep::Kind::EraseChannels:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<char> GatewayImage::eepromByte(int address) const {
    // The range comes first, as test() throws outside it.
    if (address < 0 || address >= EepromSize || !known_.test(static_cast<std::size_t>(address))) {
        return std::nullopt;
    }
    return eeprom_[address];
}

std::vector<std::pair<int, QByteArray>> GatewayImage::knownKeyBytes() const {
    std::vector<std::pair<int, QByteArray>> known;
    for (int channel = 0; channel < Channels; ++channel) {
        if (const auto& bytes = keys_[static_cast<std::size_t>(channel)]) {
            known.emplace_back(channel, *bytes);
        }
    }
    return known;
}

// Each step is compared with the image as it stands now, not as earlier steps of the list would
// leave it, so a list should not write one target twice. Steps that erase channels are always
// kept, because holds() denies them.
std::vector<WriteStep> GatewayImage::changedSteps(const std::vector<WriteStep>& steps) const {
    std::vector<WriteStep> changed;
    for (const WriteStep& step : steps) {
        if (!holds(step)) {
            changed.push_back(step);
        }
    }
    return changed;
}
