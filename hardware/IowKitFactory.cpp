#include "hardware/IowKitFactory.h"

#include "hardware/LinuxIowKit.h"
#include "hardware/LinuxSystemCalls.h"

IowKitFactory::IowKitFactory() = default;

IowKitFactory::~IowKitFactory() = default;

IowKit& IowKitFactory::realInterfaces() {
    if (!realInterfaces_) {
        systemCalls_ = std::make_unique<LinuxSystemCalls>();
        realInterfaces_ = std::make_unique<LinuxIowKit>(*systemCalls_);
    }
    return *realInterfaces_;
}

SimulatorSession* IowKitFactory::simulatedGateway(const std::string& statePath, Clock& clock,
                                                  std::string& error) {
    statePath_ = statePath.empty() ? defaultSimulatorStatePath() : statePath;
    simulator_ = std::make_unique<SimulatorSession>(clock);
    error = simulator_->open(statePath_);
    if (!error.empty()) {
        simulator_.reset();
    }
    return simulator_.get();
}
