#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DevicePrinters.h"
#include "device/DaliBridge.h"
#include "device/Eeprom.h"
#include "device/I2cLink.h"
#include "device/Transceiver.h"
#include "device/VirtualClock.h"
#include "sim/SimulatedIowKit.h"

// A factory-new gateway behind one simulated interface, with the device layer on top and the
// I2C function switched on, on a virtual clock.
class SimulatedGatewayFixture {
public:
    explicit SimulatedGatewayFixture(std::uint16_t productId = 0x1501) {
        kit.addInterface(productId, "00001A2B", GatewayState{});
        handle = kit.openAll();
        kit.setReadTimeout(handle, 1000);
        kit.setWriteTimeout(handle, 1000);
        link.setHandle(handle);
        link.setI2cMode(1);
        sim().clearLog();
        clock.clearWaits();
    }

    SimInterface& sim() { return kit.simInterface(0); }
    SimGateway& gateway() { return *sim().gateway(); }
    GatewayState& state() { return gateway().state(); }

    // The reports the program wrote, in order.
    std::vector<std::vector<std::uint8_t>> sentReports() {
        std::vector<std::vector<std::uint8_t>> sent;
        for (const ReportLogEntry& entry : sim().log()) {
            if (entry.direction == ReportLogEntry::Direction::ToInterface) {
                sent.push_back(entry.bytes);
            }
        }
        return sent;
    }

    VirtualClock clock;
    SimulatedIowKit kit{clock};
    I2cLink link{kit, clock};
    Transceiver transceiver{link};
    Eeprom eeprom{link};
    DaliBridge bridge{link};
    IowHandle handle;
};

// A report of `size` bytes that starts with `head`, the rest zero.
inline std::vector<std::uint8_t> reportOf(std::vector<std::uint8_t> head, std::size_t size = 8) {
    head.resize(size, 0);
    return head;
}

// Names parameterised cases after their `name` field.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return info.param.name;
    }
};
