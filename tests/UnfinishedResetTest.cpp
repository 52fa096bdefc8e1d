#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <functional>

#include "CoreFixture.h"
#include "FaultingIowKit.h"
#include "config/FactoryResetFlow.h"
#include "gateway/WriteJournal.h"

// A factory reset cut short at any report is found at the next connect and completed to the
// factory state; a gateway whose function names do not match the bridge's codes, with no
// journal to tell why, is told and left as it is.

namespace {

const QString Serial = QStringLiteral("00001A2B");

const QString EnglishDefaults = QStringLiteral(
    "ON/OFF 1-Button-Operation all;ON/OFF 2-Button-Operation all;DIMMING 1-Button-Operation all;"
    "DIMMING 2-Button-Operation all;DEADMAN 1-Button-Operation all;DIMMING 25% all;DIMMING 75% all;"
    "SCENE 0-15 all;END");

// The factory state: no channel learned, "0" over the whole EEPROM but for the default names
// from 0x1C00, the default codes in the bridge.
GatewayState factoryState(const QString& defaultNames) {
    GatewayState state;
    state.eeprom.fill('0');
    putText(state, 0x1C00, defaultNames);
    state.bridgeBlock = defaultBridgeBlock();
    return state;
}

// A program on the simulated gateway whose interface can be pulled part-way through a command.
struct Program {
    Program(SimulatedIowKit& kit, VirtualClock& clock, const QString& folder, int languageId)
        : faulting(kit), session(faulting, clock, user, log, texts, languageId) {
        session.setSettingsFolder(folder);
    }
    bool asked(TextId id) const {
        const TextIds ids = user.messageTextIds();
        return std::any_of(ids.begin(), ids.end(), [id](const std::vector<TextId>& shown) {
            return std::find(shown.begin(), shown.end(), id) != shown.end();
        });
    }
    FaultingIowKit faulting;
    ScriptedUserPort user;
    LogFile log;
    TextCatalog texts{QStringLiteral(TK570_LANGUAGE_DIR)};
    GatewaySession session;
};

struct World {
    World(std::uint16_t product, const GatewayState& state) { kit.addInterface(product, "00001A2B", state); }
    GatewayState& gateway() { return kit.simInterface(0).gateway()->state(); }
    QString journalPath() const { return WriteJournal(folder.path()).pathFor(Serial); }

    // An English program resets the gateway; the interface is pulled before request report
    // `position` of the reset (none: the reset runs to its end). Gives the reset's request count.
    std::size_t resetCutAt(int position) {
        Program first(kit, clock, folder.path(), Language::EnglishId);
        ConnectionFlow(first.session).connectGateway();
        EXPECT_TRUE(first.session.link().hasInterface());
        const std::size_t before = first.faulting.requests();
        if (position > 0) {
            first.faulting.atRequest(position, [this] { kit.unplug(0); });
        }
        FactoryResetFlow(first.session).factoryReset();
        if (position > 0) {
            ConnectionFlow(first.session).onDeviceChange();
            EXPECT_EQ(first.user.endedWith, 1);
            kit.plug(0);
        }
        return first.faulting.requests() - before;
    }

    VirtualClock clock;
    SimulatedIowKit kit{clock};
    QTemporaryDir folder;
};

class UnfinishedReset : public ::testing::TestWithParam<std::uint16_t> {};

// The interface pulled before report N, for N spread over the whole reset: a German program
// connecting next tells the unfinished reset (unless nothing or everything had been written) and
// completing it leaves the factory state with the reset's own, English, names.
TEST_P(UnfinishedReset, CutAtAnyReportIsToldAtTheNextConnectAndCompletedToTheFactoryState) {
    const GatewayState used = gatewayInUse();
    const GatewayState factory = factoryState(EnglishDefaults);
    const int reports = static_cast<int>(World(GetParam(), used).resetCutAt(0));
    ASSERT_GT(reports, 300);
    constexpr int Positions = 160;
    int told = 0;
    for (int i = 0; i < Positions; ++i) {
        const int position = 1 + i * (reports - 1) / (Positions - 1);
        SCOPED_TRACE(testing::Message() << "unplugged before report " << position << " of " << reports);
        World world(GetParam(), used);
        world.resetCutAt(position);
        const GatewayState cut = world.gateway();
        const bool kept = QFile::exists(world.journalPath());
        // No byte of the reset goes out before its journal is kept, and it goes only once all of
        // the reset read back (a cut at the resting mode's write after it leaves none).
        EXPECT_TRUE(kept || cut == used || cut == factory);

        Program next(world.kit, world.clock, world.folder.path(), Language::GermanId);
        next.user.answers = {UserAnswer::Yes};
        ConnectionFlow(next.session).connectGateway();
        ASSERT_TRUE(next.session.link().hasInterface());
        const bool asked = next.asked(TextId::UnfinishedReset);
        told += asked ? 1 : 0;
        EXPECT_EQ(asked, kept && !(cut == factory));
        EXPECT_FALSE(next.asked(TextId::FunctionsDoNotMatchCodes)) << "the journal tells what happened";
        const bool reset = kept || cut == factory;
        EXPECT_EQ(world.gateway(), reset ? factory : used);
        EXPECT_FALSE(QFile::exists(world.journalPath()));
        if (reset) {
            EXPECT_TRUE(next.session.model().rows().empty());
            EXPECT_EQ(next.session.model().functions[7].name, QStringLiteral("8: SCENE 0-15 all"));
        }
    }
    EXPECT_GT(told, Positions - 6);
}

INSTANTIATE_TEST_SUITE_P(InterfaceClasses, UnfinishedReset,
                         ::testing::Values(std::uint16_t{0x1501}, std::uint16_t{0x1503}),
                         [](const auto& info) {
                             return info.param == 0x1503 ? "IoWarrior56" : "IoWarrior24";
                         });

// Cancel leaves the half-reset gateway and asks again; No discards the journal and writes nothing.
TEST(UnfinishedResetAnswers, CancelAsksAgainAndNoDiscardsWithoutWriting) {
    World world(0x1501, gatewayInUse());
    world.resetCutAt(900);
    const GatewayState cut = world.gateway();
    for (const UserAnswer answer : {UserAnswer::Cancel, UserAnswer::No}) {
        Program next(world.kit, world.clock, world.folder.path(), Language::GermanId);
        next.user.answers = {answer};
        ConnectionFlow(next.session).connectGateway();
        EXPECT_EQ(next.user.messageTextIds().front(), (std::vector<TextId>{TextId::UnfinishedReset}));
        EXPECT_EQ(world.gateway(), cut);
        EXPECT_EQ(QFile::exists(world.journalPath()), answer == UserAnswer::Cancel);
        ConnectionFlow(next.session).disconnectGateway();
    }
}

// Through the same interface another gateway: the cut reset is not its own, so nothing of it is
// written there and it stays for the gateway it was meant for.
struct OtherGatewayCase {
    const char* name;
    std::function<void(GatewayState&)> change;  // made to the cut gateway
};

class UnfinishedResetElsewhere : public ::testing::TestWithParam<OtherGatewayCase> {};

TEST_P(UnfinishedResetElsewhere, IsNotCompletedOnAnotherGatewayAndKeptForItsOwn) {
    World world(0x1503, gatewayInUse());
    world.resetCutAt(120);  // the channels erased, the memory cleared up to about 0x0A00
    const GatewayState cut = world.gateway();
    ASSERT_FALSE(cut.channels[0].learned);
    ASSERT_EQ(cut.eeprom[0], '0');
    GatewayState other = cut;
    GetParam().change(other);
    world.gateway() = other;

    Program elsewhere(world.kit, world.clock, world.folder.path(), Language::GermanId);
    elsewhere.user.answers = {UserAnswer::Yes};
    ConnectionFlow(elsewhere.session).connectGateway();
    EXPECT_TRUE(elsewhere.asked(TextId::UnfinishedResetOtherGateway));
    EXPECT_FALSE(elsewhere.asked(TextId::UnfinishedReset));
    EXPECT_EQ(world.gateway(), other);
    EXPECT_TRUE(QFile::exists(world.journalPath()));
    ConnectionFlow(elsewhere.session).disconnectGateway();

    world.gateway() = cut;
    Program home(world.kit, world.clock, world.folder.path(), Language::GermanId);
    home.user.answers = {UserAnswer::Yes};
    ConnectionFlow(home.session).connectGateway();
    EXPECT_TRUE(home.asked(TextId::UnfinishedReset));
    EXPECT_EQ(world.gateway(), factoryState(EnglishDefaults));
}

INSTANTIATE_TEST_SUITE_P(
    Gateways, UnfinishedResetElsewhere,
    ::testing::Values(
        // A channel the reset did not find learned: no erase leaves it.
        OtherGatewayCase{"AChannelTheResetDidNotFind",
                         [](GatewayState& s) { learnChannel(s, 2, 0x10, 0x00); }},
        // Names where the reset had not cleared yet that the reset's gateway never held.
        OtherGatewayCase{"OtherNamesNotClearedYet",
                         [](GatewayState& s) { putText(s, 0x1780, QStringLiteral("7;Garage;;;;\\END")); }},
        OtherGatewayCase{"OtherFunctionNames",
                         [](GatewayState& s) { putText(s, 0x1C00, QStringLiteral("Licht;Aus;END")); }},
        OtherGatewayCase{"OtherCodes", [](GatewayState& s) { s.bridgeBlock[4] = 0x24; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A reset that fails (no acknowledge from the EEPROM part-way) is told, keeps its journal, and
// the next connect completes it.
TEST(UnfinishedResetAfterAFailure, IsCompletedAtTheNextConnect) {
    World world(0x1501, gatewayInUse());
    {
        Program first(world.kit, world.clock, world.folder.path(), Language::GermanId);
        ConnectionFlow(first.session).connectGateway();
        first.faulting.atRequest(
            400, [&world] { world.kit.simInterface(0).faults().missingDevices.insert(0xA0); });
        FactoryResetFlow(first.session).factoryReset();
        EXPECT_TRUE(first.asked(TextId::ErrorOccurred));
        EXPECT_FALSE(first.asked(TextId::FactorySettingsRestored));
        world.kit.simInterface(0).faults() = SimFaults{};
    }
    ASSERT_TRUE(QFile::exists(world.journalPath()));
    Program next(world.kit, world.clock, world.folder.path(), Language::GermanId);
    next.user.answers = {UserAnswer::Yes};
    ConnectionFlow(next.session).connectGateway();
    EXPECT_TRUE(next.asked(TextId::UnfinishedReset));
    EXPECT_TRUE(next.asked(TextId::FactorySettingsRestored));
    EXPECT_EQ(world.gateway(), factoryState(defaultGermanNamesBlock()));
    EXPECT_FALSE(QFile::exists(world.journalPath()));
}

// No journal to tell why, and function names that no complete write or reset leaves: told once
// online, nothing written. A gateway without a table whose bridge holds the codes it is
// delivered with (or the defaults) still gets the default table, untold.
struct FunctionsCase {
    const char* name;
    std::function<void(GatewayState&)> change;  // made to the used gateway
    bool mismatch;
};

class FunctionsAtConnect : public ::testing::TestWithParam<FunctionsCase> {};

TEST_P(FunctionsAtConnect, MismatchedNamesAreToldAndLeftAndANewGatewayGetsTheDefaults) {
    const FunctionsCase& c = GetParam();
    GatewayState start = gatewayInUse();
    c.change(start);
    CoreFixture f(start);
    f.user.answers = {UserAnswer::Cancel};
    f.connect();
    ASSERT_TRUE(f.session.link().hasInterface());
    const TextIds ids = f.user.messageTextIds();
    const bool told = std::any_of(ids.begin(), ids.end(), [](const std::vector<TextId>& shown) {
        return shown ==
               std::vector<TextId>{TextId::FunctionsDoNotMatchCodes, TextId::FunctionsDoNotMatchChoices};
    });
    EXPECT_EQ(told, c.mismatch);
    if (c.mismatch) {
        EXPECT_EQ(f.gateway(), start) << "nothing written on its own";
        EXPECT_EQ(f.logEntries().back(),
                  (std::pair<QString, QString>{"Info", "Funktionsnamen passen nicht zu den Funktionscodes"}));
    } else {
        EXPECT_EQ(textAt(f.gateway(), 0x1C00, static_cast<int>(defaultGermanNamesBlock().size())),
                  defaultGermanNamesBlock());
        EXPECT_EQ(f.gateway().bridgeBlock, defaultBridgeBlock());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gateways, FunctionsAtConnect,
    ::testing::Values(
        // The clear of a reset cut inside the function names: "0" in front, the old table behind.
        FunctionsCase{"NamesPartlyCleared",
                      [](GatewayState& s) { std::fill_n(s.eeprom.begin() + 0x1C00, 64, '0'); }, true},
        FunctionsCase{"NamesClearedOwnCodesKept",
                      [](GatewayState& s) { std::fill_n(s.eeprom.begin() + 0x1C00, 1024, '0'); }, true},
        FunctionsCase{"NoTableOwnCodes",
                      [](GatewayState& s) { std::fill_n(s.eeprom.begin() + 0x1C00, 1024, 0xFF); }, true},
        FunctionsCase{"FactoryNew", [](GatewayState& s) { s = GatewayState{}; }, false},
        FunctionsCase{"NoTableCodesAllFF",
                      [](GatewayState& s) {
                          std::fill_n(s.eeprom.begin() + 0x1C00, 1024, 0xFF);
                          s.bridgeBlock.fill(0xFF);
                      },
                      false},
        // A reset cut after the default codes, inside the default names.
        FunctionsCase{"DefaultCodesNamesCut",
                      [](GatewayState& s) {
                          std::fill(s.eeprom.begin(), s.eeprom.end(), '0');
                          putText(s, 0x1C00, defaultGermanNamesBlock().left(64));
                          s.bridgeBlock = defaultBridgeBlock();
                          s.channels = {};
                      },
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// Yes runs the factory reset (which asks once more), No opens the snapshots.
TEST(MismatchedFunctions, YesResetsAfterTheResetQuestionAndNoOffersTheSnapshots) {
    GatewayState start = gatewayInUse();
    std::fill_n(start.eeprom.begin() + 0x1C00, 64, '0');
    {
        CoreFixture f(start);
        f.user.answers = {UserAnswer::Yes, UserAnswer::Ok};
        f.connect();
        const TextIds ids = f.user.messageTextIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), std::vector<TextId>{TextId::FactoryResetQuestion}),
                  ids.end());
        EXPECT_EQ(f.gateway(), factoryState(defaultGermanNamesBlock()));
    }
    {
        CoreFixture f(start);
        f.user.answers = {UserAnswer::No};
        f.connect();
        EXPECT_EQ(f.user.messageTextIds().back(), (std::vector<TextId>{TextId::NoSnapshots}));
        EXPECT_EQ(f.gateway(), start);
    }
}

// A reset that cannot keep its journal does not start: nothing is erased, and the message names
// the folder.
TEST(ResetWithoutJournal, DoesNotStartAndNamesTheFolder) {
    CoreFixture f(gatewayInUse());
    f.connect();
    QFile blocker(f.folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = blocker.fileName() + QStringLiteral("/settings");
    f.session.setSettingsFolder(folder);
    const GatewayState before = f.gateway();
    f.user.messages.clear();
    FactoryResetFlow(f.session).factoryReset();
    EXPECT_EQ(f.gateway(), before);
    ASSERT_EQ(f.user.messages.size(), 2u);  // the question, then the refusal
    EXPECT_TRUE(f.user.messages[1].text.contains(folder)) << f.user.messages[1].text.toStdString();
    EXPECT_TRUE(f.user.messages[1].text.startsWith(
        QStringLiteral("Das Zurücksetzen auf die Werkseinstellungen wurde nicht begonnen")));
}

}  // namespace
