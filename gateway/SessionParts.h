#pragma once

#include "gateway/GatewaySession.h"

// The parts of the session a command works with, bound once when the command is made: the link
// to the gateway, the model, the messages and the user port, beside the session's shared steps.
class SessionParts {
protected:
    explicit SessionParts(GatewaySession& session)
        : s_(session),
          link_(session.link()),
          model_(session.model()),
          messages_(session.messages()),
          user_(session.user()) {}

    GatewaySession& s_;
    GatewayLink& link_;
    ConfigurationModel& model_;
    Messages& messages_;
    UserPort& user_;
};
