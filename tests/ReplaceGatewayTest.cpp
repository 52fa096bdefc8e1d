#include <gtest/gtest.h>

#include <functional>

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

// Cancelled and skipped, timed out and tried again, known in another channel, and finally the
// assistant ended: what was learned is written and checked, the rest is listed with what to do,
// and the assistant stops where the user said.
TEST(ReplaceGateway, SkipRetryAlreadyKnownAndCancelLeaveAConsistentGateway) {
    GatewayState state = configuredGateway();
    state.channels[19] = {true, transmitterOf(9), 0, 0};  // "Raum 9" already learned in channel 20
    ResetGateway f(state);
    const GatewayConfiguration file = building({1, 4, 7, 9, 12, 15});
    // Dialogs: 1 learned; 4 cancelled; 7 times out, then learned; 9 known; 12 cancelled.
    f.pressFor({1, 0, 0, 7, 9, 0, 15});
    f.user.learnCancelTicks = {-1, 3, -1, -1, -1, 3};
    f.user.answers = {UserAnswer::No, UserAnswer::Yes, UserAnswer::Cancel};  // skip 4, 7 again, end
    const ReplaceGatewayFlow::Outcome outcome = ReplaceGatewayFlow(f.session).run(file);

    EXPECT_EQ(outcome.learned, (std::vector<int>{1, 7}));
    EXPECT_EQ(outcome.notLearned, (std::vector<int>{4, 9}));
    EXPECT_EQ(outcome.notAsked, (std::vector<int>{12, 15}));
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.written && outcome.checked);
    EXPECT_EQ(f.user.learnDialogs, 6);  // channel 15 was never asked for
    const TextIds told = f.user.messageTextIds();
    EXPECT_EQ(std::find(told.begin(), told.end(), std::vector<TextId>{TextId::TimeExceeded}), told.end())
        << "the question says it";
    EXPECT_NE(std::find(told.begin(), told.end(), std::vector<TextId>{TextId::AlreadyKnown}), told.end());
    QStringList questions;
    for (const UserMessage& message : f.user.messages) {
        if (message.buttons == UserMessage::Buttons::YesNoCancel) {
            questions << message.text;
        }
    }
    ASSERT_EQ(questions.size(), 3);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Der Sender „Raum 4“ wurde nicht eingelernt.\n\n")));
    EXPECT_TRUE(questions[1].startsWith(
        QStringLiteral("Innerhalb von 10 Sekunden wurde keine Taste des Senders „Raum 7“ betätigt.\n\n")));
    EXPECT_TRUE(questions[2].endsWith(f.session.texts().text(TextId::ReplaceRetryChoices)));

    const UserMessage& last = f.user.messages.back();
    EXPECT_EQ(last.text, QStringLiteral("Der Assistent wurde abgebrochen.\n\n"
                                        "Eingelernt: 2 von 6 Sendern; Namen, Tastenfunktionen und "
                                        "Funktionen wurden geschrieben und geprüft.\n\n"
                                        "Nicht eingelernt: 04, 09, 12, 15. ") +
                             f.session.texts().text(TextId::ReplaceLearnLater));
    EXPECT_EQ(last.icon, UserMessage::Icon::Warning);

    for (int index = 0; index < 32; ++index) {
        const bool learned = index == 0 || index == 6 || index == 19;
        EXPECT_EQ(f.gateway().channels[static_cast<std::size_t>(index)].learned, learned) << index;
    }
    CoreFixture fresh(f.gateway());
    fresh.connect();
    const GatewayConfiguration now = fresh.session.configuration(false);
    ASSERT_EQ(now.channels.size(), 3u);
    EXPECT_EQ(now.channels[0], file.channels[0]);
    EXPECT_EQ(now.channels[1], file.channels[2]);
    EXPECT_EQ(now.channels[2].channelNumber, 20);  // learned before, left as it was
}

// The last message says one thing: all written and checked; or not written, and what to do; or
// written but read back different, with the differences and what to do.
TEST(ReplaceGateway, TheLastMessageSaysWhatWasWrittenOrWhatDiffersAndWhatToDo) {
    const struct {
        const char* what;
        std::function<void(CoreFixture&, GatewayConfiguration&)> arrange;
        UserMessage::Icon icon;
        QString says;
        QString saysNot;
    } cases[] = {
        {"all written and checked", [](CoreFixture&, GatewayConfiguration&) {},
         UserMessage::Icon::Information,
         QStringLiteral("Eingelernt: 2 von 2 Sendern; Namen, Tastenfunktionen und Funktionen wurden "
                        "geschrieben und geprüft."),
         QStringLiteral("Nicht eingelernt")},
        {"the EEPROM does not answer",
         [](CoreFixture& f, GatewayConfiguration&) { f.sim().faults().missingDevices.insert(0xA0); },
         UserMessage::Icon::Error,
         QStringLiteral("Eingelernt: 2 von 2 Sendern, aber beim Schreiben ihrer Namen, Tastenfunktionen "
                        "und der Funktionen ist ein Fehler aufgetreten."),
         QStringLiteral("geprüft")},
        // A key name holding the names block's separator cannot come back as it was.
        {"read back different",
         [](CoreFixture&, GatewayConfiguration& file) {
             file.channels[1].keyNames[3] = QStringLiteral("a;b");
         },
         UserMessage::Icon::Error,
         QStringLiteral("doch beim Lesen danach weicht das Gateway von der Datei ab (Gateway → Datei):\n\n"
                        "Kanal 04 („Raum 4“): Taste D „a“ → „a;b“\n"),
         QStringLiteral("geprüft")},
    };
    for (const auto& c : cases) {
        ResetGateway f;
        GatewayConfiguration file = building({1, 4});
        c.arrange(f, file);
        f.pressFor({1, 4});
        ReplaceGatewayFlow(f.session).run(file);
        ASSERT_FALSE(f.user.messages.empty()) << c.what;
        const UserMessage& last = f.user.messages.back();
        EXPECT_EQ(last.icon, c.icon) << c.what;
        EXPECT_TRUE(last.text.contains(c.says)) << c.what << ": " << last.text.toStdString();
        EXPECT_FALSE(last.text.contains(c.saysNot)) << c.what << ": " << last.text.toStdString();
    }
}

// Every transmitter skipped: nothing learned, the rest written; the read after it finds no
// channel to read, which is no read error.
TEST(ReplaceGateway, WithEveryTransmitterSkippedTheLastMessageTellsNoReadError) {
    ResetGateway f;
    f.pressFor({0, 0});
    f.user.answers = {UserAnswer::No, UserAnswer::No};  // skip both
    ReplaceGatewayFlow(f.session).run(building({1, 4}));
    ASSERT_FALSE(f.user.messages.empty());
    const QString last = f.user.messages.back().text;
    EXPECT_TRUE(last.contains(QStringLiteral("0 von 2"))) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("Lesen"))) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("weicht"))) << last.toStdString();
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

// The occupancy read at the start decides which channels are learned into: one byte of it
// inverted must never show a learned channel free and teach the file's transmitter over it.
TEST(ReplaceGateway, OneMisreadOccupancyByteNeverLearnsOverALearnedChannel) {
    GatewayState state = configuredGateway();
    state.channels[3] = {true, 0xC004, 0x21, 0x43};  // channel 4 holds another transmitter
    for (int position = 1; position <= 12; ++position) {
        ResetGateway f(state);
        f.pressFor({1, 4});
        f.sim().faults().invertedByte = position;
        ReplaceGatewayFlow(f.session).run(building({1, 4}));
        f.sim().faults() = SimFaults{};
        EXPECT_EQ(f.gateway().channels[3].transmitterId, 0xC004u) << "byte " << position;
    }
}
