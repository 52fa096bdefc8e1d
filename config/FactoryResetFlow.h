#pragma once

#include "gateway/SessionParts.h"
#include "model/DaliFunction.h"

// The factory reset, the default function table for a gateway that has none, and the clean-up
// of the function names block.
class FactoryResetFlow : private SessionParts {
public:
    explicit FactoryResetFlow(GatewaySession& session) : SessionParts(session) {}

    void factoryReset();
    // Writes "0" over all 8192 bytes; 1 when all 256 pieces were written.
    int clearEeprom(Progress* progress);
    // The default codes into the bridge and, when that worked, their names into the EEPROM.
    int writeDefaultFunctions(Progress* progress);
    // The default table of the program's language, and its names block.
    DaliFunctionTable defaultFunctions() const;
    QString defaultFunctionNames() const;
    // 1; -2 request short; -1 answer short (both logged); another failure of the bridge write.
    int writeFunctionCodes(const DaliFunctionTable& table);
    // Writes "0" over the function names block alone.
    void cleanFunctionNames();

private:
    void advanceProgressAndWait(Progress& progress);
    // Erases every channel; true when the module then reports none learned (else logged).
    bool eraseAllChannels();
};
