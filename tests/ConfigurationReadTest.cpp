#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "config/ConfigurationReader.h"
#include "model/ChannelTable.h"

namespace {

// Channels 1, 2 and 5 learned with key bytes; the names block as given.
GatewayState gatewayWithNames(const QString& namesBlock) {
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x53, 0xF0);
    learnChannel(state, 2, 0x20, 0x00);
    learnChannel(state, 5, 0x31, 0x04);
    putText(state, 0x0000, namesBlock);
    return state;
}

TEST(ReadConfiguration, AppliesEachLineToItsChannelByPosition) {
    // Line 1 carries a stored number that differs from its position; line 3 stands for the free
    // channel 3; line 2 has no transmitter name.
    CoreFixture f(gatewayWithNames(
        QStringLiteral("7;Flur;Licht;Aus;;\\2;;Auf;Ab;C;D\\3;Geist;x;y;z;w\\0;;;;;\\5;Küche;A;B;C;D\\END")));
    f.connect();
    const ChannelTable& t = f.session.model().channels;
    EXPECT_EQ(t[0].transmitterName, QStringLiteral("Flur"));
    EXPECT_EQ(t[0].keyNames, (std::array<QString, 4>{"Licht", "Aus", "", ""}));
    EXPECT_EQ(t[0].keyCodes, (KeyCodes{3, 5, 0, 15}));
    EXPECT_EQ(t[1].transmitterName, QStringLiteral("Keine Bezeichnung"));
    EXPECT_EQ(t[1].keyNames[0], QStringLiteral("Auf"));
    EXPECT_EQ(t[2].transmitterName, QString());
    EXPECT_EQ(t[2].channelNumber, 0);
    EXPECT_EQ(t[4].transmitterName, QStringLiteral("Küche"));
    EXPECT_EQ(t[4].keyCodes, (KeyCodes{1, 3, 4, 0}));
    EXPECT_EQ(t[4].channelNumber, 5);
    EXPECT_EQ(countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels), 0);
    EXPECT_EQ(f.user.rows.size(), 3u);
    EXPECT_EQ(f.user.rows[2], (ChannelRow{4, 5, "Küche", false}));
    EXPECT_TRUE(f.user.messages.empty());
}

// Key codes are read for every occupied channel, named or not: a transfer writes them back.
TEST(ReadConfiguration, WithoutEndMarkerEveryOccupiedChannelIsNamelessButKeepsItsKeyCodes) {
    GatewayState state = gatewayWithNames(QString());
    putText(state, 0x0000, QString(6144, u'0'));
    CoreFixture f(state);
    f.connect();
    const std::pair<int, KeyCodes> channels[] = {{0, {3, 5, 0, 15}}, {1, {0, 2, 0, 0}}, {4, {1, 3, 4, 0}}};
    for (const auto& [index, codes] : channels) {
        EXPECT_EQ(f.session.model().channels[static_cast<std::size_t>(index)].transmitterName,
                  QStringLiteral("Keine Bezeichnung"));
        EXPECT_EQ(f.session.model().channels[static_cast<std::size_t>(index)].keyCodes, codes);
    }
    EXPECT_EQ(f.session.model().channels[2].transmitterName, QString());
    EXPECT_EQ(countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels), 0);
}

// One bar over the whole read: the channel table, the 6144-byte names block in blocks of 90
// bytes (15 answers of 6 bytes on this 8-byte interface) and the key bytes of the three learned
// channels; it ends full.
TEST(ReadConfiguration, ProgressRunsOverTableNamesBlockAndKeyBytesToItsEnd) {
    CoreFixture f(gatewayWithNames(QStringLiteral("\\END")));
    f.connect();
    const int blocks = (6144 + 89) / 90;
    QStringList expected{QStringLiteral("progress.open 135/133 max=%1").arg(1 + blocks + 3),
                         "progress.position 1"};
    for (int block = 0; block < blocks; ++block) {
        expected << QStringLiteral("progress.position %1").arg(1 + block);
    }
    for (int channel = 1; channel <= 3; ++channel) {
        expected << QStringLiteral("progress.position %1").arg(1 + blocks + channel);
    }
    expected << "progress.close";
    EXPECT_EQ(f.user.eventsStartingWith(QStringLiteral("progress")), expected);
}

// A channel shown with key codes it does not have would get them written by the next transfer.
TEST(ReadConfiguration, AKeyByteFailureIsShownAndFailsTheConnect) {
    CoreFixture f(gatewayWithNames(QStringLiteral("1;Eins;;;;\\2;Zwei;;;;\\END")));
    learnChannel(f.gateway(), 2, 0x20, 0x00);
    // I2C transactions before it: probes (3), mode 3 (1), function names (12 blocks of at most
    // 90 bytes x 2), the bitmap at connect and twice in the read (3 x 4 x 2), channel names
    // (69 x 2); then channel 1's select fails.
    f.sim().faults().nackTransaction = 3 + 1 + 24 + 24 + 138 + 1;
    f.connect();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::WriteError}}));
    EXPECT_EQ(f.logEntries(),
              (LogEntries{{"Fehler", "Kanal nicht einstellbar"}, {"Fehler", "Fehler bei Initialisierung"}}));
    EXPECT_FALSE(f.session.link().hasInterface());
    EXPECT_TRUE(f.user.rows.empty());
    EXPECT_EQ(f.session.model().channels[1].transmitterName, QString());
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
}

// A read that fails part-way must leave the model and the list as they were, unsaved changes
// included, so that a following transfer writes only what the user saw.
TEST(ReadCommand, AFailedReadKeepsModelAndWindowAsTheyWere) {
    struct Case {
        const char* what;
        int nack;  // counted from the read command's mode 3
    };
    // mode 3, occupancy 4 x 2, channel names 25 x 2, key bytes 3 channels x 5, occupancy again
    const Case cases[] = {
        {"occupancy", 1 + 3},
        {"channel names", 1 + 8 + 20},
        {"key bytes of channel 5", 1 + 8 + 50 + 10 + 4},
        {"occupancy for the list", 1 + 8 + 50 + 15 + 1 + 2},
        {"function names", 1 + 8 + 50 + 15 + 1 + 8 + 3},
    };
    for (const Case& c : cases) {
        CoreFixture f(
            gatewayWithNames(QStringLiteral("1;Eins;a;;;\\2;Zwei;;;;\\3;;;;;\\4;;;;;\\5;Fünf;;;;\\END")));
        f.connect();
        f.session.model().channels[0].keyNames[0] = QStringLiteral("geändert");  // an unsaved change
        f.session.model().channels[4].keyCodes[2] = 6;
        f.session.selectRow(2);
        const ConfigurationModel before = f.session.model();
        const std::vector<ChannelRow> rows = f.user.rows;
        f.user.messages.clear();
        f.user.answers = {UserAnswer::Ok};  // discard the changes
        f.sim().faults().nackTransaction = c.nack;
        ConfigurationReader(f.session).readConfigurationCommand();
        f.sim().faults() = SimFaults{};
        EXPECT_GE(f.user.messages.size(), 2u) << c.what << ": the failure is told";
        EXPECT_EQ(f.session.model().channels[0].keyNames[0], QStringLiteral("geändert")) << c.what;
        EXPECT_EQ(f.session.model().channels[4].keyCodes, (KeyCodes{1, 3, 6, 0})) << c.what;
        EXPECT_EQ(f.session.model().channels[1].transmitterName, QStringLiteral("Zwei")) << c.what;
        EXPECT_EQ(countUnsavedChanges(f.session.model().channels, f.session.model().savedChannels), 2)
            << c.what;
        EXPECT_EQ(f.session.model().functions, before.functions) << c.what;
        EXPECT_EQ(f.user.rows, rows) << c.what;
        EXPECT_EQ(f.session.model().selectedRow, 2) << c.what;
        EXPECT_EQ(f.session.model().currentChannel, 4) << c.what;
        EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2) << c.what;
    }
}

struct FunctionBlockCase {
    const char* name;
    QString block;
    std::vector<QString> displayNames;
    std::vector<int> keyKinds;
};

class ReadFunctionList : public ::testing::TestWithParam<FunctionBlockCase> {};

TEST_P(ReadFunctionList, NamesJoinTheBridgeCodesByPosition) {
    const FunctionBlockCase& c = GetParam();
    GatewayState state = configuredGateway();
    putText(state, 0x1C00, QString(1024, u'\xFF'));
    putText(state, 0x1C00, c.block);
    CoreFixture f(state);
    f.connect();
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(f.session.model().functions[i].name, c.displayNames[i]) << i;
        EXPECT_EQ(f.session.model().functions[i].keyKind, c.keyKinds[i]) << i;
        EXPECT_EQ(f.session.model().savedFunctions[i], f.session.model().functions[i]) << i;
    }
    EXPECT_EQ(f.user.shownFunctions, f.session.model().functions);
}

const QString NotAssigned = QStringLiteral(": Funktion nicht belegt");

INSTANTIATE_TEST_SUITE_P(
    Blocks, ReadFunctionList,
    ::testing::Values(FunctionBlockCase{"ThreeNames",
                                        "Eins;Zwei;Drei;END",
                                        {"1: Eins", "2: Zwei", "3: Drei", "4" + NotAssigned,
                                         "5" + NotAssigned, "6" + NotAssigned, "7" + NotAssigned,
                                         "8" + NotAssigned},
                                        {0, 1, 0, -1, -1, -1, -1, -1}},
                      FunctionBlockCase{"NotAssignedSecond",
                                        "Eins;-1;Drei;Vier;Fünf;Sechs;Sieben;Acht;END",
                                        {"1: Eins", "2" + NotAssigned, "3: Drei", "4: Vier", "5: Fünf",
                                         "6: Sechs", "7: Sieben", "8: Acht"},
                                        {0, -1, 0, 1, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadCommand, UnsavedChangesAndCancelClearNothingButTheKeyPanel) {
    CoreFixture f(gatewayWithNames(QStringLiteral("1;Eins;;;;\\END")));
    f.connect();
    f.session.model().channels[0].transmitterName = QStringLiteral("Neu");
    f.user.events.clear();
    f.user.answers = {UserAnswer::Cancel};
    ConfigurationReader(f.session).readConfigurationCommand();
    EXPECT_EQ(f.user.messages.back().textIds, std::vector<TextId>{TextId::UnsavedChangesLost});
    EXPECT_EQ(f.user.messages.back().captionId, TextId::ContinueCaption);
    EXPECT_EQ(f.session.model().channels[0].transmitterName, QStringLiteral("Neu"));
    EXPECT_EQ(f.user.events, (QStringList{"waitCursor on", "clearKeyPanel", "waitCursor off"}));
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
}

TEST(ReadCommand, AGatewayWithoutTransmittersClearsTheModelAndReadsNoFunctions) {
    CoreFixture f;
    f.connect();
    f.session.model().functions[0].name = QStringLiteral("stale");
    f.user.events.clear();
    ConfigurationReader(f.session).readConfigurationCommand();
    EXPECT_EQ(f.session.model().functions[0].name, QString());
    EXPECT_FALSE(f.user.events.contains(QStringLiteral("functions")));
}

// A running program lets its windows paint after every answer report: between two such points
// there are never more than a few reports (a request without an answer, say, and the next one
// with its answer), however long the read; before, a 255-byte block was 45 reports in one go.
TEST(ReadConfiguration, TheWindowsMayPaintAfterEveryAnswerReport) {
    for (std::uint16_t product : {std::uint16_t{0x1501}, std::uint16_t{0x1503}}) {
        CoreFixture f(gatewayWithNames(QStringLiteral("\\END")), product);
        std::size_t last = 0;
        std::size_t longest = 0;
        f.clock.onEventsRun = [&] {
            longest = std::max(longest, f.sim().log().size() - last);
            last = f.sim().log().size();
        };
        f.connect();
        ASSERT_TRUE(f.session.link().hasInterface());
        EXPECT_GT(f.sim().log().size(), 100U);
        EXPECT_LE(longest, 4U) << "product " << product;
    }
}

}  // namespace
