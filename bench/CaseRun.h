#pragma once

#include <memory>

#include "dali/FunctionsWindowModel.h"
#include "gateway/GatewaySession.h"

// Where a transfer case runs: on the virtual clock, or in the running window program. The case
// asks for the installer's commands; each place gives them as it would.
class CaseRun {
public:
    virtual ~CaseRun() = default;

    virtual GatewaySession& session() = 0;
    virtual void connect();
    // The transfer command as the installer gives it: asked, written, told.
    virtual void transfer();
    virtual void factoryReset();
    // Connected to a gateway as this program last wrote it.
    void connectWritten();

    std::unique_ptr<FunctionsWindowModel> functions;
    // The floor counts the connect's reads too.
    bool connects = false;
    // The flow switches the module to listening and back (the functions window does not).
    bool changesModes = true;
};
