#include <gtest/gtest.h>

#include <functional>

#include "CoreFixture.h"
#include "config/ConfigurationWriter.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"

namespace {

// The EEPROM write transactions in the report log as their start addresses, in order (the
// address-only writes that set the pointer for a read are left out).
std::vector<int> eepromWriteAddresses(const std::vector<ReportLogEntry>& log) {
    std::vector<int> addresses;
    for (const ReportLogEntry& entry : log) {
        const auto& b = entry.bytes;
        if (entry.direction == ReportLogEntry::Direction::ToInterface && b[0] == 0x02 && (b[1] & 0x80) &&
            b[1] != 0xC3 && b[2] == 0xA0) {
            addresses.push_back(b[3] << 8 | b[4]);
        }
    }
    return addresses;
}

// The channels whose key bytes were written (custom byte 1 or 2 set after a channel was chosen).
std::vector<int> keyByteChannels(const std::vector<ReportLogEntry>& log) {
    std::vector<int> channels;
    int chosen = -1;
    for (const ReportLogEntry& entry : log) {
        const auto& b = entry.bytes;
        if (entry.direction != ReportLogEntry::Direction::ToInterface || b[0] != 0x02 || b[1] != 0xC3 ||
            b[2] != 0xC4) {
            continue;
        }
        if (b[3] == 0x02) {
            chosen = b[4];
        } else if (b[3] == 4 && chosen >= 0) {
            channels.push_back(chosen);
        }
    }
    return channels;
}

// How many write transactions went to the DALI bridge.
int bridgeWrites(const std::vector<ReportLogEntry>& log) {
    int writes = 0;
    for (const ReportLogEntry& entry : log) {
        const auto& b = entry.bytes;
        writes += entry.direction == ReportLogEntry::Direction::ToInterface && b[0] == 0x02 &&
                  (b[1] & 0x80) && b[2] == 0x40 && b.size() > 4 && (b[1] & 0x3F) > 2;
    }
    return writes;
}

// Channels 2, 5 and 17 learned; channel 1 named after the worked example of the names block.
class Transfer : public ::testing::Test {
protected:
    Transfer() {
        learnChannel(f.gateway(), 2);
        learnChannel(f.gateway(), 5);
        learnChannel(f.gateway(), 17);
        putText(f.gateway(), 0x0000, QString(6144, u'#'));
        f.connect();
        f.user.messages.clear();
        f.user.events.clear();
        f.sim().clearLog();
        f.clock.clearWaits();
        // The worked example: one named channel, the others free after a read.
        for (ChannelRecord& record : f.session.model().channels) {
            record.channelNumber = 0;
            record.transmitterName.clear();
        }
        ChannelRecord& first = f.session.model().channels[0];
        first.channelNumber = 1;
        first.transmitterName = QStringLiteral("Flur");
        first.keyNames = {"Licht", "Aus", "", ""};
        f.session.model().channels[1].keyCodes = {2, 3, 0, 1};
        f.session.model().channels[4].keyCodes = {4, 0, 6, 0};
        f.session.model().channels[16].keyCodes = {14, 15, 14, 15};
        f.session.model().channels[4].keyMarks = {1, 0, 0, 0};
        f.session.model().channels[4].channelMark = 1;
    }

    // The key-byte writes as (channel index, byte #1, byte #2), in order; a channel selected
    // only to read its bytes back is left out.
    std::vector<std::array<int, 3>> keyByteWrites() {
        std::vector<std::array<int, 3>> writes;
        for (const ReportLogEntry& entry : f.sim().log()) {
            const auto& b = entry.bytes;
            if (entry.direction != ReportLogEntry::Direction::ToInterface || b[0] != 0x02 || b[1] != 0xC3 ||
                b[2] != 0xC4) {
                continue;
            }
            if (b[3] == 0x02) {
                if (!writes.empty() && writes.back()[1] < 0) {
                    writes.pop_back();
                }
                writes.push_back({b[4], -1, -1});
            } else if (!writes.empty() && (b[3] == 4 || b[3] == 5)) {
                writes.back()[b[3] - 3] = b[4];
            }
        }
        if (!writes.empty() && writes.back()[1] < 0) {
            writes.pop_back();
        }
        return writes;
    }

    // The EEPROM write transactions as their start addresses, in order (the address-only
    // writes that set the pointer for a read are left out).
    std::vector<int> eepromPieceAddresses() { return eepromWriteAddresses(f.sim().log()); }

    CoreFixture f;
};

TEST_F(Transfer, TheExampleBlockGoesToTheEepromInPiecesThenTheKeyBytesInListOrder) {
    const QString expected = QStringLiteral("1;Flur;Licht;Aus;;\\") +
                             QStringLiteral("0;;;;;\\").repeated(31) + QStringLiteral("\\END");
    ASSERT_EQ(expected.size(), 240);
    ASSERT_EQ(buildChannelNamesText(f.session.model().channels), expected);

    ConfigurationWriter(f.session).transferConfigurationCommand();

    EXPECT_EQ(textAt(f.gateway(), 0x0000, 240), expected);
    EXPECT_EQ(f.gateway().eeprom[240], '#') << "bytes behind the block stay as they were";
    // One step for each of the eight pieces and the three channels' key bytes.
    QStringList expectedProgress{"progress.open 135/134 max=11"};
    for (int step = 1; step <= 11; ++step) {
        expectedProgress << QStringLiteral("progress.position %1").arg(step);
    }
    expectedProgress << "progress.close";
    EXPECT_EQ(f.user.eventsStartingWith(QStringLiteral("progress")), expectedProgress);

    // Eight pieces: seven of 32 bytes and one of 16 at 0x00E0.
    EXPECT_EQ(eepromPieceAddresses(), (std::vector<int>{0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0}));
    EXPECT_EQ(keyByteWrites(),
              (std::vector<std::array<int, 3>>{{1, 0x32, 0x10}, {4, 0x04, 0x06}, {16, 0xFE, 0xFE}}));
    EXPECT_EQ(f.gateway().channels[16].customByte1, 0xFE);
    EXPECT_EQ(f.session.model().channels[16].packed, (PackedKeys{0xFE, 0xFE})) << "as the module holds them";

    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::TransferQuestion}, {TextId::DataSaved}}));
    EXPECT_EQ(f.session.model().channels[4].channelMark, 0);
    EXPECT_EQ(f.session.model().channels[4].keyMarks, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels), 0);
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
}

TEST_F(Transfer, AnEepromThatTakesNoPieceWritesNoKeyBytesAndKeepsTheChangesUnsaved) {
    const int before = countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels);
    ASSERT_GT(before, 0);
    const PackedKeys asRead = f.session.model().channels[16].packed;
    f.sim().faults().missingDevices.insert(0xA0);
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_EQ(f.session.model().channels[16].packed, asRead) << "planning the write changed nothing";
    // The confirming read of the changed run, before the first write, meets the missing EEPROM
    // (twice): the transfer ends there and nothing is written.
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Fehler", "EEPROM konnte nicht gelesen werden"}}));
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::TransferQuestion}, {TextId::WriteError}}));
    EXPECT_TRUE(keyByteWrites().empty());
    EXPECT_EQ(f.session.model().channels[4].channelMark, 1);
    EXPECT_EQ(countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels), before);
    EXPECT_EQ(textAt(f.gateway(), 0x0000, 4), QStringLiteral("####"));
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2) << "the module rests again, failed or not";

    // The changes stayed unsaved: the same command, run again, completes the write.
    f.sim().faults().missingDevices.clear();
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_EQ(textAt(f.gateway(), 0x0000, 19), QStringLiteral("1;Flur;Licht;Aus;;\\"));
    EXPECT_EQ(f.gateway().channels[16].customByte1, 0xFE);
    EXPECT_EQ(countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels), 0);
}

// The list read after a transfer shows the rows a later transfer writes key bytes for: one byte
// misread anywhere in it (its occupancy reads, select or value, then the resting mode) is
// outvoted, and the rows are those of a clean run.
TEST_F(Transfer, OneMisreadByteInTheListReadAfterwardsShowsTheRightRows) {
    const GatewayState old = f.gateway();
    const ConfigurationModel before = f.session.model();
    // The same transfer each time, from the same gateway and window; gives the data bytes left
    // uncounted by the fault.
    const auto transfer = [&](int invertedByte) {
        f.gateway() = old;
        f.session.restoreModel(before);
        f.session.image().clear();  // as after a connect to the restored gateway
        f.user.messages.clear();
        f.sim().faults() = SimFaults{};
        f.sim().faults().invertedByte = invertedByte;
        ConfigurationWriter(f.session).transferConfigurationCommand();
        return f.sim().faults().invertedByte;
    };
    constexpr int Uncounted = 1 << 30;  // counts the bus's data bytes down without firing
    const int dataBytes = Uncounted - transfer(Uncounted);
    const std::vector<ChannelRow> rows = f.session.model().rows();
    ASSERT_EQ(rows.size(), 3u);
    // The last bytes: two occupancy reads of four registers (select and value each), then the
    // resting mode (register and value).
    constexpr int ListBytes = 2 * 4 * 2 + 2;
    for (int position = dataBytes - ListBytes + 1; position <= dataBytes; ++position) {
        transfer(position);
        EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::TransferQuestion}, {TextId::DataSaved}}))
            << "byte " << position;
        EXPECT_EQ(f.session.model().rows(), rows) << "byte " << position;
    }
}

// One lost or refused report in the middle of a piece leaves old and new bytes mixed: every
// piece and every channel's key bytes are read back and written again when they differ.
TEST_F(Transfer, APieceOrKeyBytesSpoiledByOneFaultAreWrittenAgain) {
    const std::pair<const char*, int SimFaults::*> faults[] = {
        {"not acknowledged", &SimFaults::nackTransaction},
        {"answer lost", &SimFaults::readTimeout},
        {"request short", &SimFaults::shortWrite},
    };
    const QString expected = buildChannelNamesText(f.session.model().channels);
    const ChannelTable intended = f.session.model().channels;
    const GatewayState old = f.gateway();
    for (const auto& [what, fault] : faults) {
        // The writing ends near transaction 45: the list read after it, which reads the occupancy
        // until two reads agree, follows (a fault there is the list's, told as a read error).
        for (int position : {4, 9, 40, 45, 200}) {
            f.gateway() = old;
            f.session.image().clear();  // as after a connect to the restored gateway
            f.session.model().channels = intended;
            f.user.messages.clear();
            f.sim().faults().*fault = position;
            ConfigurationWriter(f.session).transferConfigurationCommand();
            f.sim().faults() = SimFaults{};
            EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::TransferQuestion}, {TextId::DataSaved}}))
                << what << " at " << position;
            EXPECT_EQ(textAt(f.gateway(), 0x0000, static_cast<int>(expected.size())), expected)
                << what << " at " << position;
            EXPECT_EQ(f.gateway().channels[4].customByte1, 0x04) << what << " at " << position;
            EXPECT_EQ(f.gateway().channels[16].customByte2, 0xFE) << what << " at " << position;
        }
    }
}

TEST_F(Transfer, CancelWritesNothing) {
    f.user.answers = {UserAnswer::Cancel};
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_TRUE(f.sim().log().empty());
    EXPECT_TRUE(f.user.events.isEmpty());
}

TEST_F(Transfer, QuestionBeforeTheTransferAsksSomethingInBothLanguages) {
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_TRUE(f.user.messages[0].text.endsWith(QStringLiteral("Wollen Sie fortfahren?")));
    f.session.texts().setLanguage(Language::EnglishId);
    f.user.answers = {UserAnswer::Cancel};
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_TRUE(f.user.messages.back().text.endsWith(QStringLiteral("Do you want to continue?")));
}

TEST_F(Transfer, AWholeNumberOfPiecesWritesNoEmptyPiece) {
    ChannelTable table = f.session.model().channels;
    // Lengthen the name until the block is a multiple of 32 bytes.
    while (buildChannelNamesText(table).size() % 32 != 0) {
        table[0].transmitterName += u'x';
    }
    f.session.model().channels = table;
    ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
    const int pieces = static_cast<int>(buildChannelNamesText(table).size() / 32);
    EXPECT_EQ(static_cast<int>(eepromPieceAddresses().size()), pieces);
}

// A transfer sends only what differs from what the gateway was read or written to hold: for
// typical edits on both interface classes, which pieces, key bytes and blocks go, and what the
// gateway holds afterwards.
struct EditCase {
    const char* name;
    std::function<void(GatewaySession&)> edit;
    std::vector<int> pieces;  // EEPROM addresses written
    std::vector<int> keys;    // channels whose key bytes were written
    int bridge;               // bridge block writes
};

class WriteOnlyWhatChanged : public ::testing::TestWithParam<std::tuple<std::uint16_t, EditCase>> {};

TEST_P(WriteOnlyWhatChanged, SendsOnlyTheDifferingPiecesKeysAndBlock) {
    const auto& [productId, c] = GetParam();
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x32, 0x10);
    learnChannel(state, 2, 0x04, 0x06);
    const QString names = QStringLiteral("1;Flur;Licht;Aus;;\\2;Küche;Decke;;;\\") +
                          QStringLiteral("0;;;;;\\").repeated(30) + QStringLiteral("\\END");
    putText(state, 0x0000, names);
    CoreFixture f(state, productId);
    f.connect();
    // The read mends channel 1's key pair (a two-key function on key A); that goes first.
    ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
    f.sim().clearLog();
    f.user.messages.clear();

    c.edit(f.session);
    ConfigurationWriter(f.session).transferConfigurationCommand();

    const auto& log = f.sim().log();
    EXPECT_EQ(eepromWriteAddresses(log), c.pieces);
    EXPECT_EQ(keyByteChannels(log), c.keys);
    EXPECT_EQ(bridgeWrites(log), c.bridge);
    const bool nothing = c.pieces.empty() && c.keys.empty() && c.bridge == 0;
    EXPECT_EQ(f.user.messageTextIds().back(),
              std::vector<TextId>{nothing ? TextId::NothingToTransfer : TextId::DataSaved});
    // The gateway holds the whole configuration as the model has it.
    const QString expected = buildChannelNamesText(f.session.model().channels);
    EXPECT_EQ(textAt(f.gateway(), 0x0000, static_cast<int>(expected.size())), expected);
    for (int channel : {0, 1}) {
        const PackedKeys packed =
            packKeyCodes(f.session.model().channels[static_cast<std::size_t>(channel)].keyCodes);
        EXPECT_EQ(f.gateway().channels[static_cast<std::size_t>(channel)].customByte1, packed.ab);
        EXPECT_EQ(f.gateway().channels[static_cast<std::size_t>(channel)].customByte2, packed.cd);
    }
    // A second transfer finds nothing left to send.
    f.sim().clearLog();
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_TRUE(eepromWriteAddresses(f.sim().log()).empty());
    EXPECT_TRUE(keyByteChannels(f.sim().log()).empty());
    EXPECT_EQ(f.user.messageTextIds().back(), std::vector<TextId>{TextId::NothingToTransfer});
}

INSTANTIATE_TEST_SUITE_P(
    TypicalEdits, WriteOnlyWhatChanged,
    ::testing::
        Combine(::testing::Values(std::uint16_t{0x1501}, std::uint16_t{0x1503}),
                ::testing::Values(
                    EditCase{"Nothing", [](GatewaySession&) {}, {}, {}, 0},
                    // "Licht" -> "Lampe": the same length, inside the first piece.
                    EditCase{"OneKeyName",
                             [](GatewaySession& s) {
                                 s.model().channels[0].keyNames[0] = QStringLiteral("Lampe");
                             },
                             {0x0000},
                             {},
                             0},
                    // "Decke" -> "Decken" ends the first piece as before but moves everything after it by
                    // one byte: the pieces from the second to the end of the block.
                    EditCase{"OneLongerKeyName",
                             [](GatewaySession& s) {
                                 s.model().channels[1].keyNames[0] = QStringLiteral("Decken");
                             },
                             {0x0020, 0x0040, 0x0060, 0x0080, 0x00A0, 0x00C0, 0x00E0},
                             {},
                             0},
                    EditCase{"OneKeyCode",
                             [](GatewaySession& s) { s.model().channels[1].keyCodes[2] = 5; },
                             {},
                             {1},
                             0},
                    // A function's codes go to the bridge; its name to the function names block.
                    EditCase{
                        "OneFunction",
                        [](GatewaySession& s) {
                            s.model().functionTable[5].valueByte = 0x40;
                            s.model().functionTable[5].name = QStringLiteral("DIMMEN 26% Alle");
                        },
                        {0x1C80},
                        {},
                        1})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == 0x1501 ? "IoWarrior24_" : "IoWarrior56_") +
               std::get<1>(info.param).name;
    });

// The EEPROM's fast timing: after each page write the program asks the chip until it
// acknowledges, and falls back to the fixed waits when the chip is slower than its data sheet says.
class EepromTiming : public ::testing::TestWithParam<std::uint16_t> {
protected:
    EepromTiming() : f(gateway(), GetParam()) {
        f.connect();
        EXPECT_TRUE(
            ConfigurationWriter(f.session).writeConfiguration().ok());  // the key pair the read mended
        f.sim().clearLog();
        f.clock.clearWaits();
        f.session.model().channels[0].keyNames[0] = QStringLiteral("Lampe");
    }
    static GatewayState gateway() {
        GatewayState state = configuredGateway();
        learnChannel(state, 1, 0x32, 0x10);
        putText(state, 0x0000,
                QStringLiteral("1;Flur;Licht;Aus;;\\") + QStringLiteral("0;;;;;\\").repeated(31) +
                    QStringLiteral("\\END"));
        return state;
    }
    // Address writes the EEPROM answered as asked: acknowledged (each sets its pointer) or
    // refused (busy with a write cycle).
    int addressWrites(bool acknowledged) {
        int matching = 0;
        bool addressWrite = false;
        for (const ReportLogEntry& entry : f.sim().log()) {
            const auto& b = entry.bytes;
            if (entry.direction == ReportLogEntry::Direction::ToInterface) {
                addressWrite = b[0] == 0x02 && b[1] == 0xC3 && b[2] == 0xA0;
            } else if (entry.direction == ReportLogEntry::Direction::FromInterface && addressWrite) {
                matching += ((b[1] & 0x80) == 0) == acknowledged ? 1 : 0;
            }
        }
        return matching;
    }
    int refusedAddressWrites() { return addressWrites(false); }
    int acceptedAddressWrites() { return addressWrites(true); }
    int count(int wait) {
        return static_cast<int>(std::count(f.clock.waits().begin(), f.clock.waits().end(), wait));
    }
    bool namesAsModel() {
        const QString expected = buildChannelNamesText(f.session.model().channels);
        return textAt(f.gateway(), 0x0000, static_cast<int>(expected.size())) == expected;
    }
    CoreFixture f;
};

TEST_P(EepromTiming, FastTimingWaitsOnlyForTheChipsAcknowledge) {
    ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
    EXPECT_TRUE(namesAsModel());
    EXPECT_TRUE(f.session.usesFastTiming());
    EXPECT_EQ(count(50) + count(10) + count(5), 0) << "no fixed wait around the piece";
    // With 1 ms a report the chip is asked before its 5 ms are over: it refuses, and is asked
    // again until it acknowledges.
    if (GetParam() == 0x1503) {
        EXPECT_GT(refusedAddressWrites(), 0);
    }
    EXPECT_TRUE(f.logEntries().empty());
}

TEST_P(EepromTiming, ForcedFixedTimingWaitsAsBefore) {
    f.session.setFixedTimingForced(true);
    ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
    EXPECT_TRUE(namesAsModel());
    EXPECT_EQ(count(50), 1) << "before the one piece";
    EXPECT_GT(count(5), 0);
    EXPECT_EQ(refusedAddressWrites(), 0);
}

// One answer held up anywhere in a transfer (a busy host) is no sign of a slow chip: the fast
// timing stays, and each piece is still read back as written.
TEST_P(EepromTiming, OneLateAnswerAnywhereKeepsTheFastTiming) {
    int edit = 0;
    for (int lateMs : {8, 20, 50}) {
        for (int answer = 1; answer <= 12; ++answer) {
            f.session.model().channels[0].keyNames[0] = QStringLiteral("Lamp%1").arg(++edit % 10);
            f.sim().faults().lateAnswer = answer;
            f.sim().faults().lateAnswerMs = lateMs;
            ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success)
                << "answer " << answer << " late by " << lateMs << " ms";
            EXPECT_TRUE(namesAsModel()) << "answer " << answer << " late by " << lateMs << " ms";
            ASSERT_TRUE(f.session.usesFastTiming()) << "answer " << answer << " late by " << lateMs << " ms";
        }
    }
    EXPECT_TRUE(f.logEntries().empty());
}

// A single lost or refused report is written again with the fast timing; only a second failure
// in a row gives it up.
TEST_P(EepromTiming, OnlyTwoFailuresInARowEndTheFastTiming) {
    // The confirming read of the changed run (the address set, the read) comes first: the
    // third transaction is the piece's write.
    constexpr int PiecesWrite = 3;
    f.sim().faults().nackTransaction = PiecesWrite;
    ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
    EXPECT_TRUE(namesAsModel());
    EXPECT_TRUE(f.session.usesFastTiming());
    EXPECT_TRUE(f.logEntries().empty());

    f.session.model().channels[0].keyNames[0] = QStringLiteral("Licht");
    f.sim().faults().sticky = true;  // every try of the write fails, the confirming read passes
    f.sim().faults().nackTransaction = PiecesWrite;
    EXPECT_NE(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
    EXPECT_FALSE(f.session.usesFastTiming());
    EXPECT_EQ(f.logEntries().front(),
              (LogEntries::value_type{"Hinweis", "EEPROM: feste Wartezeiten ab jetzt"}));
}

// One lost or refused report in the read that confirms the places before the first write is no
// reason to refuse the transfer: the places are read again, and the piece is written.
TEST_P(EepromTiming, OneFaultInTheConfirmingReadReadsItAgain) {
    const std::pair<const char*, int SimFaults::*> faults[] = {
        {"not acknowledged", &SimFaults::nackTransaction},
        {"answer lost", &SimFaults::readTimeout},
        {"answer short", &SimFaults::shortAnswer},
        {"request short", &SimFaults::shortWrite},
    };
    int edit = 0;
    for (const auto& [what, fault] : faults) {
        for (int position : {1, 2}) {  // the confirming read's address set and its read
            f.session.model().channels[0].keyNames[0] = QStringLiteral("Lamp%1").arg(++edit % 10);
            f.sim().faults().*fault = position;
            ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success)
                << what << " at " << position;
            EXPECT_TRUE(namesAsModel()) << what << " at " << position;
            f.sim().faults() = SimFaults{};
        }
    }
    EXPECT_TRUE(f.logEntries().empty());
}

// The ask for the acknowledge leaves the pointer at the piece: its read-back sets no address of
// its own. With the fixed waits nobody asked, and the read-back sets it once.
TEST_P(EepromTiming, EachPieceIsAddressedOnceForItsReadBack) {
    for (bool fixed : {false, true}) {
        f.session.setFixedTimingForced(fixed);
        f.session.model().channels[0].keyNames[0] = fixed ? QStringLiteral("Licht") : QStringLiteral("Lampe");
        f.sim().clearLog();
        ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
        EXPECT_TRUE(namesAsModel());
        // With the fixed waits the confirming read before the write sets the address once more.
        EXPECT_EQ(acceptedAddressWrites(), fixed ? 2 : 1) << (fixed ? "fixed" : "fast");
    }
}

// The fast timing reads a channel's key bytes back at once and judges them by the answers; the
// fixed timing waits before each of the two reads.
TEST_P(EepromTiming, KeyBytesAreReadBackWithoutFixedWaitsInTheFastTiming) {
    f.session.model().channels[0].keyNames[0] = QStringLiteral("Licht");  // the names as held
    for (bool fixed : {false, true}) {
        f.session.setFixedTimingForced(fixed);
        f.session.model().channels[0].keyCodes =
            unpackKeyBytes({fixed ? std::uint8_t{0x20} : std::uint8_t{0x42}, 0x06});
        f.clock.clearWaits();
        ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
        EXPECT_EQ(f.gateway().channels[0].customByte1, fixed ? 0x20 : 0x42);
        EXPECT_EQ(f.gateway().channels[0].customByte2, 0x06);
        // The confirming read of the key bytes before the write reads them as a read does, with
        // its two waits; the read-back after the write waits only with the fixed timing.
        EXPECT_EQ(count(10), fixed ? 4 : 2) << (fixed ? "fixed" : "fast");
    }
}

// A changed range of many pieces is read back once, every byte of it, and each piece compared on
// its own: a byte garbled on the bus is found and its piece written again.
TEST_P(EepromTiming, AChangedRangeIsReadBackOnceAndEachPieceCompared) {
    // Per piece the bus carries the address and its 32 bytes, then the accepted ask's address.
    const int piece = 2 + 32 + 2;
    int edit = 0;
    for (bool garble : {false, true}) {
        ++edit;
        for (ChannelRecord& record : f.session.model().channels) {
            record.transmitterName = QStringLiteral("Sender %1").arg(edit);
        }
        const QString expected = buildChannelNamesText(f.session.model().channels);
        // The confirming read of the whole range comes before the first write: its address and
        // its bytes. The garbled byte lies in the sixth piece's write.
        const int confirmingRead = 2 + static_cast<int>(expected.size());
        const int garbled = garble ? confirmingRead + 5 * piece + 20 : 0;
        f.sim().clearLog();
        f.sim().faults().invertedByte = garbled;
        ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), I2cResult::Success);
        EXPECT_TRUE(namesAsModel());
        EXPECT_TRUE(f.session.usesFastTiming());
        int bytesRead = 0;
        int readRequests = 0;
        for (const ReportLogEntry& entry : f.sim().log()) {
            const auto& b = entry.bytes;
            if (entry.direction == ReportLogEntry::Direction::ToInterface && b[0] == 0x03 && b[2] == 0xA1) {
                bytesRead += b[1];
                ++readRequests;
            }
        }
        // Without a fault each byte twice (the confirming read, the read-back), each time in reads
        // of many pieces at a time; with one, the spoiled piece read on its own, the two places
        // an inverted address byte would have sent it to, and its read-back after the rewrite.
        EXPECT_EQ(bytesRead, 2 * expected.size() + (garbled ? 4 * 32 : 0)) << "garbled byte " << garbled;
        if (!garbled) {
            EXPECT_LT(readRequests / 2, static_cast<int>(eepromWriteAddresses(f.sim().log()).size()) / 2);
        }
    }
}

// With nothing changed the transfer neither sends a report nor waits: the gateway holds it all.
TEST_P(EepromTiming, NothingChangedSendsNothingAndWaitsNothing) {
    f.session.model().channels[0].keyNames[0] = QStringLiteral("Licht");  // back to what is held
    f.session.model().channels[0].keyMarks[0] = 1;
    const std::int64_t before = f.clock.nowMs();
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_TRUE(f.sim().log().empty());
    EXPECT_EQ(f.clock.nowMs() - before, 0);
    EXPECT_EQ(f.user.messageTextIds().back(), std::vector<TextId>{TextId::NothingToTransfer});
    EXPECT_EQ(f.session.model().channels[0].keyMarks[0], 0);
    EXPECT_EQ(countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels), 0);
}

// The transfer command sets the module listening, writes, reads the list again and lets it
// rest. The fast timing does not set listening a second time for the list (the module is in it,
// nothing since changed it); the fixed timing does, as it always did. The gateway ends the same.
TEST_P(EepromTiming, TheListIsReadAgainWithoutSettingTheModeTheModuleIsIn) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed timing" : "fast timing");
        f.session.setFixedTimingForced(fixed);
        f.session.model().channels[0].keyNames[0] = fixed ? QStringLiteral("Birne") : QStringLiteral("Lampe");
        f.session.model().channels[0].keyCodes[1] = fixed ? 3 : 4;  // key bytes too
        f.sim().clearLog();
        ConfigurationWriter(f.session).transferConfigurationCommand();
        std::vector<int> modes;
        for (const ReportLogEntry& entry : f.sim().log()) {
            const auto& b = entry.bytes;
            if (entry.direction == ReportLogEntry::Direction::ToInterface && b[0] == 0x02 && b[1] == 0xC3 &&
                b[2] == 0xC4 && b[3] == 0x00) {
                modes.push_back(b[4]);
            }
        }
        EXPECT_EQ(modes, fixed ? (std::vector<int>{3, 3, 2}) : (std::vector<int>{3, 2}));
        EXPECT_TRUE(namesAsModel());
        EXPECT_EQ(f.gateway().channels[0].customByte1 >> 4, fixed ? 3 : 4);
        EXPECT_EQ(f.user.rows.size(), 1u) << "the list read again";
        EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(InterfaceClasses, EepromTiming, ::testing::Values(0x1501, 0x1503),
                         [](const auto& info) {
                             return info.param == 0x1503 ? "IoWarrior56" : "IoWarrior24";
                         });

// A chip slower than its 5 ms (12 ms here): the fast timing gives up on it, the piece is
// written again with the fixed waits, which the chip meets, and the fixed waits stay for the run.
TEST(EepromTimingFallback, AChipSlowerThanItsDataSheetMakesTheProgramKeepTheFixedWaits) {
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x32, 0x10);
    putText(state, 0x0000, QStringLiteral("1;Flur;Licht;Aus;;\\END"));
    CoreFixture f(state, 0x1503);
    f.connect();
    f.sim().gateway()->eeprom().setWriteCycleMs(12);
    f.session.model().channels[0].keyNames[0] = QStringLiteral("Lampe");
    f.session.model().channels[0].keyNames[1] = QString(40, u'x');  // two pieces
    ConfigurationWriter(f.session).transferConfigurationCommand();
    const QString expected = buildChannelNamesText(f.session.model().channels);
    EXPECT_EQ(textAt(f.gateway(), 0x0000, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(f.user.messageTextIds().back(), std::vector<TextId>{TextId::DataSaved});
    EXPECT_FALSE(f.session.usesFastTiming());
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Hinweis", "EEPROM: feste Wartezeiten ab jetzt"}}));
}

}  // namespace

// The key bytes read at the connect are what the gateway holds: a change to any other pair is
// written, and the unchanged pairs are not written again.
struct KeyPairCase {
    const char* name;
    std::uint8_t readAb, readCd;  // as learned on the gateway
    std::uint8_t newAb, newCd;    // what the user chose
};

class KeyBytesAsRead : public ::testing::TestWithParam<KeyPairCase> {};

TEST_P(KeyBytesAsRead, AChangedPairReachesTheGatewayAfterAFreshConnect) {
    const KeyPairCase& c = GetParam();
    GatewayState state = configuredGateway();
    learnChannel(state, 3, c.readAb, c.readCd);
    CoreFixture f(state);
    f.connect();
    f.sim().clearLog();

    f.session.model().channels[2].keyCodes = unpackKeyBytes({c.newAb, c.newCd});
    ConfigurationWriter(f.session).transferConfigurationCommand();

    EXPECT_EQ(f.gateway().channels[2].customByte1, c.newAb);
    EXPECT_EQ(f.gateway().channels[2].customByte2, c.newCd);
    EXPECT_EQ(keyByteChannels(f.sim().log()), std::vector<int>{2});
    EXPECT_EQ(f.user.messageTextIds().back(), std::vector<TextId>{TextId::DataSaved});
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, KeyBytesAsRead,
    ::testing::Values(
        // A first byte of 2 once made the image hold {cd, cd}: exactly that change was skipped.
        KeyPairCase{"FirstByteTwoToTheSecondByteTwice", 0x02, 0x35, 0x35, 0x35},
        KeyPairCase{"FirstByteTwoToZeroes", 0x02, 0x00, 0x00, 0x00},
        KeyPairCase{"Swapped", 0x10, 0x32, 0x32, 0x10}, KeyPairCase{"OneNibble", 0xE8, 0xC4, 0xE8, 0xC0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyBytesAsReadAtConnect, OneChangedNameAfterAConnectWritesNoKeyBytes) {
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x32, 0x10);
    learnChannel(state, 2, 0x04, 0x06);
    learnChannel(state, 9, 0xE8, 0xC4);
    CoreFixture f(state);
    f.connect();
    f.sim().clearLog();

    f.session.model().channels[8].keyNames[1] = QStringLiteral("Tür");
    ConfigurationWriter(f.session).transferConfigurationCommand();

    EXPECT_TRUE(keyByteChannels(f.sim().log()).empty());
    EXPECT_FALSE(eepromWriteAddresses(f.sim().log()).empty());
    EXPECT_EQ(f.user.messageTextIds().back(), std::vector<TextId>{TextId::DataSaved});
}
