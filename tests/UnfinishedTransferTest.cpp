/*
 * Interrupts transfers and pending edits on a simulated gateway, by pulling the interface or
 * requesting a stop at a chosen report, and checks what a later connect makes of the remains. A
 * `Program` stands for one run of the application; successive runs share the simulated interface
 * and a temporary settings folder, so a run learns of an earlier one through the gateway's
 * contents or a file in that folder. Files are found by the interface's serial number and then
 * matched against the gateway's contents, so tests swap the gateway state behind an unchanged
 * interface. Further tests check the journal's text format on its own.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <memory>

#include "CoreFixture.h"
#include "FaultingIowKit.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "device/StopRequest.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"

namespace {

// The state before any transfer here: channels 1 and 3 learned, with names for both. Tests that
// need another gateway start from this state and change one thing.
GatewayState namedGateway() {
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x10, 0x00);
    learnChannel(state, 3, 0x44, 0x66);
    // Each entry is the channel number, the transmitter name and four key names, parted by
    // semicolons; a backslash ends an entry and END the block. Channel 1 is "Flur" with keys "Auf"
    // and "Ab" and two unnamed ones; channel 2 has an entry although its names are empty.
    putText(state, 0x0000, QStringLiteral("1;Flur;Auf;Ab;;\\2;;;;;\\3;Bad;;;;\\END"));
    return state;
}

// A program on the simulated gateway whose interface can be pulled part-way through a command,
// with the stop request the command line's signal handlers set.
struct Program {
    Program(SimulatedIowKit& kit, VirtualClock& clock, const QString& folder)
        : faulting(kit), session(faulting, clock, user, log, texts, Language::GermanId) {
        session.setSettingsFolder(folder);
        // The link is given the address of `stop`, so the flag must outlive the session.
        session.link().i2c().setStopRequest(&stop);
    }
    // Declared ahead of `session`, so it is destroyed after the session whose link was given its
    // address.
    StopRequest stop;
    FaultingIowKit faulting;
    ScriptedUserPort user;
    LogFile log;
    TextCatalog texts{QStringLiteral(TK570_LANGUAGE_DIR)};
    // Stays the last member: its constructor is handed the ones above, which must exist by then,
    // and it is destroyed before them.
    GatewaySession session;
};

// One interface with one gateway behind it. The serial number given here is the one the tests look
// the journal up by.
struct UnfinishedTransfer : ::testing::Test {
    UnfinishedTransfer() { kit.addInterface(0x1501, "00001A2B", namedGateway()); }
    // A reference into the simulation, so a test can assign a whole state to it and thereby put
    // another gateway behind the same interface.
    GatewayState& gateway() { return kit.simInterface(0).gateway()->state(); }

    // Renames channel 1 and gives channel 3 new key codes, then pulls the interface before the
    // transfer's request report `position`.
    void transferCutAt(int position) {
        // Local to this call: the cut program is gone before the next one connects, and its model
        // with it.
        Program first(kit, clock, folder.path());
        ConnectionFlow(first.session).connectGateway();
        first.session.model().channels[0].transmitterName = QStringLiteral("Flur im Erdgeschoss");
        // The two codes share one byte, the second in the high half: {2, 3} is expected on the
        // gateway as customByte1 0x32.
        first.session.model().channels[2].keyCodes = {2, 3, 0, 0};
        // Taken from the edited model before the cut, this is the text a complete transfer leaves
        // at EEPROM address 0.
        intended = buildChannelNamesText(first.session.model().channels);
        // Set after the connect, so that `position` counts the transfer's reports and not those of
        // connecting.
        first.faulting.atRequest(position, [this] { kit.unplug(0); });
        ConfigurationWriter(first.session).transferConfigurationCommand();
        // The device change lets the program notice that its interface is gone; it then ends with
        // code 1.
        ConnectionFlow(first.session).onDeviceChange();
        EXPECT_EQ(first.user.endedWith, 1);
        // Plugged in again with the half-written gateway state, ready for the next program.
        kit.plug(0);
    }

    // Declared before `kit`, which is constructed from it.
    VirtualClock clock;
    SimulatedIowKit kit{clock};
    // Outlives the single programs of a test, so a journal written by one is found by the next.
    QTemporaryDir folder;
    QString intended;
};

// The journal must carry both kinds of change, the names text and the key bytes, since the second
// program never saw the edits.
TEST_F(UnfinishedTransfer, TheNextConnectCompletesItWhenTheUserSaysYes) {
    // The sum is 20, so 19 reports of the transfer go out before the pull.
    transferCutAt(2 + 6 * 3);  // mode 3, a few pieces in
    // Proves the cut fell before the names were complete; otherwise the check after the second
    // connect would hold without any completion.
    ASSERT_NE(textAt(gateway(), 0, static_cast<int>(intended.size())), intended);

    Program next(kit, clock, folder.path());
    next.user.answers = {UserAnswer::Yes};
    ConnectionFlow(next.session).connectGateway();
    EXPECT_EQ(next.user.messageTextIds().front(), (std::vector<TextId>{TextId::UnfinishedTransfer}));
    EXPECT_EQ(textAt(gateway(), 0, static_cast<int>(intended.size())), intended);
    // Index 2 is channel 3. Its key bytes are a step of their own, so matching names alone would
    // not show that the transfer was completed.
    EXPECT_EQ(gateway().channels[2].customByte1, 0x32);
    // The model must show the completed names, not those that stood on the gateway when the
    // connect began.
    EXPECT_EQ(next.session.model().channels[0].transmitterName, QStringLiteral("Flur im Erdgeschoss"));
    EXPECT_FALSE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
}

// Neither answer writes to the gateway; they differ in whether the journal survives.
TEST_F(UnfinishedTransfer, NoDiscardsItAndCancelAsksAgainNextTime) {
    transferCutAt(2 + 6 * 3);
    const GatewayState cut = gateway();

    Program later(kit, clock, folder.path());
    later.user.answers = {UserAnswer::Cancel};
    ConnectionFlow(later.session).connectGateway();
    EXPECT_EQ(gateway(), cut);
    // `later` stays alive to the end of the test, so it disconnects before another program takes
    // the interface.
    ConnectionFlow(later.session).disconnectGateway();

    Program again(kit, clock, folder.path());
    again.user.answers = {UserAnswer::No};
    ConnectionFlow(again.session).connectGateway();
    // That the question comes again proves Cancel kept the journal.
    EXPECT_EQ(again.user.messageTextIds().front(), (std::vector<TextId>{TextId::UnfinishedTransfer}));
    EXPECT_EQ(gateway(), cut);
    EXPECT_FALSE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
}

// The journal survives the Cancel, so the reset starts with a transfer still pending for this
// gateway. It has to drop that journal, or the next connect would offer to write old names over
// the factory state.
TEST_F(UnfinishedTransfer, AFactoryResetLeavesNothingToComplete) {
    transferCutAt(2 + 6 * 3);
    Program next(kit, clock, folder.path());
    next.user.answers = {UserAnswer::Cancel};
    ConnectionFlow(next.session).connectGateway();
    FactoryResetFlow(next.session).factoryReset();
    // The closing message shows the reset ran to its end, so the journal's absence is not due to a
    // refused reset.
    EXPECT_EQ(next.user.messageTextIds().back(), (std::vector<TextId>{TextId::FactorySettingsRestored}));
    EXPECT_FALSE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
}

// The uninterrupted counterpart: a journal is needed only while the transfer runs, and one left
// behind would raise the question at the next connect.
TEST_F(UnfinishedTransfer, ACompletedTransferLeavesNothingToComplete) {
    Program first(kit, clock, folder.path());
    ConnectionFlow(first.session).connectGateway();
    first.session.model().channels[0].transmitterName = QStringLiteral("Diele");
    ConfigurationWriter(first.session).transferConfigurationCommand();
    EXPECT_FALSE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
}

// The same interface on another gateway: the journal is not its own, so nothing of it is
// written there; it stays for the gateway it was meant for.
struct OtherGatewayCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // characters GoogleTest accepts there.
    const char* name;
    std::function<void(GatewayState&)> change;  // made to the gateway as it was before the transfer
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test besides the one UnfinishedTransfer already has.
class UnfinishedTransferElsewhere : public UnfinishedTransfer,
                                    public ::testing::WithParamInterface<OtherGatewayCase> {};

// The serial number belongs to the interface and stays the same throughout, so the journal is
// found both times; the gateway's contents alone must tell the two apart.
TEST_P(UnfinishedTransferElsewhere, IsNotCompletedOnAnotherGatewayAndKeptForItsOwn) {
    transferCutAt(2 + 6 * 3);
    const GatewayState cut = gateway();
    // Built from the state before the transfer rather than from the cut one, so the case's single
    // change is what separates it from a gateway the transfer had not reached yet.
    GatewayState other = namedGateway();
    GetParam().change(other);
    gateway() = other;

    Program elsewhere(kit, clock, folder.path());
    // Yes is scripted so that an agreeing user could not cause a write either.
    elsewhere.user.answers = {UserAnswer::Yes};
    ConnectionFlow(elsewhere.session).connectGateway();
    EXPECT_EQ(elsewhere.user.messageTextIds().front(),
              (std::vector<TextId>{TextId::UnfinishedTransferOtherGateway}));
    EXPECT_EQ(gateway(), other) << "nothing of the other gateway's transfer was written";
    // An assertion that stops the test, because the second half needs the journal to be there
    // still.
    ASSERT_TRUE(WriteJournal(folder.path()).unfinished(QStringLiteral("00001A2B")));
    ConnectionFlow(elsewhere.session).disconnectGateway();

    gateway() = cut;  // its own gateway again
    Program home(kit, clock, folder.path());
    home.user.answers = {UserAnswer::Yes};
    ConnectionFlow(home.session).connectGateway();
    EXPECT_EQ(home.user.messageTextIds().front(), (std::vector<TextId>{TextId::UnfinishedTransfer}));
    EXPECT_EQ(textAt(gateway(), 0, static_cast<int>(intended.size())), intended);
}

// Each case differs in one thing the journal records of its gateway: the occupied channels, the
// EEPROM text before the write, or the key bytes before the write. "Diele" is one letter longer
// than "Flur", so the bytes after it shift as well.
INSTANTIATE_TEST_SUITE_P(
    Gateways, UnfinishedTransferElsewhere,
    ::testing::Values(
        OtherGatewayCase{"AnotherChannelLearned", [](GatewayState& s) { learnChannel(s, 2, 0x10, 0x00); }},
        OtherGatewayCase{"OtherNames",
                         [](GatewayState& s) { putText(s, 0x0000, QStringLiteral("1;Diele;Auf;Ab;;\\2")); }},
        OtherGatewayCase{"OtherKeyBytes", [](GatewayState& s) { s.channels[2].customByte2 = 0x68; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A journal whose steps are already on the gateway is removed without a question and without a
// change to the gateway.
TEST_F(UnfinishedTransfer, AGatewayThatHoldsEveryWriteAlreadyHasNothingToComplete) {
    transferCutAt(2 + 6 * 3);
    const QString path = WriteJournal(folder.path()).pathFor(QStringLiteral("00001A2B"));
    QFile journal(path);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    // The raw bytes are saved because completing the transfer removes the file.
    const QByteArray kept = journal.readAll();
    journal.close();
    Program completing(kit, clock, folder.path());
    completing.user.answers = {UserAnswer::Yes};
    ConnectionFlow(completing.session).connectGateway();
    ConnectionFlow(completing.session).disconnectGateway();
    const GatewayState completed = gateway();
    // As if that program had ended after its last write, before removing the journal.
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    // Puts the journal back unchanged beside a gateway that already holds its writes.
    journal.write(kept);
    journal.close();

    Program again(kit, clock, folder.path());
    ConnectionFlow(again.session).connectGateway();
    // Looks through the messages instead of at the first one, since this connect need not show
    // any.
    for (const std::vector<TextId>& ids : again.user.messageTextIds()) {
        EXPECT_NE(ids, std::vector<TextId>{TextId::UnfinishedTransfer});
    }
    EXPECT_EQ(gateway(), completed);
    EXPECT_FALSE(QFile::exists(path));
}

// A journal that cannot be kept would leave a cut transfer nobody can complete: the transfer
// does not start, and the message names the folder.
TEST(TransferWithoutJournal, DoesNotStartAndNamesTheFolder) {
    CoreFixture f(namedGateway());
    // A plain file in the place of a parent folder makes creating the settings folder fail,
    // without relying on access rights.
    QFile blocker(f.folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = blocker.fileName() + QStringLiteral("/settings");
    f.connect();
    // Changed only after the connect, so the connect itself works with a usable folder and the
    // transfer is the first to need this one.
    f.session.setSettingsFolder(folder);
    const GatewayState before = f.gateway();
    f.session.model().channels[0].transmitterName = QStringLiteral("Diele");
    // Drops what the connect showed, so that index 0 is the transfer's question and index 1 its
    // refusal.
    f.user.messages.clear();
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_EQ(f.gateway(), before);
    ASSERT_EQ(f.user.messages.size(), 2u);  // the question, then the refusal
    EXPECT_TRUE(f.user.messages[1].text.contains(folder)) << f.user.messages[1].text.toStdString();
    EXPECT_TRUE(f.user.messages[1].text.startsWith(QStringLiteral("Die Übertragung wurde nicht begonnen")));
    // The refused edit stays in the model as an unsaved change, so the user can choose another
    // folder and transfer again.
    EXPECT_EQ(f.session.model().unsavedChanges(), 1);
}

// What the user changed and did not transfer when the interface was pulled is kept and offered
// back at the next connect to the same gateway, as a loaded file would be.
struct UnsavedWork : UnfinishedTransfer {
    // Renames channel 1 and pulls the interface.
    Program& changeAndPull() {
        // Held by the fixture and not by this function, so the returned reference stays valid for
        // the test.
        first = std::make_unique<Program>(kit, clock, folder.path());
        ConnectionFlow(first->session).connectGateway();
        first->session.model().channels[0].transmitterName = QStringLiteral("Diele");
        // Together with the new transmitter name this makes two unsaved changes, the count
        // expected after they are taken back. Neither is transferred, so no journal plays a part.
        first->session.model().channels[2].keyNames[3] = QStringLiteral("Spiegel");
        // Leaves only the messages of the interruption for the test to compare.
        first->user.messages.clear();
        kit.unplug(0);
        ConnectionFlow(first->session).onDeviceChange();
        kit.plug(0);
        return *first;
    }
    // The name is spelled out here, which pins its form: one file for each serial number.
    QString filePath() const { return folder.filePath(QStringLiteral("unsaved-changes-00001A2B.json")); }
    // A member of the derived fixture, so it is destroyed before the kit, clock and folder it was
    // built on.
    std::unique_ptr<Program> first;
};

TEST_F(UnsavedWork, IsKeptWhenTheInterfaceIsPulledAndTakenBackAtTheNextConnect) {
    Program& pulled = changeAndPull();
    EXPECT_EQ(pulled.user.endedWith, 1);
    // The inner braces make one message composed of two texts, not two messages.
    EXPECT_EQ(pulled.user.messageTextIds(),
              (TextIds{{TextId::ConnectionInterruptedWorkKept, TextId::UnsavedWorkKept}}));
    ASSERT_TRUE(QFile::exists(filePath()));
    // Taken before the second connect, to show later that accepting the offer changes the model
    // and not the gateway.
    const GatewayState untouched = gateway();

    Program next(kit, clock, folder.path());
    next.user.answers = {UserAnswer::Yes};
    ConnectionFlow(next.session).connectGateway();
    ASSERT_FALSE(next.user.messages.empty());
    // The offer is expected last, after anything else the connect has to say.
    const UserMessage& offer = next.user.messages.back();
    EXPECT_EQ(offer.buttons, UserMessage::Buttons::YesNoCancel);
    EXPECT_EQ((QStringList{offer.yesText, offer.noText, offer.cancelText}),
              (QStringList{"&Übernehmen", "&Verwerfen", "&Später"}));
    const QString question = offer.text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("Als die Verbindung zu diesem TK570 verloren ging")));
    // Each change is listed with its old and new value. Channel 3 is also identified by its
    // transmitter name; channel 1 is not, as that name is itself what changed.
    EXPECT_TRUE(
        question.contains(QStringLiteral("Kanal 01: Sendername „Flur“ → „Diele“\n"
                                         "Kanal 03 („Bad“): Taste D „“ → „Spiegel“\n")))
        << question.toStdString();
    EXPECT_EQ(next.session.model().channels[0].transmitterName, QStringLiteral("Diele"));
    EXPECT_EQ(next.session.model().channels[2].keyNames[3], QStringLiteral("Spiegel"));
    EXPECT_EQ(next.session.model().unsavedChanges(), 2) << "taken back as unsaved changes";
    EXPECT_EQ(gateway(), untouched) << "nothing written before the user transfers";
    // Once taken back, the changes live in the model alone and the file is gone, so they are not
    // offered a second time.
    EXPECT_FALSE(QFile::exists(filePath()));
}

// Only an explicit "Verwerfen" deletes them: "Später", Escape or Return keep them.
TEST_F(UnsavedWork, LaterKeepsThemDiscardDeletesThemAndAnotherGatewayIsNotOffered) {
    changeAndPull();
    const GatewayState own = gateway();
    GatewayState other = namedGateway();
    // One more learned channel is enough for the kept changes to count as another gateway's.
    learnChannel(other, 7);
    gateway() = other;
    Program elsewhere(kit, clock, folder.path());
    ConnectionFlow(elsewhere.session).connectGateway();
    // Unlike an unfinished transfer, which is told on another gateway too, kept edits are passed
    // over in silence there.
    EXPECT_TRUE(elsewhere.user.messages.empty());
    EXPECT_EQ(elsewhere.session.model().unsavedChanges(), 0);
    EXPECT_TRUE(QFile::exists(filePath())) << "kept for its own gateway";
    ConnectionFlow(elsewhere.session).disconnectGateway();

    gateway() = own;
    Program later(kit, clock, folder.path());
    // Cancel stands for "Später": nothing enters the model, and the file waits for the next
    // connect.
    later.user.answers = {UserAnswer::Cancel};
    ConnectionFlow(later.session).connectGateway();
    EXPECT_EQ(later.session.model().unsavedChanges(), 0);
    EXPECT_TRUE(QFile::exists(filePath())) << "kept for the next connect";
    ConnectionFlow(later.session).disconnectGateway();

    Program declined(kit, clock, folder.path());
    // No stands for "Verwerfen", the one answer here that deletes the file without taking the
    // changes over.
    declined.user.answers = {UserAnswer::No};
    ConnectionFlow(declined.session).connectGateway();
    EXPECT_EQ(declined.session.model().unsavedChanges(), 0);
    EXPECT_FALSE(QFile::exists(filePath()));
}

// The settings folder is itself a plain file, so no file can be created in it. The program must
// still end as usual, and its one message has to say that the edits are lost.
TEST_F(UnsavedWork, ThatCannotBeKeptIsToldWithTheReason) {
    QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Program program(kit, clock, blocker.fileName());
    ConnectionFlow(program.session).connectGateway();
    program.session.model().channels[0].transmitterName = QStringLiteral("Diele");
    program.user.messages.clear();
    kit.unplug(0);
    ConnectionFlow(program.session).onDeviceChange();
    EXPECT_EQ(program.user.endedWith, 1);
    // Stops the test on another count, because the next check reads index 0.
    ASSERT_EQ(program.user.messages.size(), 1u);
    EXPECT_TRUE(program.user.messages[0].text.contains(
        QStringLiteral("Die noch nicht übertragenen Änderungen konnten nicht gesichert werden")))
        << program.user.messages[0].text.toStdString();
}

// Three parts on one path: a round trip, an older file, and texts that must be refused.
TEST(WriteJournalFile, KeepsEveryKindOfStepAndRefusesADamagedFile) {
    QTemporaryDir folder;
    const WriteJournal journal(folder.path());
    // The occupied channels, then steps with the bytes they replace; nullopt means those are not
    // known. Byte strings holding zeros are given their length, as they would otherwise end at the
    // first one. The key bytes use index 31, the last channel, and the erase step's earlier value
    // is the occupied word 0x80000005 with its high byte first. 0xE4 and 0xFF check that bytes
    // outside ASCII survive the text file.
    const JournaledTransfer transfer{
        0x80000005,
        {
            {{WriteStep::Kind::EepromPiece, 0x1C20, QByteArray("Flur;\xE4\xFF", 7)}, QByteArray("1234567")},
            {{WriteStep::Kind::KeyBytes, 31, QByteArray("\x32\x00", 2)}, std::nullopt},
            {{WriteStep::Kind::BridgeBlock, 0, QByteArray(32, '\x7E')}, QByteArray(32, '\xFF')},
            {{WriteStep::Kind::EraseChannels, 0, QByteArray(4, '\0')}, QByteArray("\x80\x00\x00\x05", 4)},
        }};
    ASSERT_TRUE(journal.begin(QStringLiteral("0000ABCD"), transfer));
    EXPECT_EQ(journal.unfinished(QStringLiteral("0000ABCD")), transfer);
    // The serial number differs in its last digit only, which must already lead to another file.
    EXPECT_FALSE(journal.unfinished(QStringLiteral("0000ABCE")));

    // A file of the version before the erase step is read as it was.
    QFile older(journal.pathFor(QStringLiteral("0000ABCD")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A step line holds the kind, the address or channel, the new bytes and the earlier ones, the
    // numbers in hexadecimal; "-" stands for unknown. So "eeprom 1c00 4142 -" reads as "AB" at
    // 0x1C00, and "keys 2 3200 3000" as index 2 changing from 30 00 to 32 00.
    older.write("TK570 unfinished transfer 2\noccupied 00000005\neeprom 1c00 4142 -\nkeys 2 3200 3000\n");
    older.close();
    EXPECT_EQ(journal.unfinished(QStringLiteral("0000ABCD")),
              (JournaledTransfer{
                  5,
                  {{{WriteStep::Kind::EepromPiece, 0x1C00, QByteArray("AB")}, std::nullopt},
                   {{WriteStep::Kind::KeyBytes, 2, QByteArray("\x32\x00", 2)}, QByteArray("\x30\x00", 2)}}}));

    // Each text must be refused as a whole, since completing part of a transfer would leave
    // another mix. For the page start, 0x1C10 is refused while 0x1C20 is accepted above, which
    // fits pages of 32 bytes. "keys 20" is hexadecimal for index 32, one past the last channel.
    // The erase step needs format 3, and the occupied line format 2 or later.
    const QByteArray damaged[] = {
        "TK570 unfinished transfer 2\noccupied 00000001\neeprom 1c10 41 -\n",           // not on a page start
        "TK570 unfinished transfer 2\noccupied 00000001\nkeys 20 3200 -\n",             // channel 33
        "TK570 unfinished transfer 2\noccupied 00000001\nbridge 0 7e7e -\n",            // a short block
        "TK570 unfinished transfer 4\noccupied 00000001\neeprom 0 41 -\n",              // a newer format
        "TK570 unfinished transfer 2\noccupied 00000001\nerase 0 00000000 00000001\n",  // no erase in 2
        "TK570 unfinished transfer 3\noccupied 00000001\nerase 0 00000001 -\n",  // an erase leaves none
        "TK570 unfinished transfer 3\noccupied 00000001\nerase 1 00000000 -\n",  // an erase of all only
        "TK570 unfinished transfer 2\noccupied 00000001\neeprom 0 4g -\n",       // not hexadecimal
        "TK570 unfinished transfer 2\noccupied 00000001\neeprom 0 41 4142\n",    // before of another size
        "TK570 unfinished transfer 2\neeprom 0 41 -\n",                          // no gateway named
        "TK570 unfinished transfer 1\neeprom 0 41\n",                            // no gateway named
    };
    for (const QByteArray& text : damaged) {
        QFile file(journal.pathFor(QStringLiteral("0000ABCD")));
        // Truncating matters because the texts differ in length: a remnant of the one before could
        // cause the refusal by itself.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_FALSE(journal.unfinished(QStringLiteral("0000ABCD"))) << text.constData();
    }
}

// The serial number comes from the device: it must not lead the file out of its folder.
TEST(WriteJournalFile, ASerialNumberNamesOnlyAFileInTheFolder) {
    // The folder need not exist, as the test only compares the path that is built.
    const WriteJournal journal(QStringLiteral("/settings"));
    // Dots and slashes are dropped from the serial number, so "../../etc/x" becomes "etcx".
    EXPECT_EQ(journal.pathFor(QStringLiteral("../../etc/x")),
              QStringLiteral("/settings/unfinished-transfer-etcx.txt"));
}

// Ctrl+C at any report of a transfer: the transaction under way ends, nothing more is written
// but the radio module's resting mode, and the gateway holds what it held, what was meant, or
// a mix that the kept journal completes at the next connect.
class StopDuringTransfer : public ::testing::TestWithParam<std::uint16_t> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() may be used
    // here.
    StopDuringTransfer() { kit.addInterface(GetParam(), "00001A2B", namedGateway()); }
    GatewayState& gateway() { return kit.simInterface(0).gateway()->state(); }

    // Renames channel 1 and gives channel 3 new key codes; the stop comes before request
    // report `position` of the transfer (0: never). Gives the reports the transfer sent.
    std::size_t transfer(int position) {
        Program program(kit, clock, folder.path());
        ConnectionFlow(program.session).connectGateway();
        program.session.model().channels[0].transmitterName = QStringLiteral("Flur im Erdgeschoss");
        program.session.model().channels[2].keyCodes = {2, 3, 0, 0};
        intended = buildChannelNamesText(program.session.model().channels);
        // Counted from after the connect, to match the positions given to atRequest.
        const std::size_t before = program.faulting.requests();
        // Remains 0 if the stop was not reached during the transfer, and then the limit on further
        // reports is not checked.
        std::size_t stoppedAt = 0;
        if (position > 0) {
            // Captures by reference, as it must reach this call's program and report back through
            // `stoppedAt`.
            program.faulting.atRequest(position, [&] {
                program.stop.request(2);
                stoppedAt = program.faulting.requests();
            });
        }
        ConfigurationWriter(program.session).transferConfigurationCommand();
        // Six reports for a full piece and one for the resting mode give the limit of 7.
        if (stoppedAt > 0) {
            // The step under way (at most a 32-byte piece in six reports, or a channel's
            // select and two key bytes) and the resting mode go out; nothing else.
            EXPECT_LE(program.faulting.requests() - stoppedAt, 7U) << "stopped before report " << position;
        }
        // Checked before leave(), so the transfer itself has to restore the resting mode, whether
        // it was stopped or ran through.
        EXPECT_EQ(kit.simInterface(0).gateway()->transceiver().mode(), 2)
            << "stopped before report " << position;
        ConnectionFlow(program.session).leave();
        // Includes what leave() sends, so the highest positions may lie behind the transfer
        // proper.
        return program.faulting.requests() - before;
    }

    // Compares with `intended`, which transfer() sets, so it has a meaning only after a call of
    // that. It checks both parts of the change: the names and channel 3's first key byte.
    bool holdsIntended() {
        return textAt(gateway(), 0, static_cast<int>(intended.size())) == intended &&
               gateway().channels[2].customByte1 == 0x32;
    }

    VirtualClock clock;
    SimulatedIowKit kit{clock};
    QTemporaryDir folder;
    QString intended;
};

TEST_P(StopDuringTransfer, EndsAtTheNextSafePointAndTheNextConnectCompletesWhatWasCut) {
    // An undisturbed run measures the number of reports, so the loop below covers the whole range
    // on either interface class without a fixed count.
    const std::size_t whole = transfer(0);
    EXPECT_TRUE(holdsIntended());
    // Guards against a transfer that sent next to nothing, with which the loop would prove little.
    ASSERT_GT(whole, 20U);
    for (int position = 1; position <= static_cast<int>(whole); ++position) {
        // The gateway is put back for each position, but the folder is shared, so each round has
        // to end without a journal.
        kit.simInterface(0).gateway()->state() = namedGateway();
        const GatewayState original = gateway();
        transfer(position);
        const std::optional<JournaledTransfer> kept = WriteJournal(folder.path()).unfinished("00001A2B");
        // With no journal, the stop came either before the first write or after the last; a mix of
        // old and new would be beyond completion.
        if (!kept) {
            EXPECT_TRUE(gateway() == original || holdsIntended()) << "stopped before report " << position;
            continue;
        }
        Program next(kit, clock, folder.path());
        next.user.answers = {UserAnswer::Yes};
        ConnectionFlow(next.session).connectGateway();
        EXPECT_TRUE(holdsIntended()) << "stopped before report " << position;
        EXPECT_FALSE(WriteJournal(folder.path()).unfinished("00001A2B"))
            << "stopped before report " << position;
        // Ends this program's connection before the next round connects.
        ConnectionFlow(next.session).leave();
    }
}

INSTANTIATE_TEST_SUITE_P(BothInterfaceClasses, StopDuringTransfer,
                         ::testing::Values(std::uint16_t{0x1501}, std::uint16_t{0x1503}));

}  // namespace
