#pragma once

#include <memory>
#include <string>

#include "device/Clock.h"
#include "device/IowKit.h"
#include "sim/SimulatorSession.h"

class HidCalls;
class SystemCalls;

// The one place that picks the backend of the interface library port, for the window program and
// tk570 alike: the real interfaces through the system's driver, or the simulated gateway kept in a
// state file. It owns what it made. On Windows the real interfaces are always the HID library's.
class IowKitFactory {
public:
    // How the real interfaces are reached: the kernel's iowarrior driver, or the HID library
    // (hidapi: over libusb on Linux, for the chips the driver does not hold; Windows' own HID
    // driver on Windows).
    enum class RealBackend { KernelDriver, Hid };

    IowKitFactory();
    ~IowKitFactory();
    IowKitFactory(const IowKitFactory&) = delete;
    IowKitFactory& operator=(const IowKitFactory&) = delete;

    // The real interfaces. Through the HID library when hidAsked, or when the driver shows no
    // nodes while the HID library finds a chip (the driver not bound); else through the driver,
    // which also finds the chips plugged later. Chosen at the first call, kept from then on.
    IowKit& realInterfaces(bool hidAsked = false);
    // The backend realInterfaces() chose.
    RealBackend realBackend() const { return realBackend_; }
    // The simulated gateway kept in the state file at statePath (the default file when empty),
    // on clock. Gives null and says why in error when the file cannot be used.
    SimulatorSession* simulatedGateway(const std::string& statePath, Clock& clock, std::string& error);

    // The path the simulated gateway was asked for, the default one filled in.
    const std::string& statePath() const { return statePath_; }

private:
    // The kit is declared after the calls it makes, so it goes first.
    std::unique_ptr<SystemCalls> systemCalls_;  // the kernel driver's, on Linux
    std::unique_ptr<HidCalls> hidCalls_;
    std::unique_ptr<IowKit> realInterfaces_;
    RealBackend realBackend_ = RealBackend::KernelDriver;
    std::unique_ptr<SimulatorSession> simulator_;
    std::string statePath_;
};
