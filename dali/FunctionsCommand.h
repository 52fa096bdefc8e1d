#pragma once

#include <QString>

#include "gateway/GatewaySession.h"

// The main window's "DALI functions" command: the functions window, then the changed table
// carried over to the function list and the keys.
class FunctionsCommand {
public:
    FunctionsCommand(GatewaySession& session, QString settingsFolder)
        : s_(session),
          link_(session.link()),
          model_(session.model()),
          messages_(session.messages()),
          user_(session.user()),
          settingsFolder_(std::move(settingsFolder)) {}

    void showFunctionsWindow();

private:
    GatewaySession& s_;
    GatewayLink& link_;
    ConfigurationModel& model_;
    Messages& messages_;
    UserPort& user_;
    QString settingsFolder_;
};
