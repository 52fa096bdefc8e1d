/*
 * Copies the initial state and routes each bus address to one of three devices working on that
 * copy.
 */
#include "sim/SimGateway.h"

#include "device/WireProtocol.h"

// state_ must be constructed before the devices, which are handed its parts.
SimGateway::SimGateway(const GatewayState& initial, const Clock& clock)
    : state_(initial),
      eeprom_(state_.eeprom, clock),
      transceiver_(state_.channels),
      bridge_(state_.bridgeBlock) {}

I2cDevice* SimGateway::deviceAt(std::uint8_t address) {
    switch (Wire::writeForm(address)) {
        case Wire::BridgeAddress:
            return &bridge_;
        case Wire::EepromAddress:
            return &eeprom_;
        case Wire::TransceiverAddress:
            return &transceiver_;
        default:
            return nullptr;
    }
}
