/*
 * Checks the 32-byte bridge block on two levels: turning it into a function table and back, and
 * moving it over I2C in reports of either size. The transfer tests mostly run against a simulated
 * gateway, whose state is set or read directly so that a read and a write are each judged without
 * the other. Its faults are countdowns over the answers, with the select's answer counted first
 * and the data answers after it. Where an exact status byte matters, a scripted kit supplies the
 * answers by hand instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScriptedIowKit.h"
#include "SimulatedGatewayFixture.h"
#include "device/I2cResult.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A table row of the test's own, with the members that parsing and building work on. The starting
// values are telltales: "kept" shows whether parsing leaves names alone, and -1 is no valid key
// kind, so a row that was skipped fails.
struct Entry {
    std::string name = "kept";
    std::uint8_t valueByte = 0;
    std::uint8_t addressByte = 0;
    int keyKind = -1;
};

// Gives 0xA0 to 0xBF, a different value at each position, so a lost, repeated or shifted byte
// breaks the comparison. No byte is zero, which sets the pattern apart from a freshly cleared
// block.
BridgeBlock pattern() {
    BridgeBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    return block;
}

// Row i takes its value from byte i and its address from byte i + 8: row 5 gets 0x3E and 0xFE. The
// initializer leaves bytes 16 to 31 zero, and building must give them back as zero for the round
// trip to match.
TEST(BridgeBlockParse, SplitsValueAndAddressBytesAndDerivesTheKeyKind) {
    BridgeBlock block{0x03, 0x01, 0x02, 0x00, 0x06, 0x3E, 0xBE, 0xF5,
                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFF};
    std::array<Entry, 8> table;
    parseBridgeBlock(block, table);
    const Bytes values{3, 1, 2, 0, 6, 0x3E, 0xBE, 0xF5};
    const Bytes addresses{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFF};
    const std::vector<int> kinds{0, 1, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(table[i].valueByte, values[i]) << i;
        EXPECT_EQ(table[i].addressByte, addresses[i]) << i;
        EXPECT_EQ(table[i].keyKind, kinds[i]) << i;
        EXPECT_EQ(table[i].name, "kept");
    }
    EXPECT_EQ(buildBridgeBlock(table), block);
}

// Kind 1 needs a value of 0 or 1 and an address with its lowest bit set, as in 0xFF and 0x19 but
// not 0xFE. The row with 0x11 shows that the whole value byte counts, not just its low half.
TEST(KeyKind, TwoKeyOnlyForDaliFunctionsInModeZeroOrOne) {
    struct Case {
        std::uint8_t value, address;
        int kind;
    };
    const Case cases[] = {{0x01, 0xFF, 1}, {0x01, 0xFE, 0}, {0x11, 0xFF, 0}, {0x00, 0xFE, 0},
                          {0x00, 0xFF, 1}, {0x00, 0x19, 1}, {0x02, 0xFF, 0}, {0xF5, 0xFF, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(keyKindOf(c.value, c.address), c.kind) << int(c.value) << "/" << int(c.address);
    }
}

class BridgeTransfer : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(BridgeTransfer, ReadsAndWritesTheWholeBlock) {
    SimulatedGatewayFixture f(GetParam());
    f.state().bridgeBlock = pattern();
    BridgeBlock block{};
    ASSERT_EQ(f.bridge.readBridgeBlock(block), I2cResult::Success);
    EXPECT_EQ(block, pattern());

    BridgeBlock written{0x03, 0x01, 0x02, 0x00, 0x06, 0x3E, 0xBE, 0xF5,
                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFF};
    ASSERT_EQ(f.bridge.writeBridgeBlock(written), I2cResult::Success);
    EXPECT_EQ(f.state().bridgeBlock, written);
}

INSTANTIATE_TEST_SUITE_P(BothReportSizes, BridgeTransfer, ::testing::Values(0x1501, 0x1500, 0x1503),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return info.param == 0x1501   ? "IoWarrior24"
                                    : info.param == 0x1500 ? "IoWarrior40"
                                                           : "IoWarrior56";
                         });

TEST(BridgeWrite, WideFormIsOneReport) {
    SimulatedGatewayFixture f(0x1503);
    const BridgeBlock block = pattern();
    EXPECT_EQ(f.bridge.writeBridgeBlock(block), I2cResult::Success);
    const auto sent = f.sentReports();
    ASSERT_EQ(sent.size(), 1u);
    // The low six bits of 0xE2 count 34 bytes: address 0x40, register 0x08 and the 32 of the
    // block. The rest of the 64-byte report is padding.
    Bytes expected{0x02, 0xE2, 0x40, 0x08};
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(sent[0], reportOf(expected, 64));
}

TEST(BridgeWrite, EightByteFormSplitsTheBlockIntoOneTransaction) {
    SimulatedGatewayFixture f;
    ASSERT_EQ(f.bridge.writeBridgeBlock(pattern()), I2cResult::Success);
    const auto sent = f.sentReports();
    Bytes counts;
    for (const Bytes& report : sent) {
        counts.push_back(report[1]);
    }
    // The counts add up to 34 again: five reports of 6 bytes and one of 4. Only the first carries
    // the start bit 0x80 and only the last the stop bit 0x40, which keeps the six reports one
    // transaction.
    EXPECT_EQ(counts, (Bytes{0x86, 0x06, 0x06, 0x06, 0x06, 0x44}));
    EXPECT_EQ(sent[0], (Bytes{0x02, 0x86, 0x40, 0x08, 0xA0, 0xA1, 0xA2, 0xA3}));
    // The first report holds 4 block bytes beside address and register, the next four hold 24, so
    // the last begins at byte 28, 0xBC, and ends in two bytes of padding.
    EXPECT_EQ(sent[5], (Bytes{0x02, 0x44, 0xBC, 0xBD, 0xBE, 0xBF, 0x00, 0x00}));
}

TEST(BridgeWrite, EitherFormFailsOnANotAcknowledgedReport) {
    for (std::uint16_t product : {0x1501, 0x1503}) {
        SimulatedGatewayFixture f(product);
        f.sim().faults().missingDevices.insert(0x40);
        EXPECT_EQ(f.bridge.writeBridgeBlock(pattern()), I2cResult::ErrorFlag7) << product;
    }
}

// The answers behind a failed one must not be read by the transactions that follow.
TEST(BridgeRead, AFailedReadLeavesNoAnswerForTheNextTransaction) {
    // Pointers to the countdown members let one loop body arm either fault.
    const std::pair<const char*, int SimFaults::*> faults[] = {
        {"first data answer short", &SimFaults::shortAnswer},
        {"first data answer lost", &SimFaults::readTimeout},
    };
    for (std::uint16_t product : {0x1501, 0x1503}) {
        for (const auto& [what, fault] : faults) {
            SimulatedGatewayFixture f(product);
            f.state().bridgeBlock = pattern();
            // 0x42 lies outside the pattern's 0xA0 to 0xBF, so a left-over data answer can't pass
            // for the register's value.
            f.state().channels[3].customByte1 = 0x42;
            f.sim().faults().*fault = 2;  // the select's answer, then the first data answer
            BridgeBlock block{};
            EXPECT_NE(f.bridge.readBridgeBlock(block), I2cResult::Success) << what;
            ASSERT_EQ(f.transceiver.writeTransceiverRegister(Transceiver::ChannelRegister, 3),
                      I2cResult::Success)
                << what << " " << product;
            std::uint8_t value = 0;
            ASSERT_EQ(f.transceiver.readTransceiverRegister(Transceiver::CustomByte1Register, value),
                      I2cResult::Success)
                << what;
            EXPECT_EQ(value, 0x42) << what;
            // The countdown has run out by now, so the same fixture must read the whole block.
            ASSERT_EQ(f.bridge.readBridgeBlock(block), I2cResult::Success) << what;
            EXPECT_EQ(block, pattern()) << what;
        }
    }
}

TEST(BridgeRead, RequestsAreSelectThenRead32Bytes) {
    SimulatedGatewayFixture f;
    BridgeBlock block{};
    EXPECT_EQ(f.bridge.readBridgeBlock(block), I2cResult::Success);
    EXPECT_EQ(f.sentReports(),
              (std::vector<Bytes>{reportOf({0x02, 0xC2, 0x40, 0x08}), reportOf({0x03, 0x20, 0x41})}));
    // One answer to the select, then 32 bytes at up to 6 a report: five full ones and one with 2.
    EXPECT_EQ(f.sim().reportsReceived(), 1u + 6u);
}

// A block half read must never be taken for the gateway's codes.
TEST(BridgeRead, EightByteReadFailsWholeAndLeavesTheBlockAlone) {
    struct Case {
        const char* what;
        int shortAnswer;  // fault countdown, 0 = off
        bool bridgeMissing;
        I2cResult result;
    };
    // The select's answer is number 1, so the third data report is 4 and the sixth and last is 7.
    // A failure in the select gives RequestShort, one in the data AnswerShort.
    const Case cases[] = {
        {"third data report short", 4, false, I2cResult::AnswerShort},
        {"last data report short", 7, false, I2cResult::AnswerShort},
        {"select answer short", 1, false, I2cResult::RequestShort},
        {"bridge missing", 0, true, I2cResult::RequestShort},
    };
    for (const Case& c : cases) {
        SimulatedGatewayFixture f;
        f.state().bridgeBlock = pattern();
        f.sim().faults().shortAnswer = c.shortAnswer;
        if (c.bridgeMissing) {
            f.sim().faults().missingDevices.insert(0x40);
        }
        BridgeBlock before;
        // 0x77 occurs nowhere in the pattern, so even a partial copy into the caller's block would
        // show.
        before.fill(0x77);
        BridgeBlock block = before;
        EXPECT_EQ(f.bridge.readBridgeBlock(block), c.result) << c.what;
        EXPECT_EQ(block, before) << c.what;
    }
}

TEST(BridgeRead, AnErrorFlagInAnyAnswerFailsTheRead) {
    const std::pair<bool, I2cResult> cases[] = {{false, I2cResult::Success}, {true, I2cResult::ErrorFlag7}};
    for (const auto& [flagged, result] : cases) {
        ScriptedIowKit kit;
        VirtualClock clock;
        I2cLink link(kit, clock);
        link.setHandle(IowHandle(1));
        DaliBridge bridge(link);
        kit.answer({0x02, 0x02});
        for (int r = 0; r < 6; ++r) {
            const std::uint8_t count = r == 5 ? 2 : 6;
            // The flag replaces the count in the third data answer, after two good ones. The
            // block's first byte must still be 0 then, although the first answer already brought a
            // 1 for it.
            kit.answer({0x03, static_cast<std::uint8_t>(flagged && r == 2 ? 0x80 : count), 1, 2, 3, 4, 5, 6});
        }
        BridgeBlock block{};
        EXPECT_EQ(bridge.readBridgeBlock(block), result);
        EXPECT_EQ(block[0], flagged ? 0 : 1);
    }
}

// The refusal has to come before any traffic: the result alone would not show that nothing was
// written.
TEST(BridgeRead, NoTransferForAnInterfaceOfNoTransferClass) {
    ScriptedIowKit kit(0x158A);
    VirtualClock clock;
    I2cLink link(kit, clock);
    link.setHandle(IowHandle(1));
    DaliBridge bridge(link);
    BridgeBlock block{};
    EXPECT_EQ(bridge.readBridgeBlock(block), I2cResult::NotTransferred);
    EXPECT_TRUE(kit.written().empty());
}

struct SelectCase {
    std::uint8_t status;
    int result;
};

TEST(BridgeSelect, JudgesBitSevenBeforeBitSix) {
    // 0xC0 has both bits set and decides the order: it must give -4 as bit seven alone does, not
    // the -5 of bit six.
    const SelectCase cases[] = {{0x02, 1}, {0x80, -4}, {0x40, -5}, {0xC0, -4}};
    for (const SelectCase& c : cases) {
        ScriptedIowKit kit;
        VirtualClock clock;
        I2cLink link(kit, clock);
        link.setHandle(IowHandle(1));
        DaliBridge bridge(link);
        kit.answer({0x02, c.status});
        EXPECT_EQ(codeOf(bridge.selectBridgeBlock().code), c.result) << int(c.status);
    }
}

}  // namespace
