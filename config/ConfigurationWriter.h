#pragma once

#include "gateway/GatewaySession.h"

// Writing the edited channel table back: the names into the EEPROM, the key codes of every
// listed channel into the transceiver.
class ConfigurationWriter {
public:
    explicit ConfigurationWriter(GatewaySession& session)
        : s_(session),
          link_(session.link()),
          model_(session.model()),
          messages_(session.messages()),
          user_(session.user()) {}

    // 1 when every piece and every channel's key bytes were written; else the first failure.
    int writeConfiguration();
    // The transfer command: asks, writes, reports and marks the configuration as saved.
    void transferConfigurationCommand();

private:
    GatewaySession& s_;
    GatewayLink& link_;
    ConfigurationModel& model_;
    Messages& messages_;
    UserPort& user_;
};
