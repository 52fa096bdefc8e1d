#pragma once

#include <QString>

#include "gateway/SessionParts.h"

// The main window's "DALI functions" command: the functions window, then the changed table
// carried over to the function list and the keys.
class FunctionsCommand : private SessionParts {
public:
    FunctionsCommand(GatewaySession& session, QString settingsFolder)
        : SessionParts(session), settingsFolder_(std::move(settingsFolder)) {}

    void showFunctionsWindow();

private:
    QString settingsFolder_;
};
