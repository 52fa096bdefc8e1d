#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "device/Transceiver.h"
#include "model/DaliFunction.h"

// One learned channel of a gateway: its number 1..32, the transmitter's name, the names of
// keys A..D and their key codes.
struct ConfiguredChannel {
    int channelNumber = 0;
    QString transmitterName;
    std::array<QString, 4> keyNames;
    KeyCodes keyCodes{};
    friend bool operator==(const ConfiguredChannel&, const ConfiguredChannel&) = default;
};

// Everything the program reads from a gateway, as a configuration file keeps it: the learned
// channels in channel order, the function table (names as stored, "-1" for a function not
// assigned, and both code bytes), the language of the default texts, the USB interface it was
// read through, when it was saved and by which version of the program.
struct GatewayConfiguration {
    std::vector<ConfiguredChannel> channels;
    DaliFunctionTable functions{};
    int languageId = 1031;
    std::uint16_t productId = 0;
    QString serialNumber;
    QDateTime saved;
    QString programVersion;

    const ConfiguredChannel* channel(int channelNumber) const;
    // Equal in what reaches the gateway: the channels and the function table.
    bool sameGatewayContent(const GatewayConfiguration& other) const {
        return channels == other.channels && functions == other.functions;
    }
    // The same channels learned: what tells one gateway from another as far as a file can.
    bool sameTransmitters(const GatewayConfiguration& other) const;
};
