/*
 * Answers for the radio module on two sides that meet in its registers. From the bus, the first
 * byte after a write start sets the register pointer, and later bytes and reads go to that
 * register. From the radio, a key press is handled by the mode last written, and its outcome waits
 * in the status, channel and key registers until the bus reads it. The channel table is a
 * reference to an array held outside, so learning and erasing change the gateway's state directly.
 */
#include "sim/SimTransceiver.h"

namespace {
// Works as a mask only while the channel count is a power of two: 32 channels give 0x1F, so a
// written 33 selects channel 1.
constexpr std::uint8_t ChannelIndexMask = Transceiver::ChannelCount - 1;
constexpr std::uint8_t KeyNumberMask = 0x03;
}  // namespace

// A read start leaves the pointer alone, so writing a register number and then starting a read
// fetches that register.
bool SimTransceiver::start(bool read) {
    if (!read) {
        pointerSet_ = false;
    }
    return true;
}

// The pointer does not advance: a second data byte goes to the same register again.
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
        case Transceiver::ModeRegister:
            mode_ = value;
            status_ = 0;  // a new mode starts a new wait
            // Erasing takes effect at once on the selected channel, custom bytes included, so the
            // channel has to be written before the mode.
            if (value == Transceiver::Erase) {
                channels_[selected_] = TransceiverChannel{};
            }
            break;
        case Transceiver::ChannelRegister:
            selected_ = value & ChannelIndexMask;
            break;
        case Transceiver::CustomByte1Register:
            channels_[selected_].customByte1 = value;
            break;
        case Transceiver::CustomByte2Register:
            channels_[selected_].customByte2 = value;
            break;
        default:
            break;  // read-only or unused registers ignore writes
    }
}

std::uint8_t SimTransceiver::readRegister(std::uint8_t reg) const {
    constexpr int Occupancy = Transceiver::OccupancyRegister;
    if (reg >= Occupancy && reg < Occupancy + Transceiver::OccupancyRegisters) {
        std::uint8_t bits = 0;
        const int first = (reg - Occupancy) * Transceiver::ChannelsPerRegister;
        for (int k = 0; k < Transceiver::ChannelsPerRegister; ++k) {
            if (channels_[static_cast<std::size_t>(first + k)].learned) {
                bits = static_cast<std::uint8_t>(bits | (1u << k));
            }
        }
        return bits;
    }
    switch (reg) {
        case Transceiver::ModeRegister:
            return mode_;
        case Transceiver::StatusRegister:
            return status_;
        // Reads back the channel of the last recognised key press, not the selection written to
        // this same register.
        case Transceiver::ChannelRegister:
            return foundChannel_;
        case Transceiver::KeyNumberRegister:
            return foundKey_;
        case Transceiver::CustomByte1Register:
            return channels_[selected_].customByte1;
        case Transceiver::CustomByte2Register:
            return channels_[selected_].customByte2;
        default:
            return 0;
    }
}

void SimTransceiver::receiveKeyPress(std::uint32_t transmitterId, int key) {
    const int channel = channelOf(transmitterId);
    if (mode_ == Transceiver::Learn) {
        if (channel >= 0) {
            status_ = Transceiver::KnownElsewhereOrUnknown;
            return;
        }
        // The mode and the custom bytes stay as they were; only the transmitter is entered.
        TransceiverChannel& target = channels_[selected_];
        target.learned = true;
        target.transmitterId = transmitterId;
        status_ = Transceiver::LearnedOrReceived;
    } else if (mode_ == Transceiver::Receive) {
        if (channel < 0) {
            // The found channel and key keep their earlier values here, so they count only after
            // the status has been checked.
            status_ = Transceiver::KnownElsewhereOrUnknown;
            return;
        }
        foundChannel_ = static_cast<std::uint8_t>(channel);
        foundKey_ = static_cast<std::uint8_t>(key & KeyNumberMask);
        status_ = Transceiver::LearnedOrReceived;
    }
    // In every other mode the module passes the telegram on to the gateway and reports nothing.
}
