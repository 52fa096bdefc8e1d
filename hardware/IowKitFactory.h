#pragma once

#include <memory>
#include <string>

#include "device/Clock.h"
#include "device/IowKit.h"
#include "sim/SimulatorSession.h"

// The one place that picks the backend of the interface library port, for the window program and
// tk570 alike: the real interfaces through the system's driver, or the simulated gateway kept in a
// state file. It owns what it made.
class IowKitFactory {
public:
    IowKitFactory();
    ~IowKitFactory();
    IowKitFactory(const IowKitFactory&) = delete;
    IowKitFactory& operator=(const IowKitFactory&) = delete;

    // The real interfaces, as the system's driver shows them.
    IowKit& realInterfaces();
    // The simulated gateway kept in the state file at statePath (the default file when empty),
    // on clock. Gives null and says why in error when the file cannot be used.
    SimulatorSession* simulatedGateway(const std::string& statePath, Clock& clock, std::string& error);

    // The path the simulated gateway was asked for, the default one filled in.
    const std::string& statePath() const { return statePath_; }

private:
    struct RealInterfaces;  // the system's backend and what it stands on
    std::unique_ptr<RealInterfaces> realInterfaces_;
    std::unique_ptr<SimulatorSession> simulator_;
    std::string statePath_;
};
