#include "hardware/IowKitFactory.h"

#ifdef _WIN32
#include "device/SystemClock.h"
#include "sim/SimulatedIowKit.h"
#else
#include "hardware/LinuxIowKit.h"
#include "hardware/LinuxSystemCalls.h"
#endif

#ifdef _WIN32
struct IowKitFactory::RealInterfaces {
    SystemClock clock;  // placeholder until the HID backend
    SimulatedIowKit kit{clock};
};
#else
struct IowKitFactory::RealInterfaces {
    LinuxSystemCalls calls;
    LinuxIowKit kit{calls};
};
#endif

IowKitFactory::IowKitFactory() = default;

IowKitFactory::~IowKitFactory() = default;

IowKit& IowKitFactory::realInterfaces() {
    if (!realInterfaces_) {
        realInterfaces_ = std::make_unique<RealInterfaces>();
    }
    return realInterfaces_->kit;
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
