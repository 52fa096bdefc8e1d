#pragma once

#include <cstdint>

#include "ScriptedUserPort.h"
#include "bench/CaseRun.h"
#include "device/VirtualClock.h"
#include "sim/SimulatedIowKit.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"

// A case on the virtual clock: the simulated gateway (BenchGateway::fullGateway) with its report
// latency on one interface, and a user who answers every question at once.
class VirtualCaseRun : public CaseRun {
public:
    explicit VirtualCaseRun(std::uint16_t product);

    GatewaySession& session() override { return session_; }
    VirtualClock& clock() { return clock_; }
    SimInterface& device() { return kit_.simInterface(0); }
    GatewayState& gateway() { return device().gateway()->state(); }

private:
    VirtualClock clock_;
    SimulatedIowKit kit_{clock_};
    ScriptedUserPort user_;
    LogFile log_;
    TextCatalog texts_;
    GatewaySession session_;
};
