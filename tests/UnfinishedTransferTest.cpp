#include <gtest/gtest.h>

#include <QFile>

#include "CoreFixture.h"
#include "FaultingIowKit.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"

namespace {

GatewayState namedGateway() {
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x10, 0x00);
    learnChannel(state, 3, 0x44, 0x66);
    putText(state, 0x0000, QStringLiteral("1;Flur;Auf;Ab;;\\2;;;;;\\3;Bad;;;;\\END"));
    return state;
}

// A program on the simulated gateway whose interface can be pulled part-way through a command.
struct Program {
    Program(SimulatedIowKit& kit, VirtualClock& clock, const QString& folder)
        : faulting(kit), session(faulting, clock, user, log, texts, Language::GermanId) {
        session.setSettingsFolder(folder);
    }
    FaultingIowKit faulting;
    ScriptedUserPort user;
    LogFile log;
    TextCatalog texts{QStringLiteral(TK570_LANGUAGE_DIR)};
    GatewaySession session;
};

struct UnfinishedTransfer : ::testing::Test {
    UnfinishedTransfer() { kit.addInterface(0x1501, "00001A2B", namedGateway()); }
    GatewayState& gateway() { return kit.simInterface(0).gateway()->state(); }

    // Renames channel 1 and gives channel 3 new key codes, then pulls the interface before the
    // transfer's request report `position`.
    void transferCutAt(int position) {
        Program first(kit, clock, folder.path());
        ConnectionFlow(first.session).connectGateway();
        first.session.model().channels[0].transmitterName = QStringLiteral("Flur im Erdgeschoss");
        first.session.model().channels[2].keyCodes = {2, 3, 0, 0};
        intended = buildChannelNamesText(first.session.model().channels);
        first.faulting.atRequest(position, [this] { kit.unplug(0); });
        ConfigurationWriter(first.session).transferConfigurationCommand();
        ConnectionFlow(first.session).onDeviceChange();
        EXPECT_EQ(first.user.endedWith, 1);
        kit.plug(0);
    }

    VirtualClock clock;
    SimulatedIowKit kit{clock};
    QTemporaryDir folder;
    QString intended;
};

TEST_F(UnfinishedTransfer, TheNextConnectCompletesItWhenTheUserSaysYes) {
    transferCutAt(2 + 6 * 3);  // mode 3, a few pieces in
    ASSERT_NE(textAt(gateway(), 0, static_cast<int>(intended.size())), intended);

    Program next(kit, clock, folder.path());
    next.user.answers = {UserAnswer::Yes};
    ConnectionFlow(next.session).connectGateway();
    EXPECT_EQ(next.user.messageTextIds().front(), (std::vector<TextId>{TextId::UnfinishedTransfer}));
    EXPECT_EQ(textAt(gateway(), 0, static_cast<int>(intended.size())), intended);
    EXPECT_EQ(gateway().channels[2].customByte1, 0x32);
    EXPECT_EQ(next.session.model().channels[0].transmitterName, QStringLiteral("Flur im Erdgeschoss"));
    EXPECT_FALSE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
}

TEST_F(UnfinishedTransfer, NoDiscardsItAndCancelAsksAgainNextTime) {
    transferCutAt(2 + 6 * 3);
    const GatewayState cut = gateway();

    Program later(kit, clock, folder.path());
    later.user.answers = {UserAnswer::Cancel};
    ConnectionFlow(later.session).connectGateway();
    EXPECT_EQ(gateway(), cut);
    ConnectionFlow(later.session).disconnectGateway();

    Program again(kit, clock, folder.path());
    again.user.answers = {UserAnswer::No};
    ConnectionFlow(again.session).connectGateway();
    EXPECT_EQ(again.user.messageTextIds().front(), (std::vector<TextId>{TextId::UnfinishedTransfer}));
    EXPECT_EQ(gateway(), cut);
    EXPECT_FALSE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
}

TEST_F(UnfinishedTransfer, AFactoryResetLeavesNothingToComplete) {
    transferCutAt(2 + 6 * 3);
    Program next(kit, clock, folder.path());
    next.user.answers = {UserAnswer::Cancel};
    ConnectionFlow(next.session).connectGateway();
    FactoryResetFlow(next.session).factoryReset();
    EXPECT_EQ(next.user.messageTextIds().back(), (std::vector<TextId>{TextId::FactorySettingsRestored}));
    EXPECT_FALSE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
}

TEST_F(UnfinishedTransfer, ACompletedTransferLeavesNothingToComplete) {
    Program first(kit, clock, folder.path());
    ConnectionFlow(first.session).connectGateway();
    first.session.model().channels[0].transmitterName = QStringLiteral("Diele");
    ConfigurationWriter(first.session).transferConfigurationCommand();
    EXPECT_FALSE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
}

TEST(WriteJournalFile, KeepsEveryKindOfStepAndRefusesADamagedFile) {
    QTemporaryDir folder;
    const WriteJournal journal(folder.path());
    const std::vector<WriteStep> steps = {
        {WriteStep::Kind::EepromPiece, 0x1C20, QByteArray("Flur;\xE4\xFF", 7)},
        {WriteStep::Kind::KeyBytes, 31, QByteArray("\x32\x00", 2)},
        {WriteStep::Kind::BridgeBlock, 0, QByteArray(32, '\x7E')},
    };
    ASSERT_TRUE(journal.begin(QStringLiteral("0000ABCD"), steps));
    EXPECT_EQ(journal.unfinished(QStringLiteral("0000ABCD")), steps);
    EXPECT_FALSE(journal.unfinished(QStringLiteral("0000ABCE")));

    const QByteArray damaged[] = {
        "TK570 unfinished transfer 1\neeprom 1c10 41\n",  // not on a page start
        "TK570 unfinished transfer 1\nkeys 20 3200\n",    // channel 33
        "TK570 unfinished transfer 1\nbridge 0 7e7e\n",   // a short block
        "TK570 unfinished transfer 2\neeprom 0 41\n",     // a newer format
        "TK570 unfinished transfer 1\neeprom 0 4g\n",     // not hexadecimal
    };
    for (const QByteArray& text : damaged) {
        QFile file(journal.pathFor(QStringLiteral("0000ABCD")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_FALSE(journal.unfinished(QStringLiteral("0000ABCD"))) << text.constData();
    }
}

// The serial number comes from the device: it must not lead the file out of its folder.
TEST(WriteJournalFile, ASerialNumberNamesOnlyAFileInTheFolder) {
    const WriteJournal journal(QStringLiteral("/settings"));
    EXPECT_EQ(journal.pathFor(QStringLiteral("../../etc/x")),
              QStringLiteral("/settings/unfinished-transfer-etcx.txt"));
}

}  // namespace
