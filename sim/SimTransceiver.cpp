#include "sim/SimTransceiver.h"

namespace {
constexpr std::uint8_t LearnedOrReceived = 0xC0;
constexpr std::uint8_t KnownElsewhereOrUnknown = 0x80;
}  // namespace

bool SimTransceiver::start(bool read) {
    if (!read) {
        pointerSet_ = false;
    }
    return true;
}

bool SimTransceiver::writeByte(std::uint8_t byte) {
    if (!pointerSet_) {
        pointer_ = byte;
        pointerSet_ = true;
    } else {
        writeRegister(pointer_, byte);
    }
    return true;
}

std::uint8_t SimTransceiver::readByte() {
    return readRegister(pointer_);
}

int SimTransceiver::channelOf(std::uint32_t transmitterId) const {
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].learned && channels_[c].transmitterId == transmitterId) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

void SimTransceiver::writeRegister(std::uint8_t reg, std::uint8_t value) {
    switch (reg) {
        case 0:
            mode_ = value;
            status_ = 0;  // a new mode starts a new wait
            if (value == 6) {
                channels_[selected_] = TransceiverChannel{};
            }
            break;
        case 2:
            selected_ = value & 0x1F;
            break;
        case 4:
            channels_[selected_].customByte1 = value;
            break;
        case 5:
            channels_[selected_].customByte2 = value;
            break;
        default:
            break;  // read-only or unused registers ignore writes
    }
}

std::uint8_t SimTransceiver::readRegister(std::uint8_t reg) const {
    switch (reg) {
        case 0:
            return mode_;
        case 1:
            return status_;
        case 2:
            return foundChannel_;
        case 3:
            return foundKey_;
        case 4:
            return channels_[selected_].customByte1;
        case 5:
            return channels_[selected_].customByte2;
        case 0x20:
        case 0x21:
        case 0x22:
        case 0x23: {
            std::uint8_t bits = 0;
            const int first = (reg - 0x20) * 8;
            for (int k = 0; k < 8; ++k) {
                if (channels_[static_cast<std::size_t>(first + k)].learned) {
                    bits = static_cast<std::uint8_t>(bits | (1u << k));
                }
            }
            return bits;
        }
        default:
            return 0;
    }
}

void SimTransceiver::receiveKeyPress(std::uint32_t transmitterId, int key) {
    const int channel = channelOf(transmitterId);
    if (mode_ == 5) {
        if (channel >= 0) {
            status_ = KnownElsewhereOrUnknown;
            return;
        }
        TransceiverChannel& target = channels_[selected_];
        target.learned = true;
        target.transmitterId = transmitterId;
        status_ = LearnedOrReceived;
    } else if (mode_ == 3) {
        if (channel < 0) {
            status_ = KnownElsewhereOrUnknown;
            return;
        }
        foundChannel_ = static_cast<std::uint8_t>(channel);
        foundKey_ = static_cast<std::uint8_t>(key & 0x03);
        status_ = LearnedOrReceived;
    }
    // In every other mode the module passes the telegram on to the gateway and reports nothing.
}
