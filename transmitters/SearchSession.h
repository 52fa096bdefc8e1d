#pragma once

#include <optional>

#include "device/Waits.h"
#include "gateway/SessionParts.h"

// The search dialog's work: watch the status register on every 100 ms tick for at most 100
// ticks until a key of a transmitter is received.
class SearchSession : private SessionParts {
public:
    // How the search dialog ends (gateway/UserPort.h), its values named here too.
    using Result = SearchResult;
    using enum SearchResult;
    static constexpr int TickMs = Waits::DialogTickMs;
    static constexpr int MaxTicks = 100;

    explicit SearchSession(GatewaySession& session) : SessionParts(session) {}

    std::optional<Result> open();
    std::optional<Result> tick();
    bool timerRunning() const { return timerRunning_; }
    int ticks() const { return ticks_; }
    int foundChannel() const { return foundChannel_; }
    int foundKey() const { return foundKey_; }

private:
    int ticks_ = 0;
    int foundChannel_ = 0;
    int foundKey_ = 0;
    bool timerRunning_ = false;
};
