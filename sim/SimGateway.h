#pragma once

#include <cstdint>

#include "device/Clock.h"
#include "sim/GatewayState.h"
#include "sim/SimDaliBridge.h"
#include "sim/SimEeprom.h"
#include "sim/SimTransceiver.h"

// A TK570 gateway: its I2C bus with the DALI bridge, the EEPROM and the PXM31 transceiver
// module at their addresses of device/WireProtocol.h, all working on one GatewayState.
class SimGateway {
public:
    SimGateway(const GatewayState& initial, const Clock& clock);
    SimGateway(const SimGateway&) = delete;
    SimGateway& operator=(const SimGateway&) = delete;

    // The device that answers to an address (write or read form), or null.
    I2cDevice* deviceAt(std::uint8_t address);

    GatewayState& state() { return state_; }
    const GatewayState& state() const { return state_; }
    SimEeprom& eeprom() { return eeprom_; }
    SimTransceiver& transceiver() { return transceiver_; }
    SimDaliBridge& bridge() { return bridge_; }

private:
    GatewayState state_;
    SimEeprom eeprom_;
    SimTransceiver transceiver_;
    SimDaliBridge bridge_;
};
