#include "hardware/IowKitFactory.h"

#include <algorithm>

#include "hardware/HidIowKit.h"
#include "hardware/HidapiCalls.h"
#include "hardware/SystemCalls.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>
#else
#include "hardware/LinuxIowKit.h"
#include "hardware/LinuxSystemCalls.h"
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

IowKit& IowKitFactory::realInterfaces(bool) {
    if (!realInterfaces_) {
        hidCalls_ = std::make_unique<HidapiCalls>();
        realBackend_ = RealBackend::Hid;
        realInterfaces_ = std::make_unique<HidIowKit>(*hidCalls_);
    }
    return *realInterfaces_;
}
#else
namespace {

// A chip's special-mode interface that the HID backend would drive is listed.
bool hidListsAChip(HidCalls& calls) {
    const std::vector<HidInterfaceInfo> listed = calls.enumerate(HidIowKit::Vendor);
    return std::any_of(listed.begin(), listed.end(), [](const HidInterfaceInfo& info) {
        return info.interfaceNumber == HidIowKit::SpecialModeInterface &&
               HidIowKit::reportSizeOf(info.product) > 0;
    });
}

}  // namespace

IowKitFactory::IowKitFactory() = default;

IowKitFactory::~IowKitFactory() = default;

IowKit& IowKitFactory::realInterfaces(bool hidAsked) {
    if (realInterfaces_) {
        return *realInterfaces_;
    }
    systemCalls_ = std::make_unique<LinuxSystemCalls>();
    bool useHid = hidAsked;
    if (!useHid && systemCalls_->deviceNodes().empty()) {
        hidCalls_ = std::make_unique<HidapiCalls>();
        useHid = hidListsAChip(*hidCalls_);
    }
    if (useHid) {
        if (!hidCalls_) {
            hidCalls_ = std::make_unique<HidapiCalls>();
        }
        realBackend_ = RealBackend::Hid;
        realInterfaces_ = std::make_unique<HidIowKit>(*hidCalls_);
    } else {
        if (hidCalls_) {
            hidCalls_->finish();  // only asked
            hidCalls_.reset();
        }
        realBackend_ = RealBackend::KernelDriver;
        realInterfaces_ = std::make_unique<LinuxIowKit>(*systemCalls_);
    }
    return *realInterfaces_;
}
#endif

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
