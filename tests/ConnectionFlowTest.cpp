/*
 * Drives connecting, disconnecting, loss of the interface and leaving the program against a
 * simulated USB interface and gateway. A test first prepares a CoreFixture with gateway contents,
 * faults and the user's answers, since the connect consumes them as it runs, and then compares
 * messages, user interface events, log entries, the session model and the gateway's own state.
 * Several faults are addressed by transaction number, counted from the first transaction of the
 * connect. A change to the order or number of transactions during connect therefore shifts those
 * numbers, and the sums in these tests have to follow.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "TransactionPositions.h"
#include "model/ChannelTable.h"

namespace {

// An empty function names block makes the connect write the default names and the bridge block to
// the gateway. The checks cover both sides: the gateway's memory and the model filled from it.
// Channel 0 must still equal a default TransceiverChannel, so writing the defaults may not touch
// the transmitters.
TEST(Connect, FactoryNewGatewayGetsTheDefaultFunctionsAndTellsThatNoTransmitterIsKnown) {
    CoreFixture f(GatewayState{});
    f.connect();
    EXPECT_TRUE(f.session.link().hasInterface());
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoTransmittersFound}}));
    EXPECT_TRUE(f.user.events.contains(QStringLiteral("trace Leere Funktionen !")));
    EXPECT_EQ(textAt(f.gateway(), 0x1C00, 200), defaultGermanNamesBlock());
    EXPECT_EQ(f.gateway().bridgeBlock, defaultBridgeBlock());
    // The model's name carries the function's number in front: "1: " is added to the first entry
    // of the block.
    EXPECT_EQ(f.session.model().functions[0].name, QStringLiteral("1: EIN/AUS 1-Tast-Bedienung Alle"));
    EXPECT_EQ(f.session.model().functions[1].keyKind, 1);
    EXPECT_EQ(f.gateway().channels[0], TransceiverChannel{});
    // Mode 2 is the resting mode; the connect works in mode 3 and has to switch back before it
    // ends.
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
    EXPECT_TRUE(f.logEntries().empty());
    // Online, the key panel stays off until a row is chosen.
    const QStringList tail = f.user.events.mid(f.user.events.indexOf(QStringLiteral("online")));
    // Comparing the whole tail fixes the order and shows that nothing follows the cursor reset.
    // Without an "online" event, indexOf gives -1 and mid returns the full list, which cannot
    // match either.
    EXPECT_EQ(tail, (QStringList{"online", "keyFields 1", "enableKeyPanel 0", "waitCursor off"}));
}

TEST(Connect, ASecondConnectFindsTheFunctionsAndDoesNotWriteThemAgain) {
    CoreFixture f(GatewayState{});
    f.connect();
    ConnectionFlow(f.session).disconnectGateway();
    // The first connect did record the trace, so its events must go before the second one is
    // judged.
    f.user.events.clear();
    f.connect();
    EXPECT_FALSE(f.user.events.contains(QStringLiteral("trace Leere Funktionen !")));
}

// A gateway the user configured: own function names and codes, two named transmitters.
GatewayState customerGateway() {
    GatewayState state;
    // Names are separated by semicolons and the block closes with END.
    putText(state, 0x1C00, QStringLiteral("Flur an;Flur aus;Dimmen;Szene;a;b;c;d;END"));
    state.bridgeBlock = {0x01, 0x03, 0x02, 0x05, 0x06, 0x3E, 0xBE, 0xF5, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE};
    // Channel numbers count from 1 here, while the model's channels array counts from 0: channel 3
    // is channels[2].
    learnChannel(state, 1, 0x10, 0x00);
    learnChannel(state, 3, 0x44, 0x66);
    // Records are separated by a backslash and hold the channel number, the transmitter name and
    // four key names. Channel 1 is "Flur" with keys "Auf" and "Ab", channel 2 has no names, and
    // channel 3 is "Bad". Empty fields keep their semicolons so that later fields stay in place.
    putText(state, 0x0000, QStringLiteral("1;Flur;Auf;Ab;;\\2;;;;;\\3;Bad;;;;\\END"));
    return state;
}

// The function names block read at connect decides whether the factory defaults are written:
// a read that lost its address must not count as an empty block.
TEST(Connect, AFunctionNamesReadThatFailsWritesNoDefaults) {
    // Pointers to members let one loop set either fault; both fields take the number of the
    // transaction to disturb.
    const std::pair<const char*, int SimFaults::*> faults[] = {
        {"address not acknowledged", &SimFaults::nackTransaction},
        {"address answer lost", &SimFaults::readTimeout},
    };
    for (const auto& [what, fault] : faults) {
        CoreFixture f(customerGateway());
        // A copy taken before the connect, so that the comparison afterwards catches a write to
        // any part of the gateway's state.
        const GatewayState before = f.gateway();
        f.sim().faults().*fault = 3 + 1 + 1;  // after the probes and mode 3: the block's address
        f.connect();
        EXPECT_FALSE(f.user.events.contains(QStringLiteral("trace Leere Funktionen !"))) << what;
        EXPECT_EQ(f.gateway(), before) << what;
        // The model still ends up with the user's own name, not the default for function 1.
        EXPECT_EQ(f.session.model().functions[0].name, QStringLiteral("1: Flur an")) << what;
    }
}

// Going online with a part of the configuration would let the next transfer write the rest as
// empty: every failed read at connect is told, and the window stays offline and empty.
TEST(Connect, AFailedReadIsToldAndLeavesTheWindowOfflineAndEmptyWithTheModuleResting) {
    struct Case {
        const char* what;
        int nack;  // the transaction not acknowledged
        TextIds messages;
    };
    // Probes 3, mode 3, function names 12 x 2 (blocks of at most 90 bytes through 8-byte
    // reports), occupancy 4 x 2 and twice in the read (it decides whose names a transfer
    // keeps), channel names 69 x 2, key bytes 5 a channel, ...
    const Case cases[] = {
        {"occupancy", 3 + 1 + 24 + 1, {{TextId::ReadError}}},
        {"channel names", 3 + 1 + 24 + 8 + 16 + 7, {{TextId::ReadError}}},
        {"key bytes of channel 3", 3 + 1 + 24 + 8 + 16 + 138 + 5 + 1, {{TextId::WriteError}}},
        {"function codes", 3 + 1 + 24 + 8 + 16 + 138 + 10 + 8 + 24 + 1, {{TextId::ReadError}}},
    };
    // The sums give transactions 29, 59, 196 and 233. For the key bytes, 190 transactions lie
    // before them and channel 1 takes 5, so 196 is the first one of channel 3; channel 2 is not
    // learned and costs none. For the function codes, the 10 stands for the two learned channels
    // at 5 each.
    for (const Case& c : cases) {
        CoreFixture f(customerGateway());
        f.sim().faults().nackTransaction = c.nack;
        f.connect();
        EXPECT_EQ(f.user.messageTextIds(), c.messages) << c.what;
        EXPECT_FALSE(f.session.link().hasInterface()) << c.what;
        EXPECT_TRUE(f.user.rows.empty()) << c.what;
        // The closing event of going offline, the same one that ends a normal disconnect.
        EXPECT_EQ(f.user.events.last(), QStringLiteral("transmitterButtons 0")) << c.what;
        EXPECT_TRUE(f.user.events.contains(QStringLiteral("offline"))) << c.what;
        // In the last two cases the channel names, "Flur" among them, were already read when the
        // fault struck, so an empty name shows that partial results are discarded.
        EXPECT_EQ(f.session.model().channels[0].transmitterName, QString()) << c.what;
        // The failing path also has to restore the resting mode, because the connect had already
        // set mode 3.
        EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2) << c.what;
    }
}

// The module left in mode 3 does not act on the hand transmitters: a connect that goes online
// but cannot set the resting mode logs it.
TEST(Connect, AFailedRestingModeWriteWhenGoingOnlineIsLogged) {
    // An undisturbed connect on the same gateway contents supplies the number of the transaction
    // to fail, which avoids counting it by hand.
    CoreFixture reference(customerGateway());
    reference.connect();
    // The last write of the resting value to register 0 is the one that matters; positions count
    // from 1, like nackTransaction.
    const int restingWrite = registerWritePositions(reference.sim().log(), 0, Transceiver::Resting).back();
    // If another transaction followed the mode write, the fault below would no longer test the
    // very end of the connect, so the test stops here.
    ASSERT_EQ(restingWrite, transactionCount(reference.sim().log())) << "the connect's last transaction";
    CoreFixture f(customerGateway());
    f.sim().faults().nackTransaction = restingWrite;
    f.connect();
    // By this point the configuration has been read completely, so the failure is only logged and
    // the connection stays.
    EXPECT_TRUE(f.session.link().hasInterface());
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Fehler", "PXM31 Modus nicht änderbar"}}));
}

// One row of the parameterised test below: the bus address that does not answer, and the presence
// value and log entries expected from it.
struct MissingCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and contain
    // only letters, digits or underscores.
    const char* name;
    std::uint8_t missing;
    int presence;
    LogEntries entries;
};

class ConnectMissingDevice : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ConnectMissingDevice, IsLoggedAndLeavesTheWindowOfflineWithTheInterfaceClosed) {
    const MissingCase& c = GetParam();
    CoreFixture f;
    // Must be set before connect(), whose probes are what notice the missing device.
    f.sim().faults().missingDevices.insert(c.missing);
    f.connect();
    EXPECT_EQ(f.session.link().presence(), c.presence);
    EXPECT_EQ(f.logEntries(), c.entries);
    // One message made of two texts, not two messages in a row.
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoConnection, TextId::CheckDeviceAndRetry}}));
    EXPECT_EQ(f.user.messages[0].captionId, TextId::ErrorCaption);
    EXPECT_EQ(
        f.user.messages[0].text,
        QStringLiteral(
            "Es konnte keine Verbindung aufgebaut werden.\nBitte überprüfen Sie das Gerät und versuchen "
            "Sie es erneut."));
    EXPECT_FALSE(f.session.link().hasInterface());
    EXPECT_FALSE(f.session.link().isOpen());
    EXPECT_EQ(f.kit.count(), 0u) << "the interface is closed after the failed connect";
    EXPECT_FALSE(f.user.events.contains(QStringLiteral("online")));
}

// The entry that closes the log in both rows, after the entries for the individual devices.
const std::pair<QString, QString> Init{"Fehler", "Fehler bei Initialisierung"};

// Without the bridge, the memory and the transceiver count as missing too: presence is 0 and three
// devices are logged. Without the transceiver alone, presence is 3 and one device is logged.
INSTANTIATE_TEST_SUITE_P(
    Devices, ConnectMissingDevice,
    ::testing::Values(MissingCase{"Bridge",
                                  0x40,
                                  0,
                                  {{"Fehler", "DALI-Bridge nicht gefunden"},
                                   {"Fehler", "Speicher nicht gefunden"},
                                   {"Fehler", "PXM31 Transiver nicht gefunden"},
                                   Init}},
                      MissingCase{
                          "Transceiver", 0xC4, 3, {{"Fehler", "PXM31 Transiver nicht gefunden"}, Init}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Connect, NoInterfaceAtAll) {
    CoreFixture f;
    // Removes the interface the fixture starts with. With no device to check, the message lacks
    // the request to check it, and the log holds no initialisation entry.
    f.kit.unplug(0);
    f.connect();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoConnection}}));
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Fehler", "Kein USB-Interface gefunden"}}));
}

TEST(Connect, TwoInterfacesLetTheUserChooseAndTheChosenOneIsUsed) {
    CoreFixture f;
    f.kit.addInterface(0x1503, "0000BEEF", configuredGateway());
    // An index into the offered list, so 1 picks the IO-Warrior56 added above. It must be set
    // before connect(), which asks for it.
    f.user.interfaceChoice = 1;
    f.connect();
    EXPECT_EQ(f.user.offeredInterfaces,
              (QStringList{"IO-Warrior24 SN: 00001A2B", "IO-Warrior56 SN: 0000BEEF"}));
    EXPECT_EQ(f.session.link().i2c().handle(), f.kit.handleOf(1));
    EXPECT_TRUE(f.session.link().isOpen());
    EXPECT_TRUE(f.user.events.contains(QStringLiteral("online")));
    EXPECT_TRUE(f.sim().log().empty()) << "nothing went to the interface that was not chosen";

    // A device notification while the chosen (second) interface is still there is no loss.
    ConnectionFlow(f.session).onDeviceChange();
    // endedWith stays at -1 as long as the program was not told to end; the interface loss test
    // expects 1.
    EXPECT_EQ(f.user.endedWith, -1);
}

TEST(Connect, ACancelledOrEmptyChoiceStartsNoTransaction) {
    // With two interfaces offered, the valid indexes are 0 and 1, so neither -1 nor 5 selects one.
    // Both must end quietly, without a message and without traffic on either interface.
    for (int choice : {-1, 5}) {
        CoreFixture f;
        f.kit.addInterface(0x1501, "00000002", configuredGateway());
        f.user.interfaceChoice = choice;
        f.connect();
        EXPECT_FALSE(f.session.link().hasInterface()) << choice;
        EXPECT_TRUE(f.sim().log().empty()) << choice;
        EXPECT_TRUE(f.kit.simInterface(1).log().empty()) << choice;
        EXPECT_TRUE(f.user.messages.empty()) << choice;
    }
}

TEST(Connect, LosingTheInterfaceWhileOnlineEndsTheProgramWithoutAskingAboutChanges) {
    CoreFixture f;
    learnChannel(f.gateway(), 1);
    f.connect();
    // Changing the model alone makes it differ from what was read, which is what counts as an
    // unsaved change.
    f.session.model().channels[0].transmitterName = QStringLiteral("changed");
    // The checks below read messages[0] and the complete list of texts, so messages from the
    // connect must not remain.
    f.user.messages.clear();
    f.kit.unplug(0);
    ConnectionFlow(f.session).onDeviceChange();
    EXPECT_EQ(f.user.messageTextIds(),
              (TextIds{{TextId::ConnectionInterruptedWorkKept, TextId::UnsavedWorkKept}}));
    // One story: nothing is said to be lost when it was kept, and the parts stand apart.
    EXPECT_EQ(
        f.user.messages[0].text,
        QStringLiteral("Die Verbindung wurde unterbrochen.\nBitte überprüfen Sie die USB-Verbindung. Das "
                       "Programm wird geschlossen.\n\nDie noch nicht übertragenen Änderungen wurden "
                       "gesichert. Beim nächsten Verbinden mit diesem TK570 werden sie zur Übernahme "
                       "angeboten."));
    // Offline in the status line at once, before the message.
    EXPECT_EQ(f.user.events.mid(f.user.events.size() - 2), (QStringList{"offline", "end 1"}));
    EXPECT_EQ(f.user.messages[0].captionId, TextId::ConnectionLost);
    EXPECT_EQ(f.user.messages[0].icon, UserMessage::Icon::Warning);
    EXPECT_EQ(f.user.endedWith, 1);
    const LogEntries log = f.logEntries();
    // One more entry follows the note about the disconnect, which is why it is looked up second
    // from the end.
    EXPECT_EQ(log[log.size() - 2], (std::pair<QString, QString>{"Info", "USB wurde getrennt"}));
    EXPECT_FALSE(f.session.link().hasInterface());
}

// A program ended in the middle of a read (Ctrl+C, a kill) leaves its answers in the interface;
// the next program's connect reads them away and then reads the gateway whole.
TEST(Connect, AnswersACutProgramLeftInTheInterfaceDoNotDisturbTheNextConnect) {
    // Both products are covered because their reports differ in size, 8 and 64 bytes, and so does
    // the number of answers left behind.
    for (std::uint16_t product : {std::uint16_t{0x1501}, std::uint16_t{0x1503}}) {
        GatewayState gateway = configuredGateway();
        learnChannel(gateway, 1, 0x21, 0x43);
        putText(gateway, 0x0000, QStringLiteral("1;Flur links;Licht;Tür;;Fenster\\END"));
        CoreFixture f(gateway, product);
        const IowHandle earlier = f.kit.openAll();
        const int size = product == 0x1503 ? 64 : 8;
        // A report is written at its full size; the bytes not set below stay zero.
        std::vector<std::uint8_t> enable(static_cast<std::size_t>(size), 0);
        enable[0] = 0x01;
        enable[1] = 0x01;
        std::vector<std::uint8_t> read(static_cast<std::size_t>(size), 0);
        read[0] = 0x03;
        // 255 bytes do not fit into one report of either size, so several answers wait in the
        // interface.
        read[1] = 255;  // a whole block of the channel names, never read
        read[2] = 0xA1;
        f.kit.writeReport(earlier, IowKit::SpecialModePipe, enable.data(), enable.size());
        f.kit.writeReport(earlier, IowKit::SpecialModePipe, read.data(), read.size());
        // Closing without a single read leaves those answers for whoever opens the interface next.
        f.kit.close(earlier);

        f.connect();
        // The model checks below mean nothing without a connection, so this one stops the test.
        ASSERT_TRUE(f.session.link().hasInterface()) << "product " << product;
        EXPECT_TRUE(f.logEntries().empty()) << "product " << product;
        const ChannelRecord& first = f.session.model().channels[0];
        EXPECT_EQ(first.transmitterName, QStringLiteral("Flur links")) << "product " << product;
        // The empty third key name still takes its place, so "Fenster" is found at index 3 and not
        // at 2.
        EXPECT_EQ(first.keyNames[3], QStringLiteral("Fenster")) << "product " << product;
        // The 2 is the upper half of 0x21, the first key byte given to learnChannel.
        EXPECT_EQ(first.keyCodes[1], 2) << "product " << product;
        EXPECT_EQ(f.session.model().functions[0].name, QStringLiteral("1: EIN/AUS 1-Tast-Bedienung Alle"));
    }
}

TEST(Connect, ADeviceNotificationWhileOfflineDoesNothing) {
    CoreFixture f;
    // The fixture was never connected, so there is no interface to lose and the notification must
    // leave no event or message.
    ConnectionFlow(f.session).onDeviceChange();
    EXPECT_TRUE(f.user.events.isEmpty());
    EXPECT_TRUE(f.user.messages.empty());
}

TEST(Disconnect, UnsavedChangesAndCancelKeepTheGatewayOnlineAndUntouched) {
    CoreFixture f;
    learnChannel(f.gateway(), 1);
    f.connect();
    f.session.model().channels[0].keyNames[0] = QStringLiteral("Licht");
    // Drops the connect's transactions, so that an empty log afterwards proves the cancelled
    // disconnect sent nothing.
    f.sim().clearLog();
    // The answer must be in place before disconnectGateway(), which asks its question during the
    // call.
    f.user.answers = {UserAnswer::Cancel};
    ConnectionFlow(f.session).disconnectGateway();
    EXPECT_EQ(f.user.messages.back().textIds, std::vector<TextId>{TextId::UnsavedChangesLost});
    EXPECT_EQ(f.user.messages.back().captionId, TextId::Disconnect);
    EXPECT_TRUE(f.session.link().hasInterface());
    EXPECT_TRUE(f.sim().log().empty());
    EXPECT_EQ(f.user.events.back(), QStringLiteral("transmitterButtons 0"));
}

TEST(Disconnect, SetsTheRestingModeSwitchesI2cOffAndGoesOffline) {
    CoreFixture f;
    learnChannel(f.gateway(), 3);
    f.connect();
    // The list of events is compared as a whole below and must hold only those of the disconnect.
    f.user.events.clear();
    ConnectionFlow(f.session).disconnectGateway();
    // Checked on the simulated transceiver itself, since the session no longer has an interface to
    // ask through.
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
    EXPECT_FALSE(f.session.link().hasInterface());
    // Channel 3 was learned, so -1 here shows that going offline empties the model.
    EXPECT_EQ(f.session.model().channels[2].channelNumber, -1);
    EXPECT_EQ(f.user.events, (QStringList{"offline", "emptyKeyPanel", "rows", "transmitterButtons 0"}));
    EXPECT_EQ(f.kit.count(), 0u);
}

// confirmLeave() returns whether the program may end. Unchanged data gives true and a closed
// interface; a change answered with Cancel gives false and keeps the connection.
TEST(Leave, AsksOnlyWithUnsavedChangesAndClosesTheInterface) {
    CoreFixture f;
    learnChannel(f.gateway(), 1);
    f.connect();
    EXPECT_TRUE(ConnectionFlow(f.session).confirmLeave());
    EXPECT_EQ(f.kit.count(), 0u);

    // A second fixture is needed because the first one's interface is already closed.
    CoreFixture g;
    learnChannel(g.gateway(), 1);
    g.connect();
    g.session.model().channels[0].transmitterName = QStringLiteral("x");
    g.user.answers = {UserAnswer::Cancel};
    EXPECT_FALSE(ConnectionFlow(g.session).confirmLeave());
    EXPECT_EQ(g.user.messages.back().captionId, TextId::Exit);
    EXPECT_TRUE(g.session.link().hasInterface());
}

}  // namespace
