#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/DaliBridge.h"
#include "device/EepromMap.h"
#include "device/Transceiver.h"

// One channel of the transceiver module: the radio identity of the learned transmitter, if any,
// and the two custom bytes that carry the key codes.
struct TransceiverChannel {
    bool learned = false;
    std::uint32_t transmitterId = 0;
    std::uint8_t customByte1 = 0;
    std::uint8_t customByte2 = 0;
    friend bool operator==(const TransceiverChannel&, const TransceiverChannel&) = default;
};

// Everything a gateway keeps across power cycles. Factory-new: EEPROM all 0xFF, no transmitter
// learned, a zero bridge block.
struct GatewayState {
    std::array<std::uint8_t, EepromMap::Size> eeprom;
    std::array<TransceiverChannel, Transceiver::ChannelCount> channels{};
    BridgeBlock bridgeBlock{};

    GatewayState() { eeprom.fill(0xFF); }
    friend bool operator==(const GatewayState&, const GatewayState&) = default;
};

// A virtual hand transmitter of the radio system, with its four keys A..D.
struct SimTransmitter {
    std::uint32_t id = 0;
    std::string label;
    friend bool operator==(const SimTransmitter&, const SimTransmitter&) = default;
};

// What the simulator's state file holds: the interface's identity, the gateway behind it and
// the hand transmitters at hand.
struct SimulatorState {
    std::uint16_t productId = Wire::IoWarrior24;
    std::string serialNumber = "00001A2B";
    GatewayState gateway;
    std::vector<SimTransmitter> transmitters;
    friend bool operator==(const SimulatorState&, const SimulatorState&) = default;
};
