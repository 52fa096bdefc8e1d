/*
 * Offers the handle-based report calls over a list of simulated interfaces held in slots. A call
 * from the program goes through find, which yields a device only while the kit is opened, the slot
 * is plugged and the handle is its current one; otherwise the call does nothing or gives an empty
 * or zero result. Setup and test code addresses slots by index instead, and an index out of range
 * throws. Slots are not removed, so an index stays good across unplugging, while a handle does
 * not.
 */
#include "sim/SimulatedIowKit.h"

// The slot owns the device through a pointer, so the returned reference stays valid when the slot
// vector grows and moves its slots.
SimInterface& SimulatedIowKit::add(std::unique_ptr<SimInterface> device) {
    Slot slot;
    slot.device = std::move(device);
    slot.device->setLatencyOn(latencyOn_);
    slot.handleValue = nextHandleValue_++;
    slots_.push_back(std::move(slot));
    return *slots_.back().device;
}

SimInterface& SimulatedIowKit::addInterface(std::uint16_t productId, const std::string& serialNumber) {
    return add(std::make_unique<SimInterface>(productId, serialNumber, clock_));
}

SimInterface& SimulatedIowKit::addInterface(std::uint16_t productId, const std::string& serialNumber,
                                            const GatewayState& gateway) {
    SimInterface& device = addInterface(productId, serialNumber);
    device.attachGateway(gateway);
    return device;
}

// The transmitters join the one list shared by the whole kit; they are not tied to this interface.
SimInterface& SimulatedIowKit::addInterface(const SimulatorState& state) {
    SimInterface& device = addInterface(state.productId, state.serialNumber, state.gateway);
    for (const SimTransmitter& transmitter : state.transmitters) {
        transmitters_.push_back(transmitter);
    }
    return device;
}

SimulatorState SimulatedIowKit::stateOf(std::size_t index) const {
    const SimInterface& device = *slots_.at(index).device;
    SimulatorState state;
    state.productId = device.productId();
    state.serialNumber = device.serialNumber();
    // Without a gateway the state keeps its default-constructed one.
    if (const SimGateway* gateway = device.gateway()) {
        state.gateway = gateway->state();
    }
    state.transmitters = transmitters_;
    return state;
}

IowHandle SimulatedIowKit::handleOf(std::size_t index) const {
    const Slot& slot = slots_.at(index);
    return (opened_ && slot.plugged) ? IowHandle(slot.handleValue) : IowHandle();
}

void SimulatedIowKit::unplug(std::size_t index) {
    slots_.at(index).plugged = false;
    slots_.at(index).device->losePower();
}

// Plugging in a plugged interface changes nothing, so its handle stays good. After a real unplug
// the old handle is dead: with handles 1 and 2 given out, replugging the first interface gives it
// 3.
void SimulatedIowKit::plug(std::size_t index) {
    Slot& slot = slots_.at(index);
    if (!slot.plugged) {
        slot.plugged = true;
        slot.handleValue = nextHandleValue_++;
    }
}

// Needs no opened kit, since the radio side works without the program. Each gateway reacts by its
// own transceiver's mode, so one may learn the transmitter while another reports the key.
void SimulatedIowKit::pressKey(std::uint32_t transmitterId, int key) {
    for (const Slot& slot : slots_) {
        if (slot.plugged && slot.device->gateway()) {
            slot.device->gateway()->transceiver().receiveKeyPress(transmitterId, key);
            slot.device->keep();  // a learned transmitter is kept at once, as the module does
        }
    }
}

// The pointers lead into the slot vector and hold only until an interface is added, so callers use
// them within one call.
std::vector<const SimulatedIowKit::Slot*> SimulatedIowKit::pluggedSlots() const {
    std::vector<const Slot*> plugged;
    for (const Slot& slot : slots_) {
        if (slot.plugged) {
            plugged.push_back(&slot);
        }
    }
    return plugged;
}

SimInterface* SimulatedIowKit::find(IowHandle handle) {
    if (!opened_ || !handle) {
        return nullptr;
    }
    for (Slot& slot : slots_) {
        if (slot.plugged && slot.handleValue == handle.value()) {
            return slot.device.get();
        }
    }
    return nullptr;
}

// One flag opens the whole kit. With nothing plugged in it ends up closed, even if it was open
// before.
IowHandle SimulatedIowKit::openAll() {
    const auto plugged = pluggedSlots();
    opened_ = !plugged.empty();
    return opened_ ? IowHandle(plugged.front()->handleValue) : IowHandle();
}

// The handle is ignored: closing through one interface closes the kit for every handle.
void SimulatedIowKit::close(IowHandle) {
    opened_ = false;
}

unsigned SimulatedIowKit::count() {
    return opened_ ? static_cast<unsigned>(pluggedSlots().size()) : 0;
}

IowHandle SimulatedIowKit::interfaceByNumber(unsigned number) {
    const auto plugged = pluggedSlots();
    // Numbers start at 1 and run over the plugged slots only, so they shift: with the first of
    // three unplugged, number 1 is the second slot. Refusing 0 also keeps the subtraction below
    // from wrapping around.
    if (!opened_ || number < 1 || number > plugged.size()) {
        return {};
    }
    return IowHandle(plugged[number - 1]->handleValue);
}

std::uint16_t SimulatedIowKit::productId(IowHandle handle) {
    SimInterface* device = find(handle);
    return device ? device->productId() : 0;
}

std::string SimulatedIowKit::serialNumber(IowHandle handle) {
    SimInterface* device = find(handle);
    return device ? device->serialNumber() : std::string();
}

void SimulatedIowKit::setReadTimeout(IowHandle handle, unsigned milliseconds) {
    if (SimInterface* device = find(handle)) {
        device->setReadTimeout(milliseconds);
    }
}

void SimulatedIowKit::setWriteTimeout(IowHandle handle, unsigned milliseconds) {
    if (SimInterface* device = find(handle)) {
        device->setWriteTimeout(milliseconds);
    }
}

std::size_t SimulatedIowKit::writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                                         std::size_t length) {
    SimInterface* device = find(handle);
    if (!device || pipe != SpecialModePipe) {
        return 0;
    }
    // The fault strikes before the report reaches the device, so the caller sees 0 bytes written
    // and its handle is no longer found. Unplugging works by index, hence the search for the slot.
    if (device->faults().fires(device->faults().unplugBeforeReport)) {
        for (std::size_t index = 0; index < slots_.size(); ++index) {
            if (slots_[index].device.get() == device) {
                unplug(index);
            }
        }
        return 0;
    }
    return device->writeReport(buffer, length);
}

std::size_t SimulatedIowKit::readReport(IowHandle handle, int pipe, std::uint8_t* buffer,
                                        std::size_t length) {
    SimInterface* device = find(handle);
    return (device && pipe == SpecialModePipe) ? device->readReport(buffer, length) : 0;
}

// Reaches unplugged interfaces too, so they come back with the current setting.
void SimulatedIowKit::setLatencyOn(bool on) {
    latencyOn_ = on;
    for (Slot& slot : slots_) {
        slot.device->setLatencyOn(on);
    }
}
