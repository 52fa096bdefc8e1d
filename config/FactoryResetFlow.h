#pragma once

#include "gateway/SessionParts.h"
#include "gateway/WriteStep.h"
#include "model/DaliFunction.h"

#include <vector>

class GuardedTransfer;

// The factory reset, the default function table for a gateway that has none, and the clean-up
// of the function names block.
class FactoryResetFlow : private SessionParts {
public:
    explicit FactoryResetFlow(GatewaySession& session) : SessionParts(session) {}

    void factoryReset();
    // Writes "0" over all 8192 bytes; Success when all 256 pieces were written.
    DeviceResult clearEeprom(Progress* progress);
    // The default codes into the bridge and, when that worked, their names into the EEPROM.
    DeviceResult writeDefaultFunctions(Progress* progress);
    // The default table of the program's language, and its names block.
    DaliFunctionTable defaultFunctions() const;
    QString defaultFunctionNames() const;
    // Success; RequestShort, AnswerShort (both logged); another failure of the bridge write.
    DeviceResult writeFunctionCodes(const DaliFunctionTable& table);
    // Writes "0" over the function names block alone.
    void cleanFunctionNames();

    // The reset's writes in their order, as its journal keeps them: the erase of every channel,
    // the cleared EEPROM, the default codes and the default names.
    std::vector<WriteStep> plannedSteps() const;

private:
    static std::vector<WriteStep> clearedPieces();
    // The reset once its journal is kept; the journal goes when all of it read back.
    void resetKept(GuardedTransfer& guard);
    void advanceProgressAndWait(Progress& progress);
    // Erases every channel; Success when the module then reports none learned (else logged).
    DeviceResult eraseAllChannels();
};
