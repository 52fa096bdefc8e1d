#pragma once

#include "gateway/SessionParts.h"

// Reading a gateway's configuration into the model: the channels with their names and key
// codes, and the function list with its names and codes.
class ConfigurationReader : private SessionParts {
public:
    explicit ConfigurationReader(GatewaySession& session) : SessionParts(session) {}

    // Success when the channel names block was read and applied; NotTransferred when no channel
    // is occupied; else the failed read's result (told).
    DeviceResult readConfiguration();
    // Success when the function list was rebuilt, or the function names block is empty; else
    // the result of the failed read (NotTransferred for an interface of neither transfer class).
    // A command that wrote the block and the bridge block and read them back itself may let the
    // fast timing take them from the image when it knows them whole.
    enum class Source { Gateway, ImageWhenKnown };
    DeviceResult readFunctionList(Source source = Source::Gateway);
    // The read command: guards unsaved changes, clears the model, reads both. When any part of
    // the read fails, the model and the window are put back as they were before it.
    void readConfigurationCommand();
    // A part of the last ReadConfiguration failed (and was reported): its result is not the
    // gateway's configuration.
    bool failed() const { return failed_; }

private:
    DeviceResult readChannels(std::array<int, Transceiver::ChannelCount>& occupied, Progress& progress);
    bool failed_ = false;
};
