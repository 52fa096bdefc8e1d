#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <string>

#include "ScriptedIowKit.h"
#include "SimulatedGatewayFixture.h"
#include "device/I2cResult.h"
#include "sim/ReportLogEntry.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

ByteText textOfBytes(std::size_t n, std::uint8_t first = 0x10) {
    ByteText text;
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(first + i)));
    }
    return text;
}

Bytes countBytesOf(const std::vector<Bytes>& reports) {
    Bytes counts;
    for (const Bytes& report : reports) {
        counts.push_back(report[1]);
    }
    return counts;
}

struct WriteCase {
    const char* name;
    int address;
    std::size_t dataBytes;
    Bytes flagsAndCounts;
};

class EightByteWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(EightByteWrite, SplitsOneTransactionIntoReportsAndStoresTheBytes) {
    const WriteCase& c = GetParam();
    SimulatedGatewayFixture f;
    const ByteText data = textOfBytes(c.dataBytes);
    ASSERT_EQ(f.eeprom.writeEepromBytes(static_cast<std::uint8_t>(c.address >> 8),
                                        static_cast<std::uint8_t>(c.address), nullptr, data),
              I2cResult::Success);
    const auto sent = f.sentReports();
    EXPECT_EQ(countBytesOf(sent), c.flagsAndCounts);
    for (std::size_t i = 0; i < c.dataBytes; ++i) {
        EXPECT_EQ(f.state().eeprom[static_cast<std::size_t>(c.address) + i], data[i]) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, EightByteWrite,
    ::testing::Values(WriteCase{"ThirtyTwoBytesAt0120", 0x0120, 32, {0x86, 0x06, 0x06, 0x06, 0x06, 0x45}},
                      WriteCase{"ThreeBytesFillOneReport", 0x0000, 3, {0xC6}},
                      WriteCase{"FourBytesNeedTwoReports", 0x0000, 4, {0x86, 0x41}}),
    CaseName());

TEST(EepromWrite, FirstReportCarriesAddressAndFirstDataBytes) {
    SimulatedGatewayFixture f;
    EXPECT_EQ(f.eeprom.writeEepromBytes(0x01, 0x20, nullptr, textOfBytes(32, 0x41)), I2cResult::Success);
    EXPECT_EQ(f.sentReports().front(), (Bytes{0x02, 0x86, 0xA0, 0x01, 0x20, 0x41, 0x42, 0x43}));
}

TEST(EepromWrite, WaitsTenMsPerBodyWhileBuildingThenTenBeforeAndFiveAfterEachReport) {
    SimulatedGatewayFixture f;
    EXPECT_EQ(f.eeprom.writeEepromBytes(0, 0, nullptr, textOfBytes(4)), I2cResult::Success);
    EXPECT_EQ(f.clock.waits(), (std::vector<int>{10, 10, 10, 5, 10, 5}));
}

TEST(EepromWrite, WideFormCarriesThirtyTwoBytesInOneReport) {
    SimulatedGatewayFixture f(0x1503);
    const ByteText data = textOfBytes(32);
    ASSERT_EQ(f.eeprom.writeEepromBytesWide(0x1C, 0x20, nullptr, data), I2cResult::Success);
    const auto sent = f.sentReports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 64u);
    EXPECT_EQ(sent[0][1], 0xE3);
    EXPECT_EQ((Bytes(sent[0].begin() + 2, sent[0].begin() + 5)), (Bytes{0xA0, 0x1C, 0x20}));
    EXPECT_EQ(f.state().eeprom[0x1C20], 0x10);
    EXPECT_EQ(f.state().eeprom[0x1C3F], 0x2F);
}

TEST(EepromWrite, CharactersBecomeOneByteEach) {
    SimulatedGatewayFixture f;
    const ByteText data{u'\x00', u'\xFF', u'\u00E4', u'\u20AC', u'\u0100'};
    EXPECT_EQ(f.eeprom.writeEepromBytes(0, 0, nullptr, data), I2cResult::Success);
    EXPECT_EQ((Bytes(f.state().eeprom.begin(), f.state().eeprom.begin() + 5)),
              (Bytes{0x00, 0xFF, 0xE4, 0x20, 0x10}));
}

TEST(EepromWrite, PageWriteWrapsInsideItsPage) {
    SimulatedGatewayFixture f;
    EXPECT_EQ(f.eeprom.writeEepromBytes(0x01, 0x3C, nullptr, textOfBytes(8, 0x50)), I2cResult::Success);
    EXPECT_EQ((Bytes(f.state().eeprom.begin() + 0x13C, f.state().eeprom.begin() + 0x140)),
              (Bytes{0x50, 0x51, 0x52, 0x53}));
    EXPECT_EQ((Bytes(f.state().eeprom.begin() + 0x120, f.state().eeprom.begin() + 0x124)),
              (Bytes{0x54, 0x55, 0x56, 0x57}));
    EXPECT_EQ(f.state().eeprom[0x140], 0xFF);
}

// The EEPROM acknowledges nothing during its write cycle: a write that does not wait after the
// page before runs into it, as on real hardware.
TEST(EepromWrite, SkippingTheWaitAfterAPageWriteMeetsTheWriteCycle) {
    SimulatedGatewayFixture f(0x1503);
    f.clock.setWaitsAdvanceTime(false);
    ASSERT_EQ(f.eeprom.writeEepromBytesWide(0, 0x00, nullptr, textOfBytes(32)), I2cResult::Success);
    EXPECT_EQ(f.eeprom.writeEepromBytesWide(0, 0x20, nullptr, textOfBytes(32)), I2cResult::WideWriteFailed);
    EXPECT_EQ(f.state().eeprom[0x20], 0xFF);

    f.clock.setWaitsAdvanceTime(true);
    EXPECT_EQ(f.eeprom.writeEepromBytesWide(0, 0x20, nullptr, textOfBytes(32)), I2cResult::Success);
    EXPECT_EQ(f.eeprom.writeEepromBytesWide(0, 0x40, nullptr, textOfBytes(32)), I2cResult::Success);
}

TEST(EepromWrite, WideFormGivesUpWaitingForASettledAnswer) {
    SimulatedGatewayFixture f(0x1503);
    f.sim().faults().unsettledAnswers = 3;
    EXPECT_EQ(f.eeprom.writeEepromBytesWide(0, 0, nullptr, textOfBytes(8)), I2cResult::Success);

    f.sim().faults().unsettledAnswers = 200;
    f.clock.clearWaits();
    EXPECT_EQ(f.eeprom.writeEepromBytesWide(0, 0x20, nullptr, textOfBytes(8)), I2cResult::UnexpectedCount);
    EXPECT_EQ(f.clock.totalWaitMs(), 10 + 1000);
}

TEST(EepromWrite, EightByteFormStopsAtAShortRequestOrAFailedAnswer) {
    SimulatedGatewayFixture f;
    f.sim().faults().shortWrite = 2;
    EXPECT_EQ(f.eeprom.writeEepromBytes(0, 0, nullptr, textOfBytes(32)), I2cResult::RequestShort);
    EXPECT_EQ(f.sentReports().size(), 2u);

    f.sim().faults().missingDevices.insert(0xA0);
    EXPECT_EQ(f.eeprom.writeEepromBytes(0, 0, nullptr, textOfBytes(32)), I2cResult::AnswerShort);
}

struct RangeCase {
    const char* name;
    std::uint16_t product;
    std::uint8_t startPage;
    int length;
    std::vector<std::pair<int, int>> blocks;  // address, count
};

class RangeRead : public ::testing::TestWithParam<RangeCase> {};

// Blocks of at most 255 bytes, and never more answer reports than the driver keeps: 15 answers of
// 6 bytes through an 8-byte interface.
TEST_P(RangeRead, ReadsBlocksOfAtMost255BytesFromTheStartPage) {
    const RangeCase& c = GetParam();
    SimulatedGatewayFixture f(c.product);
    for (std::size_t i = 0; i < f.state().eeprom.size(); ++i) {
        f.state().eeprom[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    ByteText text;
    const DeviceResult result = f.eeprom.readEepromRange(c.startPage, nullptr, c.length, text);
    EXPECT_EQ(codeOf(result.code), c.blocks.empty() ? 0 : codeOf(I2cResult::Success));

    std::vector<std::pair<int, int>> blocks;
    const auto sent = f.sentReports();
    for (std::size_t i = 0; i + 1 < sent.size(); i += 2) {
        ASSERT_EQ((Bytes(sent[i].begin(), sent[i].begin() + 3)), (Bytes{0x02, 0xC3, 0xA0}));
        ASSERT_EQ(sent[i + 1][0], 0x03);
        ASSERT_EQ(sent[i + 1][2], 0xA1);
        blocks.emplace_back(sent[i][3] << 8 | sent[i][4], sent[i + 1][1]);
    }
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(f.clock.waits(), std::vector<int>(c.blocks.size(), 10));
    ASSERT_EQ(text.size(), static_cast<std::size_t>(c.length));
    for (std::size_t i = 0; i < text.size(); ++i) {
        ASSERT_EQ(text[i], f.state().eeprom[c.startPage * 256u + i]) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RangeRead,
    ::testing::Values(RangeCase{"FunctionNamesBlock",
                                0x1503,
                                0x1C,
                                1024,
                                {{0x1C00, 255}, {0x1CFF, 255}, {0x1DFE, 255}, {0x1EFD, 255}, {0x1FFC, 4}}},
                      RangeCase{"OneFullBlock", 0x1503, 0x00, 255, {{0x0000, 255}}},
                      RangeCase{"OneByteMore", 0x1503, 0x00, 256, {{0x0000, 255}, {0x00FF, 1}}},
                      RangeCase{"Nothing", 0x1503, 0x00, 0, {}},
                      RangeCase{"FifteenAnswersAtATimeThroughEightByteReports",
                                0x1501,
                                0x00,
                                255,
                                {{0x0000, 90}, {0x005A, 90}, {0x00B4, 75}}}),
    CaseName());

TEST(EepromRead, SequentialReadWrapsFromTheLastByteToTheFirst) {
    SimulatedGatewayFixture f;
    f.state().eeprom[0x1FFE] = 0x11;
    f.state().eeprom[0x1FFF] = 0x22;
    f.state().eeprom[0x0000] = 0x33;
    f.state().eeprom[0x0001] = 0x44;
    ASSERT_EQ(f.eeprom.setEepromAddress(0x1F, 0xFE), I2cResult::Success);
    ByteText text;
    ASSERT_EQ(f.eeprom.readEepromBlock(4, text), I2cResult::Success);
    EXPECT_EQ(text, (ByteText{0x11, 0x22, 0x33, 0x44}));
}

TEST(EepromRead, WideBlocksCarry62BytesPerAnswer) {
    SimulatedGatewayFixture f(0x1503);
    ByteText text;
    ASSERT_EQ(f.eeprom.readEepromRange(0, nullptr, 255, text), I2cResult::Success);
    EXPECT_EQ(text, ByteText(255, u'\xFF'));
    EXPECT_EQ(f.sim().reportsReceived(), 1u + 5u);  // the address answer, then 62 * 4 + 7 data bytes
}

struct FlagCase {
    const char* name;
    std::uint8_t status;
    int result;
};

class EepromReadFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(EepromReadFlags, AnErrorFlagEndsTheBlock) {
    ScriptedIowKit kit;
    VirtualClock clock;
    I2cLink link(kit, clock);
    link.setHandle(IowHandle(1));
    Eeprom eeprom(link);
    kit.answer({0x03, 0x06, 'a', 'b', 'c', 'd', 'e', 'f'});
    kit.answer({0x03, GetParam().status});
    ByteText text;
    EXPECT_EQ(codeOf(eeprom.readEepromBlock(12, text).code), GetParam().result);
    EXPECT_EQ(text, u"abcdef");
}

INSTANTIATE_TEST_SUITE_P(Flags, EepromReadFlags,
                         ::testing::Values(FlagCase{"BothFlags", 0xC0, -5}, FlagCase{"Bit6", 0x40, -5},
                                           FlagCase{"Bit7", 0x80, -4}),
                         CaseName());

TEST(EepromRead, AShortAnswerFailsTheBlockButTheRestIsStillRead) {
    ScriptedIowKit kit;
    VirtualClock clock;
    I2cLink link(kit, clock);
    link.setHandle(IowHandle(1));
    Eeprom eeprom(link);
    kit.answer({0x03, 0x06, 'a', 'b'}, false);
    kit.answer({0x03, 0x06, 'g', 'h', 'i', 'j', 'k', 'l'});
    ByteText text;
    EXPECT_EQ(eeprom.readEepromBlock(12, text), I2cResult::AnswerShort);
    EXPECT_EQ(text, u"ghijkl");
}

// Without its address the EEPROM reads on from wherever its pointer stood: the range read fails.
TEST(EepromRead, ARangeReadFailsWhenItsAddressIsNotTaken) {
    const std::pair<const char*, int SimFaults::*> faults[] = {
        {"address not acknowledged", &SimFaults::nackTransaction},
        {"address answer lost", &SimFaults::readTimeout},
        {"address answer short", &SimFaults::shortAnswer},
    };
    for (const auto& [what, fault] : faults) {
        SimulatedGatewayFixture f;
        f.state().eeprom[0x1C00] = 'A';
        ByteText text;
        ASSERT_EQ(f.eeprom.setEepromAddress(0x00, 0x00), I2cResult::Success);  // the pointer stands elsewhere
        f.sim().faults().*fault = 1;
        EXPECT_NE(f.eeprom.readEepromRange(0x1C, nullptr, 16, text), I2cResult::Success) << what;
        ASSERT_EQ(f.eeprom.readEepromRange(0x1C, nullptr, 16, text), I2cResult::Success) << what;
        EXPECT_EQ(text.front(), u'A') << what;
    }
}

TEST(EepromRead, NeverGivesMoreBytesThanAsked) {
    ScriptedIowKit kit;
    VirtualClock clock;
    I2cLink link(kit, clock);
    link.setHandle(IowHandle(1));
    Eeprom eeprom(link);
    kit.answer({0x03, 0x06, 'a', 'b', 'c', 'd', 'e', 'f'});
    ByteText text;
    EXPECT_EQ(eeprom.readEepromBlock(1, text), I2cResult::Success);
    EXPECT_EQ(text, u"a");
}

TEST(EepromRead, ProgressGetsOneSetPositionPerBlock) {
    struct Recorder : Progress {
        std::vector<std::string> calls;
        void begin(int maximum) override { calls.push_back("begin " + std::to_string(maximum)); }
        void set(int position) override { calls.push_back("set " + std::to_string(position)); }
        void step(int steps) override { calls.push_back("step " + std::to_string(steps)); }
        void end() override { calls.push_back("end"); }
    } recorder;
    SimulatedGatewayFixture f;
    ByteText text;
    EXPECT_EQ(f.eeprom.readEepromRange(0, &recorder, 600, text), I2cResult::Success);  // blocks of 90 bytes
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"set 0", "set 1", "set 2", "set 3", "set 4", "set 5", "set 6"}));
    recorder.calls.clear();
    EXPECT_EQ(f.eeprom.writeEepromBytes(0, 0, &recorder, textOfBytes(4)), I2cResult::Success);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"step 1", "step 1"}));
}

struct HexCase {
    std::u16string text;
    std::uint8_t byte;
};

// Answers to an address set the EEPROM refused (bit 7: not acknowledged).
int refusedAddressSets(SimulatedGatewayFixture& f) {
    int refused = 0;
    bool addressSet = false;
    for (const ReportLogEntry& entry : f.sim().log()) {
        const auto& b = entry.bytes;
        if (entry.direction == ReportLogEntry::Direction::ToInterface) {
            addressSet = b[0] == 0x02 && b[1] == 0xC3 && b[2] == 0xA0;
        } else if (entry.direction == ReportLogEntry::Direction::FromInterface && addressSet) {
            refused += (b[1] & 0x80) ? 1 : 0;
        }
    }
    return refused;
}

DeviceResult writeInClass(SimulatedGatewayFixture& f, std::uint16_t product, const ByteText& data) {
    return product == 0x1503 ? f.eeprom.writeEepromBytesWide(0x01, 0x20, nullptr, data)
                             : f.eeprom.writeEepromBytes(0x01, 0x20, nullptr, data);
}

// After a write the fast timing asks the chip for its acknowledge. An answer that comes back late
// (a busy host) tells nothing of the chip, which was asked early: the asks go on, and the chip,
// done after its 5 ms, takes the next one.
struct LateAnswerCase {
    const char* name;
    std::uint16_t product;
    bool latency;        // the interface's own report latency; without it the 24 meets the cycle too
    int firstAskAnswer;  // the answer to the first ask: 32 bytes at an address are 35 bus bytes,
                         // six 8-byte or one 64-byte report, each answered
    int lateMs;
};

class FastTimingLateAnswer : public ::testing::TestWithParam<LateAnswerCase> {};

TEST_P(FastTimingLateAnswer, KeepsAskingUntilTheChipAcknowledges) {
    const LateAnswerCase& c = GetParam();
    SimulatedGatewayFixture f(c.product);
    f.sim().setLatencyOn(c.latency);
    f.eeprom.setTiming(Eeprom::Timing::Fast);
    f.sim().faults().lateAnswer = c.firstAskAnswer;
    f.sim().faults().lateAnswerMs = c.lateMs;

    EXPECT_EQ(writeInClass(f, c.product, textOfBytes(32)), I2cResult::Success);
    // With 8-byte reports the ask is left to the next access: here the read-back's address set.
    EXPECT_EQ(f.eeprom.pointAt(0x120), I2cResult::Success);
    EXPECT_GE(refusedAddressSets(f), 1) << "the late answer was a refusal";
    Bytes expected(32);
    std::iota(expected.begin(), expected.end(), std::uint8_t{0x10});
    EXPECT_EQ(Bytes(f.state().eeprom.begin() + 0x120, f.state().eeprom.begin() + 0x140), expected);
    EXPECT_EQ(f.gateway().eeprom().pointer(), 0x120) << "the ask that was taken set the pointer";
}

INSTANTIATE_TEST_SUITE_P(Delays, FastTimingLateAnswer,
                         ::testing::Values(LateAnswerCase{"IoWarrior56Late8ms", 0x1503, true, 2, 8},
                                           LateAnswerCase{"IoWarrior56Late20ms", 0x1503, true, 2, 20},
                                           LateAnswerCase{"IoWarrior56Late50ms", 0x1503, true, 2, 50},
                                           LateAnswerCase{"IoWarrior24Late8ms", 0x1501, false, 7, 8},
                                           LateAnswerCase{"IoWarrior24Late20ms", 0x1501, false, 7, 20},
                                           LateAnswerCase{"IoWarrior24Late50ms", 0x1501, false, 7, 50}),
                         CaseName());

// A chip that still refuses an ask sent twice its rated cycle after the write is slower than its
// data sheet: the write fails as not acknowledged, so that the caller can fall back.
TEST(FastTiming, AChipStillBusyTwiceItsCycleAfterTheWriteFails) {
    SimulatedGatewayFixture f(0x1503);
    f.gateway().eeprom().setWriteCycleMs(12);
    f.eeprom.setTiming(Eeprom::Timing::Fast);
    const DeviceResult result = writeInClass(f, 0x1503, textOfBytes(32));
    EXPECT_EQ(result, I2cResult::ErrorFlag7);
    EXPECT_EQ(result.step, DeviceStep::AwaitWriteCycle);
}

// The pointer is set only where it does not stand already: after an acknowledged set, and after
// the reads that ran on from it (the chip reads sequentially).
TEST(EepromPointer, IsSetOnlyWhereItDoesNotStandAlready) {
    SimulatedGatewayFixture f(0x1503);
    const auto addressSets = [&f] {
        int sets = 0;
        for (const Bytes& report : f.sentReports()) {
            sets += report[0] == 0x02 && report[1] == 0xC3 && report[2] == 0xA0 ? 1 : 0;
        }
        return sets;
    };
    ASSERT_EQ(f.eeprom.pointAt(0x120), I2cResult::Success);
    EXPECT_EQ(addressSets(), 1);
    EXPECT_EQ(f.eeprom.pointAt(0x120), I2cResult::Success);
    EXPECT_EQ(addressSets(), 1) << "it stands there";

    ByteText read;
    ASSERT_EQ(f.eeprom.readEepromBlock(32, read), I2cResult::Success);
    EXPECT_EQ(f.eeprom.pointAt(0x140), I2cResult::Success);
    EXPECT_EQ(addressSets(), 1) << "the read ran on to there";
    EXPECT_EQ(f.eeprom.pointAt(0x120), I2cResult::Success);
    EXPECT_EQ(addressSets(), 2);
    EXPECT_EQ(f.gateway().eeprom().pointer(), 0x120);

    // A write moves the pointer, a failed set leaves it anywhere: both are set again.
    f.clock.sleepMs(10);  // past the write cycle of no write yet
    ASSERT_EQ(f.eeprom.writeEepromBytesWide(0x01, 0x20, nullptr, textOfBytes(4)), I2cResult::Success);
    f.clock.sleepMs(10);
    EXPECT_EQ(f.eeprom.pointAt(0x120), I2cResult::Success);
    EXPECT_EQ(addressSets(), 3);
    f.sim().faults().nackTransaction = 1;
    EXPECT_NE(f.eeprom.pointAt(0x200), I2cResult::Success);
    EXPECT_EQ(f.eeprom.pointAt(0x120), I2cResult::Success);
    EXPECT_EQ(addressSets(), 5) << "after the failed set, its own set again";
}

TEST(HexPairToByte, ReadsTwoDigitsOfEitherCaseAndCountsOthersAsZero) {
    const HexCase cases[] = {{u"3E", 0x3E}, {u"f5", 0xF5},  {u"FF", 0xFF}, {u"00", 0x00}, {u"G1", 0x01},
                             {u"1G", 0x10}, {u"0A7", 0x0A}, {u" 5", 0x05}, {u"5", 0x50},  {u"", 0x00}};
    for (const HexCase& c : cases) {
        EXPECT_EQ(HexPairToByte(c.text), c.byte) << std::string(c.text.begin(), c.text.end());
    }
}

// The EEPROM writes that carry data and the address sets (asks) among the reports sent, in
// order: "w 0x120" or "a 0x120".
std::vector<std::string> writesAndAsks(SimulatedGatewayFixture& f) {
    std::vector<std::string> seen;
    for (const Bytes& r : f.sentReports()) {
        if (r[0] != 0x02 || !(r[1] & 0x80) || r[2] != 0xA0) {
            continue;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%c 0x%03X",
                      (r[1] & (r.size() == 64 ? 0x3F : 0x07)) == 3 && (r[1] & 0x40) ? 'a' : 'w',
                      (r[3] << 8) | r[4]);
        seen.emplace_back(text);
    }
    return seen;
}

// With 8-byte reports the way there and back outlasts the chip's write cycle: the ask after a
// write is left to the next access, the next write or the read-back's address set. A chip that
// refuses the next write all the same (slower than the way) gets it again once it acknowledges
// an ask, and from then on each write asks on its own (here refused once, 1 ms apart). The
// bytes end up the same either way.
TEST(FastTimingNextAccess, TheNextWriteOrReadAsksForTheAcknowledge) {
    struct Case {
        const char* name;
        int writeCycleMs;
        std::vector<std::string> sequence;
        bool stillLeftToNextAccess;
    };
    const Case cases[] = {
        {"ChipWithinTheWay", 5, {"w 0x120", "w 0x140", "a 0x120"}, true},
        {"ChipSlowerThanTheWay",
         20,
         {"w 0x120", "w 0x140", "a 0x140", "w 0x140", "a 0x140", "a 0x140", "a 0x120"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedGatewayFixture f(0x1501);
        f.gateway().eeprom().setWriteCycleMs(c.writeCycleMs);
        f.eeprom.setTiming(Eeprom::Timing::Fast);
        ASSERT_EQ(f.eeprom.writeEepromBytes(0x01, 0x20, nullptr, textOfBytes(32, 0x10)), I2cResult::Success);
        ASSERT_EQ(f.eeprom.writeEepromBytes(0x01, 0x40, nullptr, textOfBytes(32, 0x30)), I2cResult::Success);
        ByteText read;
        ASSERT_EQ(f.eeprom.readFrom(0x120, 64, read), I2cResult::Success);
        EXPECT_EQ(read, textOfBytes(64, 0x10));
        Bytes expected(64);
        std::iota(expected.begin(), expected.end(), std::uint8_t{0x10});
        EXPECT_EQ(Bytes(f.state().eeprom.begin() + 0x120, f.state().eeprom.begin() + 0x160), expected);
        EXPECT_EQ(writesAndAsks(f), c.sequence);
        EXPECT_EQ(f.eeprom.asksWithNextAccess(), c.stillLeftToNextAccess);
    }
}

// With 64-byte reports the chip is still busy when the next request arrives: each write asks
// at once, as before.
TEST(FastTimingNextAccess, WideReportsAskRightAfterEachWrite) {
    SimulatedGatewayFixture f(0x1503);
    f.eeprom.setTiming(Eeprom::Timing::Fast);
    EXPECT_FALSE(f.eeprom.asksWithNextAccess());
    ASSERT_EQ(f.eeprom.writeEepromBytesWide(0x01, 0x20, nullptr, textOfBytes(32)), I2cResult::Success);
    const std::vector<std::string> sequence = writesAndAsks(f);
    ASSERT_GE(sequence.size(), 2u);
    EXPECT_EQ(sequence.front(), "w 0x120");
    EXPECT_EQ(sequence.back(), "a 0x120");
}

}  // namespace
