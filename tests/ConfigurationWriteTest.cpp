#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "config/ChannelNamesBlock.h"
#include "config/ChannelTable.h"
#include "config/ConfigurationWriter.h"

namespace {

// Channels 2, 5 and 17 learned; channel 1 named after the worked example of the names block.
class Transfer : public ::testing::Test {
protected:
    Transfer() {
        LearnChannel(f.gateway(), 2);
        LearnChannel(f.gateway(), 5);
        LearnChannel(f.gateway(), 17);
        PutText(f.gateway(), 0x0000, QString(6144, u'#'));
        f.connect();
        f.user.messages.clear();
        f.user.events.clear();
        f.sim().clearLog();
        f.clock.clearWaits();
        // The worked example: one named channel, the others free after a read.
        for (ChannelRecord& record : f.session.channels) {
            record.channelNumber = 0;
            record.transmitterName.clear();
        }
        ChannelRecord& first = f.session.channels[0];
        first.channelNumber = 1;
        first.transmitterName = QStringLiteral("Flur");
        first.keyNames = {"Licht", "Aus", "", ""};
        f.session.channels[1].keyCodes = {2, 3, 0, 1};
        f.session.channels[4].keyCodes = {4, 0, 6, 0};
        f.session.channels[16].keyCodes = {14, 15, 14, 15};
        f.session.channels[4].keyMarks = {1, 0, 0, 0};
        f.session.channels[4].channelMark = 1;
    }

    // The key-byte writes as (channel index, byte #1, byte #2), in order.
    std::vector<std::array<int, 3>> keyByteWrites() {
        std::vector<std::array<int, 3>> writes;
        for (const ReportLogEntry& entry : f.sim().log()) {
            const auto& b = entry.bytes;
            if (entry.direction == ReportLogEntry::Direction::ToInterface && b[0] == 0x02 && b[1] == 0xC3 &&
                b[2] == 0xC4 && b[3] == 0x02) {
                writes.push_back({b[4], -1, -1});
            } else if (!writes.empty() && entry.direction == ReportLogEntry::Direction::ToInterface &&
                       b[2] == 0xC4 && (b[3] == 4 || b[3] == 5)) {
                writes.back()[b[3] - 3] = b[4];
            }
        }
        return writes;
    }

    CoreFixture f;
};

TEST_F(Transfer, TheExampleBlockGoesToTheEepromInPiecesThenTheKeyBytesInListOrder) {
    const QString expected = QStringLiteral("1;Flur;Licht;Aus;;\\") +
                             QStringLiteral("0;;;;;\\").repeated(31) + QStringLiteral("\\END");
    ASSERT_EQ(expected.size(), 240);
    ASSERT_EQ(BuildChannelNamesText(f.session.channels), expected);

    ConfigurationWriter(f.session).TransferConfigurationCommand();

    EXPECT_EQ(TextAt(f.gateway(), 0x0000, 240), expected);
    EXPECT_EQ(f.gateway().eeprom[240], '#') << "bytes behind the block stay as they were";
    QStringList expectedProgress{"progress.open 135/134 max=240"};
    for (int address = 32; address <= 256; address += 32) {
        expectedProgress << QStringLiteral("progress.position %1").arg(address);
    }
    expectedProgress << "progress.close";
    EXPECT_EQ(f.user.eventsStartingWith(QStringLiteral("progress")), expectedProgress);

    // Eight pieces: seven of 32 bytes and one of 16 at 0x00E0, 50 ms before each.
    int pieces = 0;
    for (const ReportLogEntry& entry : f.sim().log()) {
        if (entry.direction == ReportLogEntry::Direction::ToInterface && (entry.bytes[1] & 0x80) &&
            entry.bytes[2] == 0xA0) {
            EXPECT_EQ(entry.bytes[3] << 8 | entry.bytes[4], 32 * pieces);
            ++pieces;
        }
    }
    EXPECT_EQ(pieces, 8);
    EXPECT_EQ(keyByteWrites(),
              (std::vector<std::array<int, 3>>{{1, 0x32, 0x10}, {4, 0x04, 0x06}, {16, 0xFE, 0xFE}}));
    EXPECT_EQ(f.gateway().channels[16].customByte1, 0xFE);

    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{124}, {129}}));
    EXPECT_EQ(f.session.channels[4].channelMark, 0);
    EXPECT_EQ(f.session.channels[4].keyMarks, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(CountUnsavedChanges(f.session.channels, f.session.savedChannels), 0);
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
}

TEST_F(Transfer, AnEepromFailureOnTheThirdPieceWritesNoKeyBytesAndKeepsTheChangesUnsaved) {
    const int before = CountUnsavedChanges(f.session.channels, f.session.savedChannels);
    ASSERT_GT(before, 0);
    // The 8-byte form sends six reports a piece; the third piece's first report meets no device.
    f.sim().faults().nackTransaction = 1 /* mode 3 */ + 2 + 1;
    ConfigurationWriter(f.session).TransferConfigurationCommand();
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Fehler", "Fehler beim Schreiben des EEPROMs"}}));
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{124}, {106}}));
    EXPECT_TRUE(keyByteWrites().empty());
    EXPECT_EQ(f.session.channels[4].channelMark, 1);
    EXPECT_EQ(CountUnsavedChanges(f.session.channels, f.session.savedChannels), before);
    EXPECT_EQ(TextAt(f.gateway(), 0x0040, 4), QStringLiteral("####"));
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 3) << "stays in mode 3 until the next command";
}

TEST_F(Transfer, CancelWritesNothing) {
    f.user.answers = {UserAnswer::Cancel};
    ConfigurationWriter(f.session).TransferConfigurationCommand();
    EXPECT_TRUE(f.sim().log().empty());
    EXPECT_TRUE(f.user.events.isEmpty());
}

TEST_F(Transfer, QuestionBeforeTheTransferAsksSomethingInBothLanguages) {
    ConfigurationWriter(f.session).TransferConfigurationCommand();
    EXPECT_TRUE(f.user.messages[0].text.endsWith(QStringLiteral("Wollen Sie fortfahren?")));
    f.session.setLanguage(Language::EnglishId);
    f.user.answers = {UserAnswer::Cancel};
    ConfigurationWriter(f.session).TransferConfigurationCommand();
    EXPECT_TRUE(f.user.messages.back().text.endsWith(QStringLiteral("Do you want to continue?")));
}

TEST_F(Transfer, AWholeNumberOfPiecesWritesNoEmptyPiece) {
    ChannelTable table = f.session.channels;
    // Lengthen the name until the block is a multiple of 32 bytes.
    while (BuildChannelNamesText(table).size() % 32 != 0) {
        table[0].transmitterName += u'x';
    }
    f.session.channels = table;
    ASSERT_EQ(ConfigurationWriter(f.session).WriteConfiguration(), 1);
    const int pieces = static_cast<int>(BuildChannelNamesText(table).size() / 32);
    EXPECT_EQ(f.user.eventsStartingWith(QStringLiteral("progress.position")).size(), pieces);
}

}  // namespace
