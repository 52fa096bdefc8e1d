#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "transmitters/ReplaceGatewayFlow.h"

namespace {

std::uint32_t transmitterOf(int channelNumber) {
    return 0xB000u + static_cast<std::uint32_t>(channelNumber);
}

// A building's configuration: five transmitters in channels 1, 4, 7, 9 and 12, and six.
GatewayConfiguration building(std::initializer_list<int> channels) {
    GatewayConfiguration file;
    for (int number : channels) {
        file.channels.push_back(
            {number,
             QStringLiteral("Raum %1").arg(number),
             {QStringLiteral("An"), QStringLiteral("Aus"), QString(), QStringLiteral("Szene")},
             {2, 3, 0, 0}});
    }
    loadDefaultFunctions(file.functions, 1031);
    file.functions[6].name = QStringLiteral("Halbe Kraft");
    return file;
}

// A reset gateway, connected, whose user presses a key of the transmitter each learn dialog names,
// in the order of the given channels (0: no key pressed).
struct ResetGateway : CoreFixture {
    explicit ResetGateway(const GatewayState& state = configuredGateway()) : CoreFixture(state) {
        connect();
        user.messages.clear();
        user.events.clear();
    }
    void pressFor(std::vector<int> channels) {
        user.duringDialog = [this, channels](int tick) {
            const auto dialog = static_cast<std::size_t>(user.learnDialogs - 1);
            if (tick == 2 && dialog < channels.size() && channels[dialog] != 0) {
                kit.pressKey(transmitterOf(channels[dialog]), 1);
            }
        };
    }
};

}  // namespace

TEST(ReplaceGateway, TeachesEveryTransmitterIntoItsChannelAndWritesAndChecksTheRest) {
    ResetGateway f;
    const GatewayConfiguration file = building({1, 4, 7});
    f.pressFor({1, 4, 7});
    const ReplaceGatewayFlow::Outcome outcome = ReplaceGatewayFlow(f.session).run(file);
    EXPECT_EQ(outcome.learned, (std::vector<int>{1, 4, 7}));
    EXPECT_TRUE(outcome.notLearned.empty());
    EXPECT_TRUE(outcome.written && outcome.checked && !outcome.cancelled);
    EXPECT_TRUE(f.user.events.contains(
        QStringLiteral("learnDialog Bitte betätigen Sie eine Taste des Senders „Raum 4“ (2 von 3).")));
    for (int number : {1, 4, 7}) {
        EXPECT_EQ(f.gateway().channels[static_cast<std::size_t>(number - 1)].transmitterId,
                  transmitterOf(number))
            << number;
    }

    CoreFixture fresh(f.gateway());
    fresh.connect();
    const GatewayConfiguration now = fresh.session.configuration(false);
    EXPECT_EQ(now.channels, file.channels);
    EXPECT_EQ(now.functions[6].name, QStringLiteral("Halbe Kraft"));
    EXPECT_EQ(f.user.messages.back().icon, UserMessage::Icon::Information);
}

// Skipped, timed out, known in another channel, and finally cancelled: what was learned is
// written and checked, the rest is listed, and the assistant stops where the user said.
TEST(ReplaceGateway, SkipTimeOutAlreadyKnownAndCancelLeaveAConsistentGateway) {
    GatewayState state = configuredGateway();
    state.channels[19] = {true, transmitterOf(9), 0, 0};  // "Raum 9" already learned in channel 20
    ResetGateway f(state);
    const GatewayConfiguration file = building({1, 4, 7, 9, 12, 15});
    f.pressFor({1, 0, 0, 9, 0, 15});
    f.user.learnCancelTicks = {-1, 3, -1, -1, 3};
    f.user.answers = {UserAnswer::Yes, UserAnswer::No};  // skip channel 4, end at channel 12
    const ReplaceGatewayFlow::Outcome outcome = ReplaceGatewayFlow(f.session).run(file);

    EXPECT_EQ(outcome.learned, std::vector<int>{1});
    EXPECT_EQ(outcome.notLearned, (std::vector<int>{4, 7, 9}));
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.written && outcome.checked);
    EXPECT_EQ(f.user.learnDialogs, 5);  // channel 15 was never asked for
    const TextIds told = f.user.messageTextIds();
    EXPECT_NE(std::find(told.begin(), told.end(), std::vector<TextId>{TextId::TimeExceeded}), told.end());
    EXPECT_NE(std::find(told.begin(), told.end(), std::vector<TextId>{TextId::AlreadyKnown}), told.end());
    EXPECT_TRUE(f.user.messages.back().text.startsWith(f.session.texts().text(TextId::ReplaceCancelled)));
    EXPECT_TRUE(f.user.messages.back().text.contains(QStringLiteral("04, 07, 09")));

    for (int index = 0; index < 32; ++index) {
        const bool learned = index == 0 || index == 19;
        EXPECT_EQ(f.gateway().channels[static_cast<std::size_t>(index)].learned, learned) << index;
    }
    CoreFixture fresh(f.gateway());
    fresh.connect();
    const GatewayConfiguration now = fresh.session.configuration(false);
    ASSERT_EQ(now.channels.size(), 2u);
    EXPECT_EQ(now.channels[0], file.channels[0]);
    EXPECT_EQ(now.channels[1].channelNumber, 20);  // learned before, left as it was
}

// The installer's whole way: a backup, a factory reset (a new gateway), the assistant teaching
// the same transmitters, and the backup restored give back what the gateway held.
TEST(ReplaceGateway, BackupResetReplaceAndRestoreBringBackTheGateway) {
    GatewayState state = configuredGateway();
    for (int number : {2, 5, 6}) {
        state.channels[static_cast<std::size_t>(number - 1)] = {true, transmitterOf(number), 0x32, 0x10};
    }
    putText(
        state, 0x0000,
        QStringLiteral("1;;;;;\\2;Flur EG;An;Aus;;\\3;;;;;\\4;;;;;\\5;Küche;;;Licht;\\6;Bad;a;b;c;d\\END"));
    ResetGateway f(state);
    f.user.answers = {UserAnswer::Ok};
    ConfigurationWriter(f.session).transferConfigurationCommand();  // the names as the program writes them
    const GatewayConfiguration backup = f.session.configuration(false);
    const QString names = textAt(f.gateway(), 0x0000, 6144);
    const QString before = names.left(names.indexOf(QStringLiteral("\\END")) + 4);
    const auto bridge = f.gateway().bridgeBlock;
    const auto channels = f.gateway().channels;

    f.user.answers = {UserAnswer::Ok};
    FactoryResetFlow(f.session).factoryReset();
    ASSERT_FALSE(f.gateway().channels[1].learned);
    f.pressFor({2, 5, 6});
    const ReplaceGatewayFlow::Outcome outcome = ReplaceGatewayFlow(f.session).run(backup);
    EXPECT_TRUE(outcome.written && outcome.checked);

    const QString after = textAt(f.gateway(), 0x0000, 6144);
    EXPECT_EQ(after.left(after.indexOf(QStringLiteral("\\END")) + 4), before);
    EXPECT_EQ(f.gateway().bridgeBlock, bridge);
    EXPECT_EQ(f.gateway().channels, channels);
}
