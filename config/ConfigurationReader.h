#pragma once

#include "gateway/GatewaySession.h"

// Reading a gateway's configuration into the model: the channels with their names and key
// codes, and the function list with its names and codes.
class ConfigurationReader {
public:
    explicit ConfigurationReader(GatewaySession& session)
        : s_(session),
          link_(session.link()),
          model_(session.model()),
          messages_(session.messages()),
          user_(session.user()) {}

    // 1 when the channel names block was read and applied; 0 when nothing was read; else the
    // result of the failed EEPROM read.
    int readConfiguration();
    // 1 when the function list was rebuilt, or the function names block is empty; else the
    // result of the failed read (0 for an interface of neither transfer class).
    int readFunctionList();
    // The read command: guards unsaved changes, clears the model, reads both. When any part of
    // the read fails, the model and the window are put back as they were before it.
    void readConfigurationCommand();
    // A part of the last ReadConfiguration failed (and was reported): its result is not the
    // gateway's configuration.
    bool failed() const { return failed_; }

private:
    int readChannels(std::array<int, Transceiver::ChannelCount>& occupied, Progress& progress);

    GatewaySession& s_;
    GatewayLink& link_;
    ConfigurationModel& model_;
    Messages& messages_;
    UserPort& user_;
    bool failed_ = false;
};
