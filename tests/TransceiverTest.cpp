/*
 * Drives the radio module's Transceiver through a real I2cLink and checks three things: the report
 * bytes it sends, the waits it makes on a virtual clock, and the state the module ends up in. Two
 * set-ups serve this. SimulatedGatewayFixture runs against a simulated module whose channels a
 * test can fill, whose faults it can plan and whose report log it can read, while
 * ScriptedTransceiver replays prepared answers, so that single status bytes can be tried. The
 * tests climb from plain register accesses to key bytes, modes, learning, searching and erasing.
 * Channel numbers start at 1, but the module and the state array count from 0, so channel 5 is
 * index 4 throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "ScriptedIowKit.h"
#include "SimulatedGatewayFixture.h"
#include "TransactionPositions.h"
#include "device/I2cResult.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The transceiver on an interface that gives the answers the test plans.
struct ScriptedTransceiver {
    // Nothing is opened here, so the link gets a handle value directly instead of from a
    // connection.
    ScriptedTransceiver() { link.setHandle(IowHandle(1)); }
    // Gives references into the fixture, so names bound from it must not outlive the fixture.
    std::tuple<ScriptedIowKit&, Transceiver&> parts() { return {kit, transceiver}; }
    // The order of these members matters: they are constructed from top to bottom, and link takes
    // kit and clock, transceiver takes link.
    ScriptedIowKit kit;
    VirtualClock clock;
    I2cLink link{kit, clock};
    Transceiver transceiver{link};
};

// Takes channel numbers, not indexes: number 5 fills channels[4] and gets the transmitter ID
// 0x1005. Tests that press a key rely on this rule to name a known transmitter. Numbers must lie
// in 1 to 32; 0 would turn into a huge index.
void learn(GatewayState& state, std::initializer_list<int> channelNumbers) {
    for (int n : channelNumbers) {
        state.channels[static_cast<std::size_t>(n - 1)].learned = true;
        state.channels[static_cast<std::size_t>(n - 1)].transmitterId =
            0x1000u + static_cast<std::uint32_t>(n);
    }
}

// One occupancy to set up and the list it must give. In the cases below both lists are alike,
// since the bitmap must give back exactly the channels that were learned.
struct BitmapCase {
    const char* name;
    std::vector<int> learned;
    std::vector<int> listed;  // the non-zero elements, in order
};

class ChannelBitmap : public ::testing::TestWithParam<BitmapCase> {};

// Each occupied channel n must stand at index n - 1 and the rest must be 0, so {9, 17, 25} gives 9
// at index 8, 17 at 16, 25 at 24 and 29 zeros. Counting the zeros catches an entry at a wrong
// index, which the loop over the listed channels alone would miss.
TEST_P(ChannelBitmap, ListsEveryOccupiedChannelAtItsIndex) {
    SimulatedGatewayFixture f;
    for (int n : GetParam().learned) {
        learn(f.state(), {n});
    }
    std::array<int, 32> channels{};
    int count = 0;
    ASSERT_EQ(f.transceiver.readChannelBitmap(channels, count), I2cResult::Success);
    EXPECT_EQ(count, static_cast<int>(GetParam().listed.size()));
    for (int n : GetParam().listed) {
        EXPECT_EQ(channels[static_cast<std::size_t>(n - 1)], n);
    }
    EXPECT_EQ(std::count(channels.begin(), channels.end(), 0), 32 - count);
    // The 32 channels are spread over four registers of eight, with one 10 ms wait for each
    // register read.
    EXPECT_EQ(f.clock.waits(), (std::vector<int>{10, 10, 10, 10}));
}

// The cases sit on the register borders: the last bit of the last register, a register with all
// bits set, no bit at all, and the first bit of the second, third and fourth registers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelBitmap,
    ::testing::Values(BitmapCase{"OnlyChannel32", {32}, {32}},
                      BitmapCase{"FirstRegisterFull", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
                      BitmapCase{"NoneOccupied", {}, {}},
                      BitmapCase{"FirstBitOfLaterRegisters", {9, 17, 25}, {9, 17, 25}}),
    CaseName());

// Channel 2 lies in the first register and channel 12 in the second. Transactions 1 and 2 read the
// first register, 3 selects the second and 4, its read, is refused. The result therefore reports
// the failure while channel 2 is already listed and channel 12 is not.
TEST(ChannelBitmapRead, StopsAtTheFirstFailedRegisterKeepingWhatWasFound) {
    SimulatedGatewayFixture f;
    learn(f.state(), {2, 12});
    f.sim().faults().nackTransaction = 4;  // select and read per register: the read of 0x21
    std::array<int, 32> channels{};
    int count = 0;
    EXPECT_EQ(f.transceiver.readChannelBitmap(channels, count), I2cResult::UnexpectedCount);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(channels[1], 2);
    EXPECT_EQ(channels[11], 0);
}

// A read that decides a write counts only when two reads of the occupancy agree: one byte
// misread in any of them is outvoted by the other two, the first or the second alike. Per
// register the bus carries the select and the value: eight data bytes per read.
TEST(ChannelBitmapRead, ConfirmedReadOutvotesOneMisreadByteInAnyRead) {
    // Data bytes are counted across reads, eight for each: byte 2 is the value of 0x20 in the
    // first read, byte 10 (8 + 2) the same value in the second, and bytes 11 and 12 are the select
    // and the value of 0x21 there. An inverted select makes the module answer from another
    // register, so it must be outvoted just like an inverted value.
    const struct {
        const char* what;
        int invertedByte;
        int reads;
    } cases[] = {
        {"no fault", 0, 2},
        {"the first read's value of 0x20", 2, 3},
        {"the second read's value of 0x20", 10, 3},
        {"the second read's value of 0x21", 12, 3},
        {"the second read's select of 0x21", 11, 3},
    };
    for (const auto& c : cases) {
        SimulatedGatewayFixture f;
        learn(f.state(), {2, 12});
        f.sim().faults().invertedByte = c.invertedByte;
        std::array<int, 32> channels{};
        int count = 0;
        ASSERT_EQ(f.transceiver.readConfirmedChannelBitmap(channels, count), I2cResult::Success) << c.what;
        EXPECT_EQ(count, 2) << c.what;
        std::array<int, 32> expected{};
        expected[1] = 2;
        expected[11] = 12;
        EXPECT_EQ(channels, expected) << c.what;
        // Four waits for each full read show how many reads were made: 8 when the first two agree,
        // 12 when a third has to decide.
        EXPECT_EQ(f.clock.waits().size(), static_cast<std::size_t>(4 * c.reads)) << c.what;
    }
}

// In 0xC3 the top bit is the start flag, the next one the stop flag, and the low bits count the
// bytes that follow: address 0xC4, register, value. A register read takes two transactions, a
// two-byte select (0xC2) and then a request for one byte from 0xC5, which is the address with the
// I2C read bit set.
TEST(RegisterAccess, RequestReportsAreByteExact) {
    SimulatedGatewayFixture f;
    std::uint8_t value = 0;
    EXPECT_EQ(f.transceiver.writeTransceiverRegister(0, 3), I2cResult::Success);
    EXPECT_EQ(f.transceiver.readTransceiverRegister(1, value), I2cResult::Success);
    EXPECT_EQ(f.sentReports(),
              (std::vector<Bytes>{reportOf({0x02, 0xC3, 0xC4, 0x00, 0x03}),
                                  reportOf({0x02, 0xC2, 0xC4, 0x01}), reportOf({0x03, 0x01, 0xC5})}));
}

// The request bytes are the same as on the other interface; the report length differs. The address
// probe is itself a one-byte read, which is why the last two expected reports are equal.
TEST(RegisterAccess, OneByteAccessesUse64ByteReportsOnTheIoWarrior56) {
    SimulatedGatewayFixture f(0x1503);
    std::uint8_t mode = 0;
    ASSERT_EQ(f.transceiver.writeTransceiverRegister(0, 3), I2cResult::Success);
    ASSERT_EQ(f.transceiver.readTransceiverRegister(0, mode), I2cResult::Success);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(toProbeByte(f.link.probeI2cAddress(0xC4).code), 1);
    EXPECT_EQ(f.sentReports(),
              (std::vector<Bytes>{reportOf({0x02, 0xC3, 0xC4, 0x00, 0x03}, 64),
                                  reportOf({0x02, 0xC2, 0xC4, 0x00}, 64), reportOf({0x03, 0x01, 0xC5}, 64),
                                  reportOf({0x03, 0x01, 0xC5}, 64)}));
}

// One answer of the interface and the code it must lead to. With complete set to false the answer
// does not arrive whole, which gives -1 even if its status byte is right.
struct StatusCase {
    const char* operation;
    std::uint8_t answerStatus;
    bool complete;
    int result;
};

// The expected count includes the address byte: 2 for a select (address, register), 3 for a
// register write (address, register, value), and 1 for the single byte read. Other counts give -3,
// and so does a set top bit even when the count below it fits, as in 0x82 for a select.
TEST(RegisterAccess, AnswerStatusMustBeTheCountOfBytesWritten) {
    const StatusCase cases[] = {
        {"select", 0x02, true, 1},   {"select", 0x03, true, -3}, {"select", 0x82, true, -3},
        {"select", 0x02, false, -1}, {"write", 0x03, true, 1},   {"write", 0x02, true, -3},
        {"write", 0x80, true, -3},   {"write", 0x03, false, -1}, {"read", 0x01, true, 1},
        {"read", 0x81, true, -3},    {"read", 0x02, true, -3},   {"read", 0x01, false, -1},
    };
    for (const StatusCase& c : cases) {
        ScriptedTransceiver f;
        auto [kit, transceiver] = f.parts();
        const std::string op = c.operation;
        DeviceResult result = I2cResult::NotTransferred;
        if (op == "select") {
            kit.answer({0x02, c.answerStatus}, c.complete);
            result = transceiver.selectTransceiverRegister(4);
        } else if (op == "write") {
            kit.answer({0x02, c.answerStatus}, c.complete);
            result = transceiver.writeTransceiverRegister(4, 9);
        } else {
            // A register read begins with a select, which must succeed here so that the planned
            // status meets the read itself.
            kit.answer({0x02, 0x02});
            kit.answer({0x03, c.answerStatus, 0x5A}, c.complete);
            std::uint8_t value = 0;
            result = transceiver.readTransceiverRegister(4, value);
            // The answer carries 0x5A in each read case, but the caller may see it only on
            // success; otherwise the variable keeps its 0.
            EXPECT_EQ(value, result.ok() ? 0x5A : 0) << op;
        }
        EXPECT_EQ(codeOf(result.code), c.result)
            << op << " status " << int(c.answerStatus) << " complete " << c.complete;
    }
}

// The module answers a read from the register it last pointed at: without a successful select
// that is another register's value.
TEST(RegisterAccess, AFailedSelectFailsTheRead) {
    // Pointers to members let one loop plant three different faults, each by the number of the
    // transaction it is to hit.
    const std::pair<const char*, int SimFaults::*> faults[] = {
        {"select not acknowledged", &SimFaults::nackTransaction},
        {"select answer lost", &SimFaults::readTimeout},
        {"select answer short", &SimFaults::shortAnswer},
    };
    for (const auto& [what, fault] : faults) {
        SimulatedGatewayFixture f;
        f.state().channels[0].customByte1 = 0x53;
        f.state().channels[0].customByte2 = 0xF0;
        // Selecting channel 0 and reading custom byte 1 leaves the module pointing at that
        // register. If the next select failed unnoticed, the read would deliver 0x53 as if it were
        // custom byte 2.
        ASSERT_EQ(f.transceiver.writeTransceiverRegister(Transceiver::ChannelRegister, 0),
                  I2cResult::Success);
        std::uint8_t value = 0;
        ASSERT_EQ(f.transceiver.readTransceiverRegister(Transceiver::CustomByte1Register, value),
                  I2cResult::Success);
        // Faults count from the moment they are set: 1 is the select of the next read, although
        // three transactions have gone before. The fault strikes once, so the repeated read
        // further down succeeds.
        f.sim().faults().*fault = 1;
        // A value that neither register holds, so that any write to the variable on failure would
        // show.
        value = 0x77;
        EXPECT_NE(f.transceiver.readTransceiverRegister(Transceiver::CustomByte2Register, value),
                  I2cResult::Success)
            << what;
        EXPECT_EQ(value, 0x77) << what;
        ASSERT_EQ(f.transceiver.readTransceiverRegister(Transceiver::CustomByte2Register, value),
                  I2cResult::Success)
            << what;
        EXPECT_EQ(value, 0xF0) << what;
    }
}

// A good answer is waiting, yet the failed request must decide the result: an answer cannot belong
// to a request that did not go out whole.
TEST(RegisterAccess, ReadGivesMinusTwoWhenTheRequestIsShort) {
    ScriptedTransceiver f;
    auto [kit, transceiver] = f.parts();
    kit.failWrites();
    kit.answer({0x02, 0x02});
    std::uint8_t value = 0;
    EXPECT_EQ(transceiver.readTransceiverRegister(1, value), I2cResult::RequestShort);
}

// Two key codes share a byte, the first in the low four bits: {3, 5} becomes 0x53 and {0, 15}
// becomes 0xF0. Writing sends the channel index to register 2 first, because registers 4 and 5 act
// on the selected channel.
TEST(KeyBytes, KeyCodesArePackedLowNibbleFirst) {
    SimulatedGatewayFixture f;
    const PackedKeys packed = packKeyCodes({3, 5, 0, 15});
    EXPECT_EQ(packed, (PackedKeys{0x53, 0xF0}));
    ASSERT_EQ(f.transceiver.writeKeyBytes(4, packed), I2cResult::Success);
    EXPECT_EQ(f.sentReports(), (std::vector<Bytes>{reportOf({0x02, 0xC3, 0xC4, 0x02, 0x04}),
                                                   reportOf({0x02, 0xC3, 0xC4, 0x04, 0x53}),
                                                   reportOf({0x02, 0xC3, 0xC4, 0x05, 0xF0})}));
    EXPECT_EQ(f.state().channels[4].customByte1, 0x53);
    EXPECT_EQ(f.state().channels[4].customByte2, 0xF0);

    // Drops the waits of the write, so that the list below shows those of the read alone: 10 ms
    // for each of the two key bytes.
    f.clock.clearWaits();
    const Transceiver::KeyBytesRead read = f.transceiver.readKeyBytes(4);
    EXPECT_EQ(read.failedStep, Transceiver::KeyReadStep::None);
    EXPECT_EQ(unpackKeyBytes(read.packed), (KeyCodes{3, 5, 0, 15}));
    EXPECT_EQ(f.clock.waits(), (std::vector<int>{10, 10}));
}

// Without a successful select the key bytes would land in whichever channel was selected before,
// so one report goes out and no more. The step in the result tells the caller that the key
// registers were not reached.
TEST(KeyBytes, AFailedChannelSelectLeavesTheKeyRegistersAlone) {
    SimulatedGatewayFixture f;
    f.sim().faults().nackTransaction = 1;
    const DeviceResult written = f.transceiver.writeKeyBytes(4, {0x53, 0xF0});
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(written.step, DeviceStep::SelectChannel);
    EXPECT_EQ(f.sentReports().size(), 1u);
    EXPECT_EQ(f.state().channels[4].customByte1, 0);
}

// The read takes five transactions: the channel write, then a select and a read for each of the
// two key bytes. Refusing number 1, 3 or 5 therefore hits one step each.
TEST(KeyBytes, ReadTellsWhichStepFailed) {
    const std::pair<int, Transceiver::KeyReadStep> cases[] = {
        {1, Transceiver::KeyReadStep::SelectChannel},
        {3, Transceiver::KeyReadStep::CustomByte1},  // select channel, select register 4, read
        {5, Transceiver::KeyReadStep::CustomByte2},
    };
    for (const auto& [failing, step] : cases) {
        SimulatedGatewayFixture f;
        f.sim().faults().nackTransaction = failing;
        EXPECT_EQ(f.transceiver.readKeyBytes(0).failedStep, step) << failing;
    }
}

// The pairs probe the borders: 11 in the top bits is success, 10 is rejected, and both 01 and 00
// mean still waiting. So 0x9F is rejected despite its low bits, and 0x7F waits although all its
// other bits are set.
TEST(StatusOutcome, OnlyTheTwoTopBitsCount) {
    const std::pair<std::uint8_t, TransceiverOutcome> cases[] = {
        {0xC0, TransceiverOutcome::Success},  {0xC5, TransceiverOutcome::Success},
        {0x80, TransceiverOutcome::Rejected}, {0x9F, TransceiverOutcome::Rejected},
        {0x7F, TransceiverOutcome::Waiting},  {0x40, TransceiverOutcome::Waiting},
        {0x00, TransceiverOutcome::Waiting},
    };
    for (const auto& [status, outcome] : cases) {
        EXPECT_EQ(outcomeOfStatus(status), outcome) << int(status);
    }
}

// Mode 3 is followed by 100 ms and mode 0 by 1000 ms. The third change goes to a module that no
// longer answers, and the list of waits stays at two entries.
TEST(Modes, ModeChangeWaitsOnlyAfterSuccess) {
    SimulatedGatewayFixture f;
    EXPECT_EQ(f.transceiver.writeModeAndWait(3), I2cResult::Success);
    EXPECT_EQ(f.transceiver.writeModeAndWait(0), I2cResult::Success);
    EXPECT_EQ(f.gateway().transceiver().mode(), 0);
    f.sim().faults().missingDevices.insert(0xC4);
    EXPECT_NE(f.transceiver.writeModeAndWait(2), I2cResult::Success);
    EXPECT_EQ(f.clock.waits(), (std::vector<int>{100, 1000}));
}

// A failed read is recorded as a test failure and gives 0, which counts as waiting.
std::uint8_t status(SimulatedGatewayFixture& f) {
    std::uint8_t status = 0;
    EXPECT_EQ(f.transceiver.readTransceiverRegister(Transceiver::StatusRegister, status), I2cResult::Success);
    return status;
}

// startLearning() takes an index, so 2 means channel 3. ID 0xBEEF is new and is stored there;
// 0x1001 belongs to channel 1 through learn(), so the module rejects it and the channel at index 3
// stays free.
TEST(Radio, LearningStoresANewTransmitterAndRefusesAKnownOne) {
    SimulatedGatewayFixture f;
    learn(f.state(), {1});
    ASSERT_EQ(f.transceiver.startLearning(2), I2cResult::Success);
    EXPECT_EQ(outcomeOfStatus(status(f)), TransceiverOutcome::Waiting);
    f.kit.pressKey(0xBEEF, 0);
    EXPECT_EQ(outcomeOfStatus(status(f)), TransceiverOutcome::Success);
    EXPECT_TRUE(f.state().channels[2].learned);
    EXPECT_EQ(f.state().channels[2].transmitterId, 0xBEEFu);

    ASSERT_EQ(f.transceiver.startLearning(3), I2cResult::Success);
    f.kit.pressKey(0x1001, 1);  // learned in channel 1 already
    EXPECT_EQ(outcomeOfStatus(status(f)), TransceiverOutcome::Rejected);
    EXPECT_FALSE(f.state().channels[3].learned);
}

// The channel select has no read-back: learning starts (mode 5) only once the selected channel
// reads back the marker written into it. Channel index 2 is chosen; its inverted index 29 is
// learned. Data bytes: mode 1 (1, 2), the select (3, 4), custom byte 1 (5, 6) and 2 (7, 8).
TEST(Radio, LearningStartsOnlyOnceTheSelectedChannelReadsBackItsMarker) {
    // Differs from the key bytes 0x53 and 0xF0 given to index 29, so a select that went astray to
    // that channel cannot pass for the right one.
    constexpr PackedKeys Marker{0xA5, 0x3E};
    const struct {
        const char* what;
        bool marked;
        int invertedByte;
        I2cResult result;
        std::size_t selects;
    } cases[] = {
        {"no fault", true, 0, I2cResult::Success, 1},
        {"the select's register, ignored", true, 3, I2cResult::Success, 2},
        {"the select's index, 2 taken as 29", true, 4, I2cResult::Success, 2},
        {"custom byte 1 read back", true, 6, I2cResult::Success, 2},
        {"custom byte 2's register", true, 7, I2cResult::Success, 2},
        {"no marker in the channel", false, 0, I2cResult::ReadBackDiffers, Transceiver::SelectAttempts},
    };
    // A fault strikes once, so the second select and read-back succeed. Inverting the index turns
    // 2 into 0xFD, whose low five bits are 29. A misread marker also costs a second select,
    // although the right channel was selected: the two cases cannot be told apart from outside.
    for (const auto& c : cases) {
        SimulatedGatewayFixture f;
        learn(f.state(), {30});
        f.state().channels[29].customByte1 = 0x53;
        f.state().channels[29].customByte2 = 0xF0;
        if (c.marked) {
            f.state().channels[2].customByte1 = Marker.ab;
            f.state().channels[2].customByte2 = Marker.cd;
        }
        const GatewayState before = f.state();
        f.sim().faults().invertedByte = c.invertedByte;
        const DeviceResult started = f.transceiver.startLearning(2, Marker);
        EXPECT_EQ(started.code, c.result) << c.what;
        // Counts the writes of index 2 into the channel register as they were sent, including one
        // that reached the module altered.
        EXPECT_EQ(registerWritePositions(f.sim().log(), Transceiver::ChannelRegister, 2).size(), c.selects)
            << c.what;
        // The key press shows which channel, if any, is really learning: it must fill index 2
        // after a successful start, and must never replace the transmitter at index 29.
        f.kit.pressKey(0xBEEF, 0);
        EXPECT_EQ(f.state().channels[29], before.channels[29]) << c.what;
        EXPECT_EQ(f.state().channels[2].learned, started.ok()) << c.what;
        if (!started.ok()) {
            EXPECT_EQ(started.step, DeviceStep::SelectChannel) << c.what;
            // The module is still in the preparing mode, so the learning mode was never entered
            // after the last failed attempt.
            EXPECT_EQ(f.gateway().transceiver().mode(), Transceiver::Prepare) << c.what;
        }
    }
}

// A read that is shown or acted on counts when two reads agree; an outcome that ends a wait
// counts when a second status read gives it too. Each read is a select and a read report.
TEST(Radio, ConfirmedReadsOutvoteOneMisreadAndTellThreeDifferentValues) {
    using Outcome = TransceiverOutcome;
    // The values are the module's answers in order. A status is compared by its outcome, not its
    // bits, so 0xC0 and 0xC1 confirm each other. Two status reads that disagree give waiting
    // rather than an error, while a register read three different ways fails and leaves the
    // caller's 0x77 alone.
    const struct {
        const char* what;
        bool status;
        Bytes values;
        I2cResult result;
        std::uint8_t value;
        Outcome outcome;
    } cases[] = {
        {"channel read twice alike", false, {4, 4}, I2cResult::Success, 4, {}},
        {"channel misread first", false, {27, 4, 4}, I2cResult::Success, 4, {}},
        {"channel misread second", false, {4, 27, 4}, I2cResult::Success, 4, {}},
        {"channel three ways", false, {4, 27, 0}, I2cResult::ReadBackDiffers, 0x77, {}},
        {"status waiting, read once", true, {0x00}, I2cResult::Success, 0, Outcome::Waiting},
        {"status 0x00 misread as 0xFF", true, {0xFF, 0x00}, I2cResult::Success, 0, Outcome::Waiting},
        {"status learned, read twice", true, {0xC0, 0xC1}, I2cResult::Success, 0, Outcome::Success},
        {"status rejected, read twice", true, {0x80, 0x80}, I2cResult::Success, 0, Outcome::Rejected},
        {"status learned, then rejected", true, {0xC0, 0x80}, I2cResult::Success, 0, Outcome::Waiting},
    };
    for (const auto& c : cases) {
        ScriptedTransceiver f;
        auto [kit, transceiver] = f.parts();
        // Each value needs two answers, one for the select and one for the read.
        for (const std::uint8_t value : c.values) {
            kit.answer({0x02, 0x02});
            kit.answer({0x03, 0x01, value});
        }
        std::uint8_t value = 0x77;
        Outcome outcome = Outcome::Waiting;
        const DeviceResult read =
            c.status ? transceiver.readConfirmedOutcome(outcome)
                     : transceiver.readConfirmedRegister(Transceiver::ChannelRegister, value);
        EXPECT_EQ(read.code, c.result) << c.what;
        // Two requests for each planned value show that reading stops as soon as the result is
        // settled: {4, 4} takes four reports, {27, 4, 4} six, and a waiting status just two.
        EXPECT_EQ(kit.written().size(), 2 * c.values.size()) << c.what;
        if (c.status) {
            EXPECT_EQ(outcome, c.outcome) << c.what;
        } else {
            EXPECT_EQ(value, c.value) << c.what;
            EXPECT_EQ(read.cause, read.ok() ? FailureCause::None : FailureCause::ReadsDisagree) << c.what;
        }
    }
}

// ID 0x1005 is channel 5, which the module reports as index 4 together with the key number.
TEST(Radio, SearchingReportsChannelAndKeyOfALearnedTransmitter) {
    SimulatedGatewayFixture f;
    learn(f.state(), {5});
    ASSERT_EQ(f.transceiver.writeTransceiverRegister(0, Transceiver::Receive), I2cResult::Success);
    f.kit.pressKey(0x1005, 2);
    EXPECT_EQ(outcomeOfStatus(status(f)), TransceiverOutcome::Success);
    std::uint8_t channel = 0, key = 0;
    EXPECT_EQ(f.transceiver.readTransceiverRegister(Transceiver::ChannelRegister, channel),
              I2cResult::Success);
    EXPECT_EQ(f.transceiver.readTransceiverRegister(Transceiver::KeyNumberRegister, key), I2cResult::Success);
    EXPECT_EQ(channel, 4);
    EXPECT_EQ(key, 2);

    // Writing the receive mode again starts a second search; this time the transmitter is one that
    // no channel holds.
    ASSERT_EQ(f.transceiver.writeTransceiverRegister(0, Transceiver::Receive), I2cResult::Success);
    f.kit.pressKey(0xFFFF, 0);
    EXPECT_EQ(outcomeOfStatus(status(f)), TransceiverOutcome::Rejected);
}

// Even a learned transmitter leaves the status at 0 in this mode.
TEST(Radio, KeyPressesInTheRestingModeAreNotReported) {
    SimulatedGatewayFixture f;
    learn(f.state(), {5});
    ASSERT_EQ(f.transceiver.writeTransceiverRegister(0, Transceiver::Resting), I2cResult::Success);
    f.kit.pressKey(0x1005, 0);
    EXPECT_EQ(status(f), 0);
}

// An erase is three writes: mode 1, the channel index, mode 6. It resets the whole channel, key
// bytes included.
TEST(Erase, ErasingAChannelFreesItAndStopsAtAFailedWrite) {
    SimulatedGatewayFixture f;
    learn(f.state(), {7, 8});
    f.state().channels[6].customByte1 = 0x42;
    ASSERT_EQ(f.transceiver.eraseChannel(6), I2cResult::Success);
    EXPECT_EQ(f.state().channels[6], TransceiverChannel{});

    f.sim().faults().nackTransaction = 2;  // the channel index
    EXPECT_NE(f.transceiver.eraseChannel(7), I2cResult::Success);
    EXPECT_TRUE(f.state().channels[7].learned);
    // Three reports for the first erase and two for the second: once the index is refused, mode 6
    // must not follow, since it would act on a channel that was not chosen.
    EXPECT_EQ(f.sentReports().size(), 3u + 2u);
}

// Occupied or not, all 32 channels are erased, so there are 32 waits even with three transmitters
// learned.
TEST(Erase, EraseAllClearsEveryChannelTenMsApart) {
    SimulatedGatewayFixture f;
    learn(f.state(), {1, 16, 32});
    ASSERT_EQ(f.transceiver.eraseAllChannels(), I2cResult::Success);
    for (const TransceiverChannel& channel : f.state().channels) {
        EXPECT_FALSE(channel.learned);
    }
    EXPECT_EQ(f.clock.waits(), std::vector<int>(32, 10));
}

// Channel 1 takes transactions 1 to 3 and channel 2 takes 4 to 6, so the refused one is the erase
// command itself, after a good select.
TEST(Erase, EraseAllFailsWhenAnEraseCommandIsNotAcknowledged) {
    SimulatedGatewayFixture f;
    learn(f.state(), {1, 2, 3});
    f.sim().faults().nackTransaction = 6;  // channel 2's mode 6
    EXPECT_NE(f.transceiver.eraseAllChannels(), I2cResult::Success);
    EXPECT_TRUE(f.state().channels[1].learned);
}

// The refused index of channel 2 ends the whole run: channel 1 is already free, and channel 3
// keeps its transmitter because it is never reached.
TEST(Erase, EraseAllStopsWhenAChannelCannotBeSelected) {
    SimulatedGatewayFixture f;
    learn(f.state(), {1, 2, 3});
    f.sim().faults().nackTransaction = 5;  // channel 1: mode 1, index, mode 6; channel 2: mode 1, index
    EXPECT_NE(f.transceiver.eraseAllChannels(), I2cResult::Success);
    EXPECT_FALSE(f.state().channels[0].learned);
    EXPECT_TRUE(f.state().channels[1].learned);
    EXPECT_TRUE(f.state().channels[2].learned);
}

// The mode is known only as writeModeAndWait() left it: any other write to the mode register, a
// failed transaction with the module or a new connection makes it unknown, so that the mode is
// set again rather than trusted.
TEST(ModeKnowledge, HoldsOnlyWhileNothingCouldHaveChangedTheMode) {
    // What happens after the mode was set, and whether the mode may still be taken as known
    // afterwards.
    struct Case {
        const char* name;
        std::function<void(SimulatedGatewayFixture&)> after;
        bool known;
    };
    const Case cases[] = {
        {"register reads and key bytes",
         [](SimulatedGatewayFixture& f) {
             // These accesses use the occupancy, channel and key registers and leave the mode
             // register alone, so the knowledge survives them.
             std::array<int, Transceiver::ChannelCount> channels{};
             int count = 0;
             EXPECT_EQ(f.transceiver.readChannelBitmap(channels, count), I2cResult::Success);
             EXPECT_EQ(f.transceiver.writeKeyBytes(0, {0x21, 0x43}), I2cResult::Success);
             EXPECT_EQ(f.transceiver.readKeyBytes(0).result, I2cResult::Success);
         },
         true},
        {"an erase",
         [](SimulatedGatewayFixture& f) { EXPECT_EQ(f.transceiver.eraseChannel(3), I2cResult::Success); },
         false},
        {"a learn start",
         [](SimulatedGatewayFixture& f) { EXPECT_EQ(f.transceiver.startLearning(3), I2cResult::Success); },
         false},
        {"a failed register write",
         [](SimulatedGatewayFixture& f) {
             // The write is aimed at the channel register, not the mode, and still costs the
             // knowledge, because it is the failure that counts.
             f.sim().faults().nackTransaction = 1;
             EXPECT_NE(f.transceiver.writeTransceiverRegister(Transceiver::ChannelRegister, 1),
                       I2cResult::Success);
         },
         false},
        {"a failed register read",
         [](SimulatedGatewayFixture& f) {
             f.sim().faults().nackTransaction = 2;  // the read after its select
             std::uint8_t value = 0;
             EXPECT_NE(f.transceiver.readTransceiverRegister(Transceiver::StatusRegister, value),
                       I2cResult::Success);
         },
         false},
        {"a new connection", [](SimulatedGatewayFixture& f) { f.transceiver.forgetMode(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedGatewayFixture f;
        // A new transceiver must not assume a mode, or the first mode change could be skipped.
        EXPECT_FALSE(f.transceiver.isKnownInMode(Transceiver::Receive)) << "nothing known at first";
        ASSERT_EQ(f.transceiver.writeModeAndWait(Transceiver::Receive), I2cResult::Success);
        EXPECT_TRUE(f.transceiver.isKnownInMode(Transceiver::Receive));
        EXPECT_FALSE(f.transceiver.isKnownInMode(Transceiver::Resting));
        c.after(f);
        EXPECT_EQ(f.transceiver.isKnownInMode(Transceiver::Receive), c.known);
        // Where the mode is held to be known, it must also be the one the simulated module is
        // really in.
        if (c.known) {
            EXPECT_EQ(f.gateway().transceiver().mode(), Transceiver::Receive);
        }
    }
}

}  // namespace
