#include "sim/SimGateway.h"

SimGateway::SimGateway(const GatewayState& initial, const Clock& clock)
    : state_(initial),
      eeprom_(state_.eeprom, clock),
      transceiver_(state_.channels),
      bridge_(state_.bridgeBlock) {}

I2cDevice* SimGateway::deviceAt(std::uint8_t address) {
    switch (address & 0xFE) {
        case 0x40:
            return &bridge_;
        case 0xA0:
            return &eeprom_;
        case 0xC4:
            return &transceiver_;
        default:
            return nullptr;
    }
}
