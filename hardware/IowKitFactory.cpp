#include "hardware/IowKitFactory.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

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

#ifdef _WIN32
// Windows lets a thread sleep in steps of its timer, 15.6 ms unless a program asks for finer ones:
// each of the bus's waits of a few milliseconds would take a whole step, and the EEPROM's
// acknowledge asks would miss their moment. For as long as the program runs, the step is 1 ms.
IowKitFactory::IowKitFactory() {
    timeBeginPeriod(1);
}

IowKitFactory::~IowKitFactory() {
    timeEndPeriod(1);
}
#else
IowKitFactory::IowKitFactory() = default;

IowKitFactory::~IowKitFactory() = default;
#endif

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
