#pragma once

#include <cstring>

#include "sim/GatewayState.h"

// The gateway the emulated chips start with in the virtual machine, known to the gadget that
// plays it and to the scenarios that check what the program reads: the default function names
// and codes, channels 1 and 3 learned with key codes, their names in the names block.
inline GatewayState vmStartGateway() {
    GatewayState state;
    const char functions[] =
        "EIN/AUS 1-Tast-Bedienung Alle;EIN/AUS 2-Tast-Bedienung Alle;DIMMEN 1-Tast-Bedienung Alle;"
        "DIMMEN 2-Tast-Bedienung Alle;TOTMANN 1-Tast-Bedienung Alle;DIMMEN 25% Alle;DIMMEN 75% Alle;"
        "SZENEN 0-15 Alle;END";
    std::memcpy(state.eeprom.data() + 0x1C00, functions, sizeof functions - 1);
    const std::uint8_t codes[16] = {0x03, 0x01, 0x02, 0x00, 0x06, 0x3E, 0xBE, 0xF5,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFF};
    std::memcpy(state.bridgeBlock.data(), codes, sizeof codes);
    // Names in ISO 8859-1, one byte a character, as the EEPROM holds them.
    const char names[] =
        "1;Flur;Licht;Aus;;\\2;;;;;\\3;K\xFC"
        "che;Spots;;Dimmen;\\END";
    std::memcpy(state.eeprom.data(), names, sizeof names - 1);
    state.channels[0] = {true, 0xA001, 0x32, 0x40};  // A/B: the two-key function 2; D: 3
    state.channels[2] = {true, 0xA003, 0x04, 0x80};  // A: function 3, D: function 5
    return state;
}
