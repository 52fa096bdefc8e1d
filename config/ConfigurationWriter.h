#pragma once

#include "gateway/SessionParts.h"

// Writing the edited channel table back: the names into the EEPROM, the key codes of every
// listed channel into the transceiver.
class ConfigurationWriter : private SessionParts {
public:
    explicit ConfigurationWriter(GatewaySession& session) : SessionParts(session) {}

    // 1 when every piece and every channel's key bytes were written; else the first failure.
    int writeConfiguration();
    // The transfer command: asks, writes, reports and marks the configuration as saved.
    void transferConfigurationCommand();
};
