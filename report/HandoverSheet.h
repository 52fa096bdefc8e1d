#pragma once

#include <QString>

#include "model/GatewayConfiguration.h"
#include "texts/Texts.h"

// The handover sheet for a building's owner, as a PDF on A4: the date and interface, the function
// table, and every transmitter with its channel, name and keys A to D with their names and
// functions, a fixed number of transmitters a page.
class HandoverSheet {
public:
    static constexpr int TransmittersPerPage = 8;

    // Pages: the first with the function table, then one per TransmittersPerPage transmitters.
    static int pageCount(const GatewayConfiguration& configuration);
    // Writes the sheet, whole or not at all (see AtomicFile); false when the file cannot be
    // written, with the cause (not naming the file) in cause when one is given.
    static bool write(const QString& path, const GatewayConfiguration& configuration, const Texts& texts,
                      QString* cause = nullptr);
};
