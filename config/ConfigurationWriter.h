#pragma once

#include <vector>

#include "gateway/SessionParts.h"
#include "gateway/WriteStep.h"

// Writing the edited channel table back: the names into the EEPROM, the key codes of every
// listed channel into the transceiver.
class ConfigurationWriter : private SessionParts {
public:
    explicit ConfigurationWriter(GatewaySession& session) : SessionParts(session) {}

    // Success when every piece and every channel's key bytes were written; else the first failure.
    DeviceResult writeConfiguration();
    // How many pieces, key bytes and blocks the last write sent (0: the gateway held them all).
    std::size_t stepsWritten() const { return stepsWritten_; }
    // The transfer command: asks, writes, reports and marks the configuration as saved.
    void transferConfigurationCommand();

private:
    // The steps whose bytes the gateway does not hold yet; a failure when none can be written.
    DeviceResult plannedSteps(std::vector<WriteStep>& steps);
    // Writes and reads back the steps under the journal, with a progress window.
    DeviceResult writeSteps(const std::vector<WriteStep>& steps);
    // The channel table and function table as written: no marks, nothing unsaved.
    void markSaved();

    std::size_t stepsWritten_ = 0;
};
