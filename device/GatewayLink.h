#pragma once

#include <string>
#include <vector>

#include "device/Clock.h"
#include "device/DaliBridge.h"
#include "device/Eeprom.h"
#include "device/I2cLink.h"
#include "device/IowKit.h"
#include "device/Transceiver.h"

// What a probe of the gateway's bus found: each device's probe result (Success when it
// answered) and the presence bits, each set only when every device probed before it answered too.
struct BusProbe {
    DeviceResult bridge = I2cResult::NotTransferred;
    DeviceResult eeprom = I2cResult::NotTransferred;
    DeviceResult transceiver = I2cResult::NotTransferred;
    int presence = 0;
    bool complete() const { return presence == GatewayPresent; }
    // The first failed probe, the reason the devices after it count as missing.
    DeviceResult firstFailure() const { return !bridge.ok() ? bridge : !eeprom.ok() ? eeprom : transceiver; }
    // The three presence bits.
    static constexpr int BridgePresent = 1;
    static constexpr int EepromPresent = 2;
    static constexpr int TransceiverPresent = 4;
    static constexpr int GatewayPresent = BridgePresent | EepromPresent | TransceiverPresent;
};

// The connection to one gateway: the interfaces opened through the interface library, the one in
// use, and the three bus devices reached through it. It owns the handles; every device operation
// goes to the interface in use.
class GatewayLink {
public:
    // Bus presence bits of a probe.
    enum Presence {
        BridgePresent = BusProbe::BridgePresent,
        EepromPresent = BusProbe::EepromPresent,
        TransceiverPresent = BusProbe::TransceiverPresent
    };

    GatewayLink(IowKit& kit, Clock& clock) : kit_(kit), clock_(clock), i2c_(kit, clock) {}
    GatewayLink(const GatewayLink&) = delete;
    GatewayLink& operator=(const GatewayLink&) = delete;

    // Opens every attached interface; false when none is attached. No interface is in use yet.
    bool openAll();
    // Why the last openAll() opened nothing: no interface attached, no access to one, one held by
    // another program; with the system's words in the failure's details.
    DeviceResult openFailure() const;
    std::string openProblemText() const { return kit_.openProblemText(); }
    // Number of opened interfaces.
    unsigned interfaceCount() { return kit_.count(); }
    // The serial-number texts of the first `limit` interfaces, which can then be chosen by index.
    std::vector<std::string> listInterfaces(unsigned limit);
    // Uses the listed interface; false for an index not listed or an interface that is gone.
    bool useListedInterface(int index);
    // Uses the interface openAll() gave.
    void useFirstInterface() {
        i2c_.setHandle(opened_);
        transceiver_.forgetMode();
    }
    // Sets the read and write time-out of the interface in use for every report.
    void setReportTimeouts();
    // Sets the report time-outs, reads away answers a program before left in the interface,
    // switches I2C on and probes the DALI bridge, the EEPROM and the transceiver, 50 ms apart.
    // The presence found is kept.
    BusProbe probeBus();
    // Opens the interfaces again and tells whether the one in use is still among them.
    bool reopenAndFindInterfaceInUse();
    // Closes the opened interfaces, if any; afterwards none is open or in use.
    void close();
    // Forgets the interfaces without closing them.
    void forget();

    bool isOpen() const { return static_cast<bool>(opened_); }
    bool hasInterface() const { return static_cast<bool>(i2c_.handle()); }
    // The interface in use was pulled: the kit no longer knows it.
    bool interfaceInUseGone() { return hasInterface() && kit_.productId(i2c_.handle()) == 0; }
    std::string serialNumber() { return kit_.serialNumber(i2c_.handle()); }
    std::uint16_t productId() { return kit_.productId(i2c_.handle()); }

    int presence() const { return presence_; }
    void setPresence(int presence) { presence_ = presence; }

    Clock& clock() { return clock_; }
    I2cLink& i2c() { return i2c_; }
    Transceiver& transceiver() { return transceiver_; }
    Eeprom& eeprom() { return eeprom_; }
    DaliBridge& bridge() { return bridge_; }

private:
    IowKit& kit_;
    Clock& clock_;
    I2cLink i2c_;
    Transceiver transceiver_{i2c_};
    Eeprom eeprom_{i2c_};
    DaliBridge bridge_{i2c_};
    IowHandle opened_;
    std::vector<IowHandle> listed_;
    int presence_ = 0;
};
