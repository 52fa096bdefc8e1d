/*
 * Opens the interfaces through kit_, lets one of them be chosen and finds out which chips on the
 * gateway's bus answer. listInterfaces() fills listed_, useListedInterface() takes an index into
 * it and hands that handle to i2c_, and probeBus() then works through i2c_. What is remembered of
 * the chips is dropped at a new probe, since it may no longer hold.
 */
#include "device/GatewayLink.h"

#include <algorithm>

bool GatewayLink::openAll() {
    opened_ = kit_.openAll();
    return static_cast<bool>(opened_);
}

// Without a problem named by kit_, a failed opening counts as no interface attached.
DeviceResult GatewayLink::openFailure() const {
    const FailureCause cause = kit_.openProblem();
    return {I2cResult::NotTransferred, cause == FailureCause::None ? FailureCause::NoInterface : cause, 0,
            DeviceStep::OpenInterface};
}

// Interface numbers start at 1 but indexes into listed_ at 0, so number 1 is index 0. Each call
// replaces the list, and earlier indexes with it.
std::vector<std::string> GatewayLink::listInterfaces(unsigned limit) {
    listed_.clear();
    std::vector<std::string> texts;
    const unsigned count = std::min(kit_.count(), limit);
    for (unsigned number = 1; number <= count; ++number) {
        listed_.push_back(kit_.interfaceByNumber(number));
        texts.push_back(I2cLink::serialNumberTextOf(kit_, listed_.back()));
    }
    return texts;
}

// An index out of range or an empty handle is refused before anything changes, so the interface in
// use stays.
bool GatewayLink::useListedInterface(int index) {
    if (index < 0 || index >= static_cast<int>(listed_.size()) || !listed_[static_cast<std::size_t>(index)]) {
        return false;
    }
    i2c_.setHandle(listed_[static_cast<std::size_t>(index)]);
    transceiver_.forgetMode();  // another gateway, perhaps
    return true;
}

void GatewayLink::setReportTimeouts() {
    kit_.setReadTimeout(i2c_.handle(), I2cLink::ReportTimeoutMs);
    kit_.setWriteTimeout(i2c_.handle(), I2cLink::ReportTimeoutMs);
}

BusProbe GatewayLink::probeBus() {
    eeprom_.forgetPointer();  // a new connection: the chip may have been powered since
    transceiver_.forgetMode();
    setReportTimeouts();
    // A program ended in the middle of a transaction (Ctrl+C, a kill) leaves its answers in the
    // driver, where every later transaction would read the one before it.
    i2c_.discardPendingAnswers(Waits::StaleAnswerTimeoutMs);
    i2c_.setI2cMode(1);
    BusProbe probe;
    probe.bridge = i2c_.probeI2cAddress(DaliBridge::Address);
    clock_.sleepMs(Waits::BetweenProbesMs);
    probe.eeprom = i2c_.probeI2cAddress(Eeprom::Address);
    clock_.sleepMs(Waits::BetweenProbesMs);
    probe.transceiver = i2c_.probeI2cAddress(Transceiver::Address);
    // The presence flags build on each other: an EEPROM that answers while the bridge does not
    // adds no flag, though probe.eeprom still holds its own result.
    if (probe.bridge.ok()) {
        probe.presence |= BridgePresent;
        if (probe.eeprom.ok()) {
            probe.presence |= EepromPresent;
            if (probe.transceiver.ok()) {
                probe.presence |= TransceiverPresent;
            }
        }
    }
    presence_ = probe.presence;
    return probe;
}

// The interface in use need not be the first one.
bool GatewayLink::reopenAndFindInterfaceInUse() {
    opened_ = kit_.openAll();
    kit_.productId(opened_);
    if (!opened_) {
        return false;
    }
    const unsigned count = kit_.count();
    for (unsigned number = 1; number <= count; ++number) {
        if (kit_.interfaceByNumber(number) == i2c_.handle()) {
            return true;
        }
    }
    return false;
}

void GatewayLink::close() {
    if (opened_) {
        kit_.close(opened_);
    }
    forget();
}

// Closes nothing itself: close() calls it after closing, so that no closed handle stays in use.
void GatewayLink::forget() {
    opened_ = {};
    listed_.clear();
    i2c_.setHandle({});
    transceiver_.forgetMode();
}
