#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/IowKit.h"
#include "sim/GatewayState.h"
#include "sim/SimInterface.h"

// The interface library over simulated IO-Warriors: several interfaces, each with or without a
// gateway behind it, that can be unplugged and plugged again, and the hand transmitters whose
// key presses reach every gateway's transceiver.
class SimulatedIowKit : public IowKit {
public:
    explicit SimulatedIowKit(Clock& clock) : clock_(clock) {}

    // Adds a plugged interface; with a gateway state, that gateway is wired to it.
    SimInterface& addInterface(std::uint16_t productId, const std::string& serialNumber);
    SimInterface& addInterface(std::uint16_t productId, const std::string& serialNumber,
                               const GatewayState& gateway);
    // Adds the interface, gateway and transmitters of a saved simulator state.
    SimInterface& addInterface(const SimulatorState& state);
    // The saved form of interface `index` with the transmitters.
    SimulatorState stateOf(std::size_t index) const;

    std::size_t interfaceCount() const { return slots_.size(); }
    SimInterface& simInterface(std::size_t index) { return *slots_.at(index).device; }
    // The handle the kit gives for interface `index` while it is plugged in and opened.
    IowHandle handleOf(std::size_t index) const;
    bool isPlugged(std::size_t index) const { return slots_.at(index).plugged; }
    void unplug(std::size_t index);
    void plug(std::size_t index);

    // With latency, every report takes its interface's time on the clock, as on hardware; on by
    // default, for interfaces added later too.
    void setLatencyOn(bool on);
    bool isLatencyOn() const { return latencyOn_; }

    std::vector<SimTransmitter>& transmitters() { return transmitters_; }
    const std::vector<SimTransmitter>& transmitters() const { return transmitters_; }
    // A key (0 = A .. 3 = D) of a hand transmitter is pressed near every plugged gateway.
    void pressKey(std::uint32_t transmitterId, int key);

    IowHandle openAll() override;
    void close(IowHandle handle) override;
    unsigned count() override;
    IowHandle interfaceByNumber(unsigned number) override;
    std::uint16_t productId(IowHandle handle) override;
    std::string serialNumber(IowHandle handle) override;
    void setReadTimeout(IowHandle handle, unsigned milliseconds) override;
    void setWriteTimeout(IowHandle handle, unsigned milliseconds) override;
    std::size_t writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                            std::size_t length) override;
    std::size_t readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) override;

private:
    struct Slot {
        std::unique_ptr<SimInterface> device;
        bool plugged = true;
        std::uintptr_t handleValue = 0;  // new for every plug-in, as the driver gives a new device
    };
    // The opened, plugged interface behind a handle, or null.
    SimInterface* find(IowHandle handle);
    std::vector<const Slot*> pluggedSlots() const;
    SimInterface& add(std::unique_ptr<SimInterface> device);
    bool latencyOn_ = true;

    Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<SimTransmitter> transmitters_;
    std::uintptr_t nextHandleValue_ = 1;
    bool opened_ = false;
};
