/*
 * Runs the factory reset against a simulated gateway and checks what it leaves in the EEPROM, the
 * transceiver channels, the bridge block, the model, the messages and the log. The tests build a
 * CoreFixture, connect, usually clear what the connect recorded or arm a fault, and then call
 * FactoryResetFlow. That order matters: a fault armed earlier would hit the connect, and leftover
 * records would be counted as the reset's. Success, repetition, cancelling and failures at
 * different stages are covered, as are the two narrower commands that clear the function names and
 * write the function codes.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "config/FactoryResetFlow.h"

namespace {

// Eight names separated by semicolons, then END. The eighth, section 7 counted from 0, is "SCENE
// 0-15 all", which the test expects in the model behind the prefix "8: ".
const QString EnglishDefaults = QStringLiteral(
    "ON/OFF 1-Button-Operation all;ON/OFF 2-Button-Operation all;DIMMING 1-Button-Operation all;"
    "DIMMING 2-Button-Operation all;DEADMAN 1-Button-Operation all;DIMMING 25% all;DIMMING 75% all;"
    "SCENE 0-15 all;END");

// Each part differs from the reset state, so an untouched part shows: channels 1 and 9 are
// learned, a name stands at 0x0000 and the bridge block is all 0x42. Later tests rely on "1;Flur"
// and 0x42 to tell that a stage was not reached.
GatewayState usedGateway() {
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x11, 0x22);
    learnChannel(state, 9);
    putText(state, 0x0000, QStringLiteral("1;Flur;;;;\\END"));
    state.bridgeBlock.fill(0x42);
    return state;
}

struct LanguageCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int languageId;
    QString namesBlock;
};

class FactoryReset : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(FactoryReset, ErasesEverythingAndWritesTheDefaultsOfTheLanguage) {
    const LanguageCase& c = GetParam();
    CoreFixture f(usedGateway());
    f.session.texts().setLanguage(c.languageId);
    f.connect();
    f.user.messages.clear();
    f.clock.clearWaits();
    f.user.events.clear();
    FactoryResetFlow(f.session).factoryReset();

    const GatewayState& g = f.gateway();
    for (const TransceiverChannel& channel : g.channels) {
        EXPECT_FALSE(channel.learned);
    }
    // Cleared means the character '0' (0x30), not a zero byte. 0x1C00 is 7168 characters, the part
    // below the function names.
    EXPECT_EQ(textAt(g, 0x0000, 0x1C00), QString(0x1C00, u'0'));
    EXPECT_EQ(textAt(g, 0x1C00, static_cast<int>(c.namesBlock.size())), c.namesBlock);
    // The byte right behind the block is still cleared, so the names were written over an erased
    // area and not beyond their end. For the 200 German bytes this is 0x1CC8.
    EXPECT_EQ(g.eeprom[static_cast<std::size_t>(0x1C00 + c.namesBlock.size())], '0');
    EXPECT_EQ(g.bridgeBlock, defaultBridgeBlock());
    EXPECT_EQ(f.user.messageTextIds(),
              (TextIds{{TextId::FactoryResetQuestion}, {TextId::FactorySettingsRestored}}));
    // The log is not cleared after the connect, so this also requires that the connect logged
    // nothing.
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Aufruf", "Werkseinstellungen"}}));
    EXPECT_EQ(f.session.model().channels[0].channelNumber, -1);
    EXPECT_TRUE(f.user.rows.empty());
    EXPECT_EQ(f.session.model().functions[7].name, QStringLiteral("8: ") + c.namesBlock.section(u';', 7, 7));
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
    // The fast timing judges each stage by its read-back: none of the fixed timing's pauses.
    EXPECT_EQ(std::count(f.clock.waits().begin(), f.clock.waits().end(), 250), 0);

    // One bar, filled once: the erase, 256 cleared pieces, the codes, the names' pieces (7 of
    // them for either language) and the three pauses, one step each.
    const QStringList progress = f.user.eventsStartingWith(QStringLiteral("progress"));
    // Must stop the test here, because front() and back() need a list that is not empty.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.front(), QStringLiteral("progress.open 135/134 max=268"));
    EXPECT_EQ(progress.count(QStringLiteral("progress.step")), 268);
    EXPECT_EQ(progress.size(), 270) << "only single steps between open and close";
    EXPECT_EQ(progress.back(), QStringLiteral("progress.close"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FactoryReset,
                         ::testing::Values(LanguageCase{"German", 1031, defaultGermanNamesBlock()},
                                           LanguageCase{"English", 0, EnglishDefaults}),
                         [](const auto& info) { return std::string(info.param.name); });

// The addresses of the EEPROM writes that carry data, in the order sent.
std::vector<int> eepromDataWrites(CoreFixture& f) {
    std::vector<int> addresses;
    for (const ReportLogEntry& entry : f.sim().log()) {
        const auto& b = entry.bytes;
        // Bit 0x80 marks the report that starts a transaction, so a piece spread over several
        // reports counts once. The low six bits count the bus bytes, including the device address
        // 0xA0 and two address bytes. A count of 3 therefore only sets the EEPROM's address, and
        // more than 3 carries data.
        if (entry.direction == ReportLogEntry::Direction::ToInterface && b.size() >= 5 && b[0] == 0x02 &&
            (b[1] & 0x80) && b[2] == 0xA0 && (b[1] & 0x3F) > 3) {
            // High byte first: 0x1C and 0x20 give 0x1C20.
            addresses.push_back((b[3] << 8) | b[4]);
        }
    }
    return addresses;
}

// With the fixed timing the three 250 ms pauses stay; with the fast one a second reset writes
// only what the first left differing from a cleared EEPROM (the default function names) and
// reads back nothing a second time, and the gateway ends the same either way.
TEST(FactoryResetAgain, WritesOnlyWhatIsNotClearedAlreadyAndTheFixedTimingKeepsItsPauses) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed timing" : "fast timing");
        CoreFixture f(usedGateway());
        f.session.setFixedTimingForced(fixed);
        f.connect();
        FactoryResetFlow(f.session).factoryReset();
        // A copy, since the second reset changes the gateway it is compared with.
        const GatewayState first = f.gateway();
        f.sim().clearLog();
        f.clock.clearWaits();
        FactoryResetFlow(f.session).factoryReset();

        EXPECT_EQ(f.gateway().eeprom, first.eeprom);
        EXPECT_EQ(textAt(f.gateway(), 0x0000, 0x1C00), QString(0x1C00, u'0'));
        EXPECT_EQ(std::count(f.clock.waits().begin(), f.clock.waits().end(), 250), fixed ? 3 : 0);
        const std::vector<int> writes = eepromDataWrites(f);
        // The default names fill 7 pieces from 0x1C00: cleared, then written again.
        const int namePieces = static_cast<int>((defaultGermanNamesBlock().size() + 31) / 32);
        const auto below = std::count_if(writes.begin(), writes.end(), [](int a) { return a < 0x1C00; });
        // 0x1C00 / 32 gives 224 pieces below the names.
        EXPECT_EQ(below, fixed ? 0x1C00 / 32 : 0);
        // The names take (200 + 31) / 32 = 7 pieces. Fixed timing writes all 256 pieces and then
        // these 7, 263 in all; fast timing clears 7 and writes 7, 14 in all.
        EXPECT_EQ(static_cast<int>(writes.size()), fixed ? 256 + namePieces : 2 * namePieces);
        // The function list shows the defaults; the fast timing takes them from what the reset
        // read back, the fixed timing reads the bridge block (and the names) once more.
        EXPECT_EQ(f.session.model().functions[7].name,
                  QStringLiteral("8: ") + defaultGermanNamesBlock().section(u';', 7, 7));
        // 0x41 is the bridge's address 0x40 with the I2C read bit set. The log was cleared before
        // the second reset, so only that reset's reads count.
        const auto bridgeReads = std::count_if(f.sim().log().begin(), f.sim().log().end(), [](const auto& e) {
            return e.direction == ReportLogEntry::Direction::ToInterface && e.bytes[0] == 0x03 &&
                   e.bytes[2] == 0x41;
        });
        EXPECT_EQ(bridgeReads, fixed ? 2 : 1);
    }
}

// Other tests read back exactly 200 characters and expect 7 pieces of 32 bytes, which holds for
// 193 to 224 bytes. A changed default name must keep to this or those numbers change too.
TEST(FactoryResetNames, DefaultBlocksAre200And203BytesLong) {
    EXPECT_EQ(defaultGermanNamesBlock().size(), 200);
    EXPECT_EQ(EnglishDefaults.size(), 203);
}

TEST(FactoryResetCancel, OnlySetsModeThreeAndTwo) {
    CoreFixture f(usedGateway());
    f.connect();
    const GatewayState before = f.gateway();
    f.sim().clearLog();
    f.user.answers = {UserAnswer::Cancel};
    FactoryResetFlow(f.session).factoryReset();
    EXPECT_EQ(f.gateway(), before);
    EXPECT_TRUE(f.logEntries().empty());
    std::vector<std::vector<std::uint8_t>> sent;
    for (const ReportLogEntry& entry : f.sim().log()) {
        if (entry.direction == ReportLogEntry::Direction::ToInterface) {
            sent.push_back(entry.bytes);
        }
    }
    // The count in 0xC3 is 3: device 0xC4, register 0x00 and the value, first 3, then 2. The zeros
    // pad the report to eight bytes. Comparing the whole list also rules out a read or an EEPROM
    // access.
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>>{{0x02, 0xC3, 0xC4, 0x00, 0x03, 0, 0, 0},
                                                            {0x02, 0xC3, 0xC4, 0x00, 0x02, 0, 0, 0}}));
}

TEST(FactoryResetFailure, AClearFailureSkipsTheRestButReadsTheFunctionsBack) {
    CoreFixture f(usedGateway());
    f.connect();
    f.user.messages.clear();
    f.user.events.clear();
    // The device stays missing, so the closing read of the functions fails as well and adds the
    // ReadError behind the first message.
    f.sim().faults().missingDevices.insert(0xA0);
    FactoryResetFlow(f.session).factoryReset();
    EXPECT_EQ(f.user.messageTextIds(),
              (TextIds{{TextId::FactoryResetQuestion}, {TextId::ErrorOccurred}, {TextId::ReadError}}));
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Aufruf", "Werkseinstellungen"},
                                          {"Hinweis", "EEPROM: feste Wartezeiten ab jetzt"},
                                          {"Fehler", "Leerer Eeprom"},
                                          {"Fehler", "EEPROM Bezeichnungen auslesen"}}));
    EXPECT_EQ(f.gateway().bridgeBlock[0], 0x42) << "the defaults are not written";
}

// Names are only cleared once no transmitter is left that they belong to; success is only said
// when everything was reset.
TEST(FactoryResetFailure, AnEraseOrADefaultsFailureIsNoSuccess) {
    struct Case {
        const char* what;
        void (*arm)(SimFaults&);
        bool namesCleared;
    };
    // Transaction 1 sets mode 3, 2 to 4 belong to the first channel, 5 to 7 to the second and 8 to
    // 10 to the third. Number 10 is thus the third channel's mode 6, before any name is cleared.
    // The codes come after the clearing, so there the names are already gone.
    const Case cases[] = {
        // mode 3, then mode 1, index and mode 6 for each channel
        {"the third channel's erase command", [](SimFaults& x) { x.nackTransaction = 1 + 6 + 3; }, false},
        {"the default codes", [](SimFaults& x) { x.missingDevices.insert(0x40); }, true},
    };
    for (const Case& c : cases) {
        CoreFixture f(usedGateway());
        f.connect();
        f.user.messages.clear();
        c.arm(f.sim().faults());
        FactoryResetFlow(f.session).factoryReset();
        // A missing device stays missing until it is removed here; the second reset needs a
        // working gateway.
        f.sim().faults() = SimFaults{};
        EXPECT_EQ(f.user.messageTextIds().at(1), (std::vector<TextId>{TextId::ErrorOccurred})) << c.what;
        // Checks both directions: the old name must be there if the clearing was not reached, and
        // gone if it was.
        EXPECT_EQ(textAt(f.gateway(), 0x0000, 6) == QStringLiteral("1;Flur"), !c.namesCleared) << c.what;
        EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2) << c.what;
        // Told, and the same command run again completes the reset.
        f.user.messages.clear();
        FactoryResetFlow(f.session).factoryReset();
        EXPECT_EQ(f.user.messageTextIds(),
                  (TextIds{{TextId::FactoryResetQuestion}, {TextId::FactorySettingsRestored}}))
            << c.what;
        EXPECT_EQ(f.gateway().bridgeBlock, defaultBridgeBlock()) << c.what;
        EXPECT_FALSE(f.gateway().channels[8].learned) << c.what;
    }
}

TEST(CleanFunctionNames, TheNextConnectWritesTheDefaultsAgain) {
    CoreFixture f;
    f.connect();
    FactoryResetFlow(f.session).cleanFunctionNames();
    EXPECT_EQ(f.user.messages.back().text, QStringLiteral("Fertig"));
    // 1024 bytes from 0x1C00 reach the EEPROM's end at 0x2000.
    EXPECT_EQ(textAt(f.gateway(), 0x1C00, 1024), QString(1024, u'0'));
    ConnectionFlow(f.session).disconnectGateway();
    f.connect();
    EXPECT_TRUE(f.user.events.contains(QStringLiteral("trace Leere Funktionen !")));
    EXPECT_EQ(textAt(f.gateway(), 0x1C00, 200), defaultGermanNamesBlock());
}

TEST(CleanFunctionNames, AFailedClearingIsLoggedAndGivenAsTheDetails) {
    CoreFixture f;
    f.connect();
    // Without this the fault strikes once and a repeated write could succeed.
    f.sim().faults().sticky = true;
    f.sim().faults().nackTransaction = 1;
    FactoryResetFlow(f.session).cleanFunctionNames();
    // The text is the same as after a success; only the details and the log tell the failure.
    EXPECT_EQ(f.user.messages.back().text, QStringLiteral("Fertig"));
    EXPECT_FALSE(f.user.messages.back().details.isEmpty());
    ASSERT_FALSE(f.logEntries().empty());
    EXPECT_EQ(f.logEntries().back(), (std::pair<QString, QString>{"Fehler", "Leerer Eeprom"}));
    EXPECT_EQ(textAt(f.gateway(), 0x1C00, 200), defaultGermanNamesBlock());
}

TEST(WriteFunctionCodes, ShortTransfersAreLoggedWithTheirTitles) {
    struct Case {
        void (*arm)(SimFaults&);
        int result;
        std::pair<QString, QString> entry;
    };
    const Case cases[] = {
        {[](SimFaults& x) { x.shortWrite = 1; }, -2, {"Schreibfehler", "Leere DALI Funktionen"}},
        {[](SimFaults& x) { x.shortAnswer = 1; }, -1, {"Lesefehler", "Leere DALI Funktionen"}},
    };
    for (const Case& c : cases) {
        CoreFixture f;
        f.connect();
        f.sim().faults().sticky = true;  // a single fault would be written again
        c.arm(f.sim().faults());
        DaliFunctionTable table;
        loadDefaultFunctions(table, 1031);
        EXPECT_EQ(codeOf(FactoryResetFlow(f.session).writeFunctionCodes(table).code), c.result);
        // Exactly one entry, although the fault also meets the repeated attempts.
        EXPECT_EQ(f.logEntries(), (LogEntries{c.entry}));
    }
}

}  // namespace
