#pragma once

#include <array>
#include <cstdint>

#include "sim/GatewayState.h"
#include "sim/I2cDevice.h"

// The PXM31 radio transceiver module: mode, status, channel and custom-byte registers, the
// occupancy bitmap, and the radio side that learns transmitters and reports key presses.
class SimTransceiver : public I2cDevice {
public:
    explicit SimTransceiver(std::array<TransceiverChannel, Transceiver::ChannelCount>& channels)
        : channels_(channels) {}

    bool start(bool read) override;
    bool writeByte(std::uint8_t byte) override;
    std::uint8_t readByte() override;
    void stop() override {}

    // A key (0 = A .. 3 = D) of a hand transmitter was pressed within radio range.
    void receiveKeyPress(std::uint32_t transmitterId, int key);

    std::uint8_t mode() const { return mode_; }
    std::uint8_t status() const { return status_; }
    std::uint8_t selectedChannel() const { return selected_; }
    // Channel index 0..31 holding the transmitter, or -1.
    int channelOf(std::uint32_t transmitterId) const;

private:
    void writeRegister(std::uint8_t reg, std::uint8_t value);
    std::uint8_t readRegister(std::uint8_t reg) const;

    std::array<TransceiverChannel, Transceiver::ChannelCount>& channels_;
    std::uint8_t mode_ = Transceiver::Resting;
    std::uint8_t status_ = 0;
    std::uint8_t selected_ = 0;
    std::uint8_t foundChannel_ = 0;
    std::uint8_t foundKey_ = 0;
    std::uint8_t pointer_ = 0;
    bool pointerSet_ = false;
};
