#pragma once

#include <cstdint>

#include "bench/CaseRun.h"
#include "sim/SimulatedIowKit.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"
#include "ui/EventPumpingClock.h"
#include "ui/MainWindow.h"

// A case in the running window program: its event loop, its clock, the simulated gateway
// (BenchGateway::fullGateway) with its report latency, in real time. The connect, the transfer
// and the factory reset are the window's commands; its questions wait for an answer (StallWatch).
class WindowCaseRun : public CaseRun {
public:
    WindowCaseRun(std::uint16_t product, const TextCatalog& texts);

    GatewaySession& session() override { return window_.session(); }
    void connect() override { window_.run(CommandSet::Connect); }
    void transfer() override { window_.run(CommandSet::WriteConfiguration); }
    void factoryReset() override { window_.run(CommandSet::FactorySettings); }

private:
    EventPumpingClock clock_;
    SimulatedIowKit kit_{clock_};
    LogFile log_;
    MainWindow window_;
};
