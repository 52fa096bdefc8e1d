/*
 * Checks how an I2cLink sizes, sends and judges its reports, using two doubles: a ScriptedIowKit
 * that returns a prepared answer and records what was written, and a simulated bus behind
 * SimulatedGatewayFixture. The table-driven tests build a new kit, clock and link for each case,
 * so no recorded report carries over to the next. A link needs setHandle first; without it
 * setI2cMode writes nothing. The last test calls splitWriteTransaction directly, with no link at
 * all.
 */
#include <gtest/gtest.h>

#include "ScriptedIowKit.h"
#include "SimulatedGatewayFixture.h"
#include "device/I2cResult.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ProductCase {
    std::uint16_t product;
    int reportSize;
    std::string serialText;
    bool enableSent;
    TransferClass transferClass;
};

TEST(Products, ReportSizeSerialTextEnableReportAndTransferClass) {
    const ProductCase cases[] = {
        {0x1500, 8, "IO-Warrior40 SN: 0000ABCD", true, TransferClass::EightByte},
        {0x1501, 8, "IO-Warrior24 SN: 0000ABCD", true, TransferClass::EightByte},
        {0x158A, 8, "IO-Warrior24 SN: 0000ABCD", false, TransferClass::None},
        {0x1503, 64, "IO-Warrior56 SN: 0000ABCD", true, TransferClass::SixtyFourByte},
        {0x1502, 0, "", false, TransferClass::None},
        {0x14FF, 0, "", false, TransferClass::None},
    };
    for (const ProductCase& c : cases) {
        ScriptedIowKit kit(c.product);
        VirtualClock clock;
        I2cLink link(kit, clock);
        link.setHandle(IowHandle(1));
        const IowHandle handle(1);
        EXPECT_EQ(link.getReportSize(), c.reportSize) << std::hex << c.product;
        EXPECT_EQ(link.serialNumberText(), c.serialText) << std::hex << c.product;
        EXPECT_EQ(link.transferClassOf(), c.transferClass) << std::hex << c.product;
        // Both modes are set in turn so that the recorded list shows the pair in order: 0x01 0x01,
        // then 0x01 0x00. Product 0x158A has a report size of 8 and still sends neither, so a
        // report size alone does not mean that I2C can be used.
        link.setI2cMode(1);
        link.setI2cMode(0);
        if (c.enableSent) {
            EXPECT_EQ(kit.written(),
                      (std::vector<Bytes>{reportOf({0x01, 0x01}, static_cast<std::size_t>(c.reportSize)),
                                          reportOf({0x01, 0x00}, static_cast<std::size_t>(c.reportSize))}));
        } else {
            EXPECT_TRUE(kit.written().empty()) << std::hex << c.product;
        }
    }
}

TEST(Products, NoHandleMeansNoReportSizeAndNothingSent) {
    ScriptedIowKit kit(0x1501);
    VirtualClock clock;
    I2cLink link(kit, clock);
    EXPECT_EQ(link.getReportSize(), 0);
    link.setI2cMode(1);
    EXPECT_TRUE(kit.written().empty());
}

struct ProbeCase {
    std::uint8_t status;
    bool complete;
    bool writeFails;
    std::uint8_t result;
};

// Bit 7 outranks bit 6: 0x80 gives 252, 0x40 gives 251, and 0xC0 with both set gives 252. An
// incomplete answer (255) or a failed write (254) decides the result even where the prepared
// status is 0x01.
TEST(Probe, JudgesTheAnswerFlagsBitSevenFirst) {
    const ProbeCase cases[] = {
        {0x01, true, false, 1},   {0x80, true, false, 252},  {0x40, true, false, 251},
        {0xC0, true, false, 252}, {0x01, false, false, 255}, {0x01, true, true, 254},
    };
    for (const ProbeCase& c : cases) {
        ScriptedIowKit kit;
        VirtualClock clock;
        I2cLink link(kit, clock);
        link.setHandle(IowHandle(1));
        if (c.writeFails) {
            kit.failWrites();
        }
        kit.answer({0x03, c.status, 0x00}, c.complete);
        EXPECT_EQ(toProbeByte(link.probeI2cAddress(0xA0).code), c.result) << int(c.status);
        // The probe sends the address with its lowest bit set, the read direction on I2C: 0xA0
        // becomes 0xA1. The failing-write case is checked here too, so the kit has to record a
        // refused report as well.
        EXPECT_EQ(kit.written().front(), reportOf({0x03, 0x01, 0xA1, 0x00}));
    }
}

TEST(Probe, OnTheSimulatedBus) {
    SimulatedGatewayFixture f;
    EXPECT_EQ(toProbeByte(f.link.probeI2cAddress(0x40).code), 1);
    EXPECT_EQ(toProbeByte(f.link.probeI2cAddress(0xA0).code), 1);
    EXPECT_EQ(toProbeByte(f.link.probeI2cAddress(0xC4).code), 1);
    EXPECT_EQ(toProbeByte(f.link.probeI2cAddress(0x50).code), 252);  // nothing at that address

    f.sim().faults().missingDevices.insert(0xA0);
    EXPECT_EQ(toProbeByte(f.link.probeI2cAddress(0xA0).code), 252);

    f.link.setI2cMode(0);  // the chip ignores I2C reports: the answer never comes
    EXPECT_EQ(toProbeByte(f.link.probeI2cAddress(0x40).code), 255);
}

TEST(WriteSplit, BodiesCarryStartAndStopFlags) {
    const Bytes bus(14, 0x11);
    // Fourteen bytes at six per body make 6 + 6 + 2. The first body adds 0x80 to its count and the
    // last adds 0x40: 0x86, 0x06, 0x42. A write that fits one body carries both, so 6 gives 0xC6
    // and 62 (0x3E) gives 0xFE.
    const auto bodies = splitWriteTransaction(bus, 6);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0].flagsAndCount, 0x86);
    EXPECT_EQ(bodies[1].flagsAndCount, 0x06);
    EXPECT_EQ(bodies[2].flagsAndCount, 0x42);
    EXPECT_EQ(splitWriteTransaction(Bytes(6, 0), 6).front().flagsAndCount, 0xC6);
    EXPECT_EQ(splitWriteTransaction(Bytes(62, 0), 62).front().flagsAndCount, 0xFE);
}

}  // namespace
