#include <gtest/gtest.h>

#include <functional>

#include "SimulatedGatewayFixture.h"
#include "device/I2cResult.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SimulatedGateway, FactoryNewGatewayIsBlank) {
    SimulatedGatewayFixture f;
    ByteText names;
    ASSERT_EQ(f.eeprom.readEepromRange(0x1C, nullptr, 1024, names), I2cResult::Success);
    EXPECT_EQ(names, ByteText(1024, u'\xFF'));
    std::array<int, 32> channels{};
    int count = 0;
    ASSERT_EQ(f.transceiver.readChannelBitmap(channels, count), I2cResult::Success);
    EXPECT_EQ(count, 0);
    BridgeBlock block;
    block.fill(0x55);
    ASSERT_EQ(f.bridge.readBridgeBlock(block), I2cResult::Success);
    EXPECT_EQ(block, BridgeBlock{});
}

TEST(SimulatedGateway, SeveralInterfacesInOrderWithTheirSerialNumbers) {
    VirtualClock clock;
    SimulatedIowKit kit(clock);
    kit.addInterface(0x1501, "00000001", GatewayState{});
    kit.addInterface(0x1500, "00000002");  // nothing wired to it
    kit.addInterface(0x1503, "00000003", GatewayState{});
    I2cLink link(kit, clock);
    const IowHandle first = kit.openAll();
    ASSERT_EQ(kit.count(), 3u);
    EXPECT_EQ(first, kit.interfaceByNumber(1));
    EXPECT_EQ(I2cLink::serialNumberTextOf(kit, kit.interfaceByNumber(1)), "IO-Warrior24 SN: 00000001");
    EXPECT_EQ(I2cLink::serialNumberTextOf(kit, kit.interfaceByNumber(2)), "IO-Warrior40 SN: 00000002");
    EXPECT_EQ(I2cLink::serialNumberTextOf(kit, kit.interfaceByNumber(3)), "IO-Warrior56 SN: 00000003");

    link.setHandle(kit.interfaceByNumber(2));
    link.setI2cMode(1);
    EXPECT_EQ(toProbeByte(link.probeI2cAddress(0x40).code), 252);
    link.setHandle(kit.interfaceByNumber(3));
    link.setI2cMode(1);
    EXPECT_EQ(toProbeByte(link.probeI2cAddress(0x40).code), 1);
}

TEST(SimulatedGateway, UnpluggingFailsEveryTransferAndPluggingGivesANewHandle) {
    VirtualClock clock;
    SimulatedIowKit kit(clock);
    kit.addInterface(0x1501, "00000001", GatewayState{});
    kit.addInterface(0x1501, "00000002", GatewayState{});
    I2cLink link(kit, clock);
    const IowHandle first = kit.openAll();
    link.setI2cMode(1);
    kit.unplug(0);
    EXPECT_EQ(toProbeByte(link.probeI2cAddress(0x40).code), 254);
    EXPECT_EQ(kit.productId(first), 0);
    EXPECT_EQ(kit.count(), 1u);
    EXPECT_EQ(kit.openAll(), kit.handleOf(1));

    kit.plug(0);
    const IowHandle again = kit.openAll();
    EXPECT_NE(again, first);
    EXPECT_EQ(kit.serialNumber(again), "00000001");
}

// The running program lets events run while a report is on its way; a click on the simulator's
// plug switch may pull the interface right then. The report fails, the next answer is never one
// that went with the power.
TEST(SimulatedGateway, AnInterfacePulledWhileAReportIsOnItsWayFailsThatReport) {
    struct PullingClock : VirtualClock {
        std::function<void()> pull;
        int pullAtSpend = 0;
        void spendMs(int milliseconds) override {
            VirtualClock::spendMs(milliseconds);
            if (--pullAtSpend == 0) {
                pull();
            }
        }
    };
    for (const int spend : {1, 2}) {  // the request's latency, then the answer's
        SCOPED_TRACE(spend);
        PullingClock clock;
        SimulatedIowKit kit(clock);
        kit.addInterface(0x1501, "00000001", GatewayState{});
        I2cLink link(kit, clock);
        kit.openAll();
        link.setI2cMode(1);
        clock.pull = [&kit] { kit.unplug(0); };
        clock.pullAtSpend = spend;
        EXPECT_NE(toProbeByte(link.probeI2cAddress(0x40).code), 1);
        EXPECT_FALSE(kit.simInterface(0).hasAnswer());
    }
}

TEST(SimulatedGateway, FaultsShowAsTheResultCodesOfTheTransactions) {
    struct Case {
        const char* what;
        void (*arm)(SimFaults&);
        I2cResult result;
        bool once;
    };
    const Case cases[] = {
        {"short write", [](SimFaults& x) { x.shortWrite = 1; }, I2cResult::RequestShort, true},
        {"short answer", [](SimFaults& x) { x.shortAnswer = 1; }, I2cResult::AnswerShort, true},
        {"read time-out", [](SimFaults& x) { x.readTimeout = 1; }, I2cResult::AnswerShort, true},
        {"no acknowledge", [](SimFaults& x) { x.nackTransaction = 1; }, I2cResult::ErrorFlag7, true},
        {"device missing", [](SimFaults& x) { x.missingDevices.insert(0x40); }, I2cResult::ErrorFlag7, false},
    };
    for (const Case& c : cases) {
        SimulatedGatewayFixture f;
        c.arm(f.sim().faults());
        EXPECT_EQ(f.bridge.selectBridgeBlock(), c.result) << c.what;
        EXPECT_EQ(f.bridge.selectBridgeBlock(), c.once ? I2cResult::Success : c.result) << c.what;
    }
}

// The result codes do not tell a short answer from a lost one; the cause does, with the device,
// the step and the register of the transaction that failed.
TEST(SimulatedGateway, FaultsShowAsTheirCausesWithThePlaceOfTheTransaction) {
    struct Case {
        const char* what;
        void (*arm)(SimulatedGatewayFixture&);
        I2cResult code;
        FailureCause cause;
    };
    const Case cases[] = {
        {"short write", [](SimulatedGatewayFixture& f) { f.sim().faults().shortWrite = 1; },
         I2cResult::RequestShort, FailureCause::RequestNotTaken},
        {"short answer", [](SimulatedGatewayFixture& f) { f.sim().faults().shortAnswer = 1; },
         I2cResult::AnswerShort, FailureCause::ShortAnswer},
        {"read time-out", [](SimulatedGatewayFixture& f) { f.sim().faults().readTimeout = 1; },
         I2cResult::AnswerShort, FailureCause::NoAnswer},
        {"no acknowledge", [](SimulatedGatewayFixture& f) { f.sim().faults().nackTransaction = 1; },
         I2cResult::ErrorFlag7, FailureCause::NoAcknowledge},
        {"device missing", [](SimulatedGatewayFixture& f) { f.sim().faults().missingDevices.insert(0x40); },
         I2cResult::ErrorFlag7, FailureCause::NoAcknowledge},
        {"unplugged", [](SimulatedGatewayFixture& f) { f.kit.unplug(0); }, I2cResult::RequestShort,
         FailureCause::InterfaceGone},
        {"unplugged before the report",
         [](SimulatedGatewayFixture& f) { f.sim().faults().unplugBeforeReport = 1; }, I2cResult::RequestShort,
         FailureCause::InterfaceGone},
        {"a report without answer", [](SimulatedGatewayFixture& f) { f.sim().faults().silentReport = 1; },
         I2cResult::AnswerShort, FailureCause::NoAnswer},
    };
    for (const Case& c : cases) {
        SimulatedGatewayFixture f;
        c.arm(f);
        const DeviceResult result = f.bridge.selectBridgeBlock();
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(result.cause, c.cause) << c.what;
        EXPECT_EQ(result.device, 0x40) << c.what;
        EXPECT_EQ(result.step, DeviceStep::SelectBridgeBlock) << c.what;
        EXPECT_EQ(result.target, 0x08) << c.what;
    }
}

// An inverted byte is counted among the data bytes on the bus, written and read alike, from
// when the fault is set: here "ABCD" written at 0120 (its two address bytes, then four data
// bytes: 1 to 6), then read from there (the address again, 7 and 8, then the four bytes: 9 to 12).
// A byte written arrives at the EEPROM inverted; a byte read arrives at the PC inverted while
// the EEPROM keeps it. Every transaction is acknowledged.
TEST(SimulatedGateway, AnInvertedByteIsCountedOverWritesAndReads) {
    struct Case {
        int position;
        int heldAt;  // where the four bytes are stored
        Bytes held;
        Bytes read;  // from 0120
    };
    const Bytes abcd{0x41, 0x42, 0x43, 0x44};
    const Bytes blank{0xFF, 0xFF, 0xFF, 0xFF};
    const Case cases[] = {
        {0, 0x0120, abcd, abcd},
        {1, 0x1E20, abcd, blank},  // the address's high byte 01 arrives as FE (bits above 1FFF unused)
        {3, 0x0120, {0xBE, 0x42, 0x43, 0x44}, {0xBE, 0x42, 0x43, 0x44}},
        {6, 0x0120, {0x41, 0x42, 0x43, 0xBB}, {0x41, 0x42, 0x43, 0xBB}},
        {8, 0x0120, abcd, blank},  // the read's low address byte 20 arrives as DF: read from 01DF
        {9, 0x0120, abcd, {0xBE, 0x42, 0x43, 0x44}},
        {12, 0x0120, abcd, {0x41, 0x42, 0x43, 0xBB}},
        {13, 0x0120, abcd, abcd},
    };
    for (const Case& c : cases) {
        SimulatedGatewayFixture f;
        f.sim().faults().invertedByte = c.position;
        ASSERT_EQ(f.eeprom.writeEepromBytes(0x01, 0x20, nullptr, ByteText(u"ABCD")), I2cResult::Success)
            << "inverted byte " << c.position;
        f.clock.spendMs(10);  // the write cycle
        ByteText read;
        ASSERT_EQ(f.eeprom.readFrom(0x0120, 4, read), I2cResult::Success) << "inverted byte " << c.position;
        const auto held = f.state().eeprom.begin() + c.heldAt;
        EXPECT_EQ(Bytes(held, held + 4), c.held) << "inverted byte " << c.position;
        EXPECT_EQ(Bytes(read.begin(), read.end()), c.read) << "inverted byte " << c.position;
        if (c.heldAt != 0x0120) {
            EXPECT_EQ(Bytes(f.state().eeprom.begin() + 0x0120, f.state().eeprom.begin() + 0x0124), blank);
        }
    }
}

TEST(SimulatedGateway, LogsEveryReportWithItsVirtualTime) {
    SimulatedGatewayFixture f;
    f.sim().faults().readTimeout = 1;
    const std::int64_t start = f.clock.nowMs();
    EXPECT_NE(f.link.probeI2cAddress(0xC4), I2cResult::Success);  // its answer lost
    EXPECT_EQ(f.link.probeI2cAddress(0xC4), I2cResult::Success);
    const auto& log = f.sim().log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].direction, ReportLogEntry::Direction::ToInterface);
    EXPECT_EQ(log[0].timeMs, start + 8);
    EXPECT_EQ(log[1].direction, ReportLogEntry::Direction::ReadTimeout);
    EXPECT_EQ(log[1].timeMs, start + 8 + 1000);
    EXPECT_EQ(log[3].direction, ReportLogEntry::Direction::FromInterface);
    EXPECT_EQ((Bytes(log[3].bytes.begin(), log[3].bytes.begin() + 2)), (Bytes{0x03, 0x01}));
    EXPECT_EQ(log[3].timeMs, start + 8 + 1000 + 16);
}

TEST(SimulatedGateway, SavedStateComesBackWithTheGateway) {
    VirtualClock clock;
    SimulatedIowKit kit(clock);
    SimulatorState saved;
    saved.productId = 0x1503;
    saved.serialNumber = "0000BEEF";
    saved.gateway.eeprom[0x1C00] = 'A';
    saved.gateway.channels[3] = {true, 0xC0FFEE, 0x53, 0xF0};
    saved.gateway.bridgeBlock[8] = 0xFF;
    saved.transmitters = {{0xC0FFEE, "Flur"}};
    kit.addInterface(saved);
    EXPECT_EQ(kit.stateOf(0), saved);
}

}  // namespace
