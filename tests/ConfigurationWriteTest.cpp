#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "config/ConfigurationWriter.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"

namespace {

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
    std::vector<int> eepromPieceAddresses() {
        std::vector<int> addresses;
        for (const ReportLogEntry& entry : f.sim().log()) {
            const auto& b = entry.bytes;
            if (entry.direction == ReportLogEntry::Direction::ToInterface && b[0] == 0x02 && (b[1] & 0x80) &&
                b[1] != 0xC3 && b[2] == 0xA0) {
                addresses.push_back(b[3] << 8 | b[4]);
            }
        }
        return addresses;
    }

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

    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::TransferQuestion}, {TextId::DataSaved}}));
    EXPECT_EQ(f.session.model().channels[4].channelMark, 0);
    EXPECT_EQ(f.session.model().channels[4].keyMarks, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels), 0);
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
}

TEST_F(Transfer, AnEepromThatTakesNoPieceWritesNoKeyBytesAndKeepsTheChangesUnsaved) {
    const int before = countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels);
    ASSERT_GT(before, 0);
    f.sim().faults().missingDevices.insert(0xA0);
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Fehler", "Fehler beim Schreiben des EEPROMs"}}));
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
        for (int position : {4, 9, 40, 60, 200}) {
            f.gateway() = old;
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
    ASSERT_EQ(ConfigurationWriter(f.session).writeConfiguration(), 1);
    const int pieces = static_cast<int>(buildChannelNamesText(table).size() / 32);
    EXPECT_EQ(static_cast<int>(eepromPieceAddresses().size()), pieces);
}

}  // namespace
