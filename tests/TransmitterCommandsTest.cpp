#include <gtest/gtest.h>

#include <algorithm>

#include "CoreFixture.h"
#include "TransactionPositions.h"
#include "config/ConfigurationWriter.h"
#include "model/ChannelTable.h"
#include "transmitters/TransmitterCommands.h"

namespace {

constexpr std::uint32_t NewTransmitter = 0xBEEF01;

// Channels 1, 2, 4, 5 and 7 learned (their ids are 0xA000 + number), a named block.
GatewayState learned(const std::vector<int>& channels) {
    GatewayState state = configuredGateway();
    for (int channel : channels) {
        learnChannel(state, channel, 0x53, 0xF0);
    }
    putText(state, 0, QStringLiteral("1;Eins;;;;\\2;Zwei;;;;\\3;;;;;\\4;Vier;;;;\\5;Fünf;a;b;c;d\\END"));
    return state;
}

struct Online : CoreFixture {
    explicit Online(const std::vector<int>& channels) : Online(learned(channels)) {}
    explicit Online(const GatewayState& state, std::uint16_t productId = 0x1501)
        : CoreFixture(state, productId) {
        connect();
        user.messages.clear();
        user.events.clear();
    }
    void pressAt(int tick, std::uint32_t transmitter, int key) {
        user.duringDialog = [=, this](int now) {
            if (now == tick) {
                kit.pressKey(transmitter, key);
            }
        };
    }
    int mode() { return sim().gateway()->transceiver().mode(); }
    TransmitterCommands commands{session};
};

// Set as SimFaults::invertedByte, it counts the bus's data bytes down without firing.
constexpr int Uncounted = 1 << 30;

// Runs the command on a new gateway with the n-th data byte inverted; with Uncounted, what is left
// of the count tells how many data bytes the command put on the bus.
template <typename Command>
std::unique_ptr<Online> runInverted(const GatewayState& state, int invertedByte, Command command) {
    auto f = std::make_unique<Online>(state);
    f->sim().faults().invertedByte = invertedByte;
    command(*f);
    return f;
}

// Runs the command once for each data byte a clean run puts on the bus, that byte inverted, and
// hands each run to the check with a label that names the byte; gives the number of bytes.
template <typename Command, typename Check>
int forEachInvertedByte(const GatewayState& state, const std::string& what, Command command, Check check) {
    const int dataBytes = Uncounted - runInverted(state, Uncounted, command)->sim().faults().invertedByte;
    for (int position = 1; position <= dataBytes; ++position) {
        const std::unique_ptr<Online> f = runInverted(state, position, command);
        check(*f, what + "byte " + std::to_string(position) + " of " + std::to_string(dataBytes));
    }
    return dataBytes;
}

TEST(AddTransmitter, LearnsIntoTheFirstFreeChannelNamesItAndSelectsItsRow) {
    Online f({1, 2, 4});
    f.pressAt(3, NewTransmitter, 0);
    f.user.names = {QStringLiteral("Garage")};
    f.commands.addTransmitter();
    EXPECT_TRUE(f.gateway().channels[2].learned);
    EXPECT_EQ(f.gateway().channels[2].transmitterId, NewTransmitter);
    EXPECT_EQ(f.gateway().channels[2].customByte1, 0);
    EXPECT_EQ(f.session.model().channels[2].channelNumber, 3);
    EXPECT_EQ(f.session.model().channels[2].transmitterName, QStringLiteral("Garage"));
    EXPECT_EQ(f.user.nameDialogs, (std::vector<std::pair<QString, bool>>{{QString(), false}}));
    EXPECT_TRUE(f.user.events.contains(QStringLiteral("rows 01 02 03 04")));
    EXPECT_EQ(f.user.events.filter(QStringLiteral("selectRow")), QStringList{"selectRow 2"});
    EXPECT_EQ(f.session.model().currentChannel, 2);
    EXPECT_TRUE(f.user.messages.empty());
    EXPECT_EQ(f.mode(), 2);
}

// A register read whose select failed answered with the previous register's value, so the
// dialog's occupancy check could miss channel 1 and learn the new transmitter over it.
TEST(AddTransmitter, AnOccupancyCheckThatFailsNeverLearnsOverALearnedChannel) {
    Online f({1, 2, 4});
    f.pressAt(3, NewTransmitter, 0);
    f.user.names = {QStringLiteral("Neu")};
    // mode 3, the command's occupancy check (4 x 2); then the dialog's check selects 0x20.
    f.sim().faults().nackTransaction = 1 + 8 + 1;
    f.commands.addTransmitter();
    EXPECT_EQ(f.gateway().channels[0].transmitterId, 0xA001u);
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoConnection}}));
    EXPECT_EQ(f.mode(), 2);
}

// One byte inverted anywhere on the bus while learning (a register, a value, the channel select
// that has no read-back, a status read): every learned channel keeps its transmitter and key
// bytes, and the new transmitter is in the chosen channel or, then only, the user is told; the
// name is asked for only when the transmitter was learned. Channel index 2 is chosen; an inverted
// select (2 -> 29) reaches channel 30. The chosen channel's key bytes (0, 0) serve as the marker
// unless a learned channel holds them too; then a marker is written first, and a stray copy of
// it is put back by the verified write. A free channel 30 holding the same bytes can be learned
// into: told.
TEST(AddTransmitter, OneInvertedByteLearnsIntoTheChosenChannelOrIsTold) {
    GatewayState thirtyHoldsZeros = learned({1, 2, 4});
    learnChannel(thirtyHoldsZeros, 30, 0, 0);
    const struct {
        const char* what;
        GatewayState state;
    } cases[] = {
        {"channel 30 free", learned({1, 2, 4})},
        {"channel 30 learned", learned({1, 2, 4, 30})},
        {"channel 30 learned with the free channel's key bytes", thirtyHoldsZeros},
    };
    const auto learn = [](Online& f) {
        f.pressAt(3, NewTransmitter, 0);
        f.user.names = {QStringLiteral("Neu")};
        f.commands.addTransmitter();
    };
    for (const auto& c : cases) {
        int right = 0;
        const int dataBytes = forEachInvertedByte(
            c.state, std::string(c.what) + ", ", learn, [&](Online& f, const std::string& at) {
                const bool told = !f.user.messages.empty();
                for (std::size_t k = 0; k < c.state.channels.size(); ++k) {
                    const TransceiverChannel& was = c.state.channels[k];
                    const TransceiverChannel& now = f.gateway().channels[k];
                    if (was.learned) {
                        EXPECT_EQ(now, was) << at << ", index " << k;
                    } else if (k != 2 && now.learned) {
                        EXPECT_TRUE(told) << at << ", learned into index " << k;
                    }
                }
                const TransceiverChannel& chosen = f.gateway().channels[2];
                const bool learnedRight = chosen.learned && chosen.transmitterId == NewTransmitter &&
                                          chosen.customByte1 == 0 && chosen.customByte2 == 0;
                const auto& now = f.gateway().channels;
                if (!f.user.nameDialogs.empty()) {
                    EXPECT_TRUE(std::any_of(now.begin(), now.end(), [](const TransceiverChannel& k) {
                        return k.learned && k.transmitterId == NewTransmitter;
                    })) << at;
                }
                // Told exactly when it went wrong: a right learn gives no false alarm.
                EXPECT_NE(learnedRight, told) << at;
                right += learnedRight ? 1 : 0;
            });
        // Most bytes are outvoted, read again or selected again; a lost mode write is told.
        EXPECT_GT(right, dataBytes / 2) << c.what;
    }
}

TEST(AddTransmitter, WithAllChannelsFreeTakesChannelOne) {
    Online f(std::vector<int>{});
    f.pressAt(0, NewTransmitter, 1);
    f.user.names = {QStringLiteral("Erster")};
    f.commands.addTransmitter();
    EXPECT_TRUE(f.gateway().channels[0].learned);
    EXPECT_EQ(f.session.model().channels[0].channelNumber, 1);
}

TEST(AddTransmitter, AllChannelsOccupiedTellsSoWithoutTheLearnDialog) {
    GatewayState state = configuredGateway();
    for (int channel = 1; channel <= 32; ++channel) {
        learnChannel(state, channel);
    }
    CoreFixture f(state);
    f.connect();
    f.user.messages.clear();
    TransmitterCommands(f.session).addTransmitter();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoFreeChannel}}));
    EXPECT_FALSE(f.user.events.contains(QStringLiteral("learnDialog")));
}

TEST(AddTransmitter, AKnownTransmitterIsToldAndChangesNothing) {
    Online f({1, 2});
    const ChannelTable before = f.session.model().channels;
    f.pressAt(2, 0xA001, 0);  // the transmitter of channel 1
    f.commands.addTransmitter();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::AlreadyKnown}}));
    EXPECT_EQ(f.user.messages[0].icon, UserMessage::Icon::Error);
    EXPECT_FALSE(f.gateway().channels[2].learned);
    EXPECT_EQ(countUnsavedChanges(f.session.model().channels, before), 0);
    EXPECT_TRUE(f.user.nameDialogs.empty());
}

TEST(AddTransmitter, LeavingTheNameDialogWithoutOkStillOccupiesTheChannel) {
    Online f({1});
    f.pressAt(0, NewTransmitter, 0);
    f.commands.addTransmitter();  // no name planned: the dialog ends without OK
    EXPECT_TRUE(f.gateway().channels[1].learned);
    EXPECT_EQ(f.session.model().channels[1].channelNumber, 2);
    EXPECT_EQ(f.session.model().channels[1].transmitterName, QString());
}

TEST(AddTransmitter, TimeOutAfterAHundredTicksLeavesTheModuleInModeTwo) {
    Online f({1});
    f.commands.addTransmitter();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::TimeExceeded}}));
    EXPECT_FALSE(f.gateway().channels[1].learned);
    EXPECT_EQ(f.mode(), 2);
}

// A cable pulled while the learn or search dialog waits ends the dialog at the next tick, without
// a time-out or read error: the window then tells the lost connection itself (185).
TEST(LearnAndSearch, APulledInterfaceEndsTheDialogAtOnceAndIsNotTakenForATimeOut) {
    for (const bool learning : {true, false}) {
        Online f({1});
        int lastTick = 0;
        f.user.duringDialog = [&](int now) {
            lastTick = now;
            if (now == 3) {
                f.kit.unplug(0);
            }
        };
        if (learning) {
            f.commands.addTransmitter();
        } else {
            f.commands.searchTransmitter();
        }
        EXPECT_TRUE(f.user.messages.empty()) << (learning ? "learn" : "search");
        EXPECT_LE(lastTick, 4) << (learning ? "learn" : "search");
        EXPECT_TRUE(f.user.nameDialogs.empty());
        EXPECT_TRUE(f.session.link().interfaceInUseGone());
        ConnectionFlow(f.session).onDeviceChange();
        EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::ConnectionInterrupted}}));
    }
}

TEST(AddTransmitter, ATimeOutsModeWriteThatFailsIsLoggedAndTheCommandStillEndsInModeTwo) {
    Online reference({1});
    reference.sim().clearLog();
    reference.commands.addTransmitter();
    const int learnStart = registerWritePositions(reference.sim().log(), 0, Transceiver::Learn).at(0);
    const std::vector<int> resting = registerWritePositions(reference.sim().log(), 0, Transceiver::Resting);
    const auto timeOutWrite =
        std::find_if(resting.begin(), resting.end(), [&](int p) { return p > learnStart; });
    ASSERT_NE(timeOutWrite, resting.end());
    Online f({1});
    f.sim().clearLog();
    f.sim().faults().nackTransaction = *timeOutWrite;
    f.commands.addTransmitter();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::TimeExceeded}}));
    EXPECT_EQ(f.logEntries(), (LogEntries{{"Fehler", "PXM31 Modus nicht änderbar"}}));
    EXPECT_EQ(f.mode(), 2);
}

// Channels 1, 2 and 4 learned; free channel 3 keeps the key bytes an earlier transmitter left there.
GatewayState staleChannelThree() {
    GatewayState state = learned({1, 2, 4});
    state.channels[2].customByte1 = 0x77;
    state.channels[2].customByte2 = 0x66;
    return state;
}

class LearnedKeyBytes : public ::testing::TestWithParam<std::uint16_t> {
protected:
    // Learns the new transmitter into channel 3, the report log starting with the command.
    void learnGarage(Online& f) {
        f.pressAt(3, NewTransmitter, 0);
        f.user.names = {QStringLiteral("Garage")};
        f.sim().clearLog();
        f.commands.addTransmitter();
    }
    std::pair<int, int> keyBytes(Online& f) {
        return {f.gateway().channels[2].customByte1, f.gateway().channels[2].customByte2};
    }
};

// After learning, channel 3 is written into register 2, then 0 into register 4 and 0 into
// register 5. A write that is not acknowledged once is tried again and the key bytes end 0,
// untold; one that stays unacknowledged is logged and told, the channel stays learned, and the
// transfer the message asks for writes the key bytes.
TEST_P(LearnedKeyBytes, AClearingWriteNotAcknowledgedIsWrittenAgainOrTold) {
    const std::pair<QString, QString> notCleared{"Fehler", "PXM31 Custom Bytes nicht gelöscht"};
    Online reference(staleChannelThree(), GetParam());
    learnGarage(reference);
    ASSERT_EQ(keyBytes(reference), (std::pair{0, 0}));
    const std::vector<ReportLogEntry>& log = reference.sim().log();
    const int learnStart = registerWritePositions(log, 0, Transceiver::Learn).at(0);
    const std::vector<int> firstBytes = registerWritePositions(log, 4, 0);
    const auto firstByte =
        std::find_if(firstBytes.begin(), firstBytes.end(), [&](int p) { return p > learnStart; });
    ASSERT_NE(firstByte, firstBytes.end());
    const struct {
        const char* what;
        int position;
    } writes[] = {
        {"the channel", *firstByte - 1}, {"key byte 1", *firstByte}, {"key byte 2", *firstByte + 1}};
    const auto writesAt = [&](std::uint8_t reg, std::uint8_t value, int position) {
        const std::vector<int> at = registerWritePositions(log, reg, value);
        return std::find(at.begin(), at.end(), position) != at.end();
    };
    ASSERT_TRUE(writesAt(2, 2, writes[0].position));
    ASSERT_TRUE(writesAt(5, 0, writes[2].position));
    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        Online once(staleChannelThree(), GetParam());
        once.sim().faults().nackTransaction = write.position;
        learnGarage(once);
        EXPECT_EQ(once.gateway().channels[2], (TransceiverChannel{true, NewTransmitter, 0, 0}));
        EXPECT_TRUE(once.user.messages.empty());
        const LogEntries onceEntries = once.logEntries();
        EXPECT_EQ(std::count(onceEntries.begin(), onceEntries.end(), notCleared), 0);

        Online sticky(staleChannelThree(), GetParam());
        sticky.sim().faults().sticky = true;
        sticky.sim().faults().nackTransaction = write.position;
        learnGarage(sticky);
        EXPECT_TRUE(sticky.gateway().channels[2].learned);
        EXPECT_EQ(sticky.gateway().channels[2].transmitterId, NewTransmitter);
        EXPECT_NE(keyBytes(sticky), (std::pair{0, 0}));
        const LogEntries entries = sticky.logEntries();
        EXPECT_EQ(std::count(entries.begin(), entries.end(), notCleared), 1);
        const auto told =
            std::find_if(sticky.user.messages.begin(), sticky.user.messages.end(), [](const UserMessage& m) {
                return m.text.startsWith(
                    QStringLiteral("Der Sender wurde in Kanal 3 eingelernt, aber seine Tastenfunktionen"));
            });
        ASSERT_NE(told, sticky.user.messages.end());
        EXPECT_EQ(told->icon, UserMessage::Icon::Warning);
        EXPECT_FALSE(told->details.isEmpty());
        EXPECT_EQ(sticky.session.model().channels[2].channelNumber, 3);
        EXPECT_EQ(sticky.session.model().channels[2].transmitterName, QStringLiteral("Garage"));
        // The bus works again; the list, which the fault kept from being read, is read again.
        sticky.sim().faults() = SimFaults{};
        ASSERT_TRUE(sticky.session.refreshChannelList(true).ok());
        EXPECT_TRUE(ConfigurationWriter(sticky.session).writeConfiguration().ok());
        EXPECT_EQ(keyBytes(sticky), (std::pair{0, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(InterfaceClasses, LearnedKeyBytes, ::testing::Values(0x1501, 0x1503),
                         [](const auto& info) {
                             return info.param == 0x1503 ? "IoWarrior56" : "IoWarrior24";
                         });

TEST(AddTransmitter, OfflineTellsThatThereIsNoConnectionAndStartsNoTransaction) {
    CoreFixture f;
    TransmitterCommands(f.session).addTransmitter();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoConnection}}));
    EXPECT_TRUE(f.sim().log().empty());
}

TEST(SearchTransmitter, KeyCOfChannelFiveSelectsItsRowAndTheKey) {
    Online f({1, 2, 4, 5});
    f.pressAt(4, 0xA005, 2);
    f.commands.searchTransmitter();
    EXPECT_EQ(f.user.foundChannel, 4);
    EXPECT_EQ(f.user.foundKey, 2);
    EXPECT_EQ(f.user.events.filter(QStringLiteral("selectRow")), QStringList{"selectRow 3"});
    EXPECT_EQ(f.session.model().rows()[3].channelNumber, 5);
    EXPECT_EQ(f.session.model().currentChannel, 4);
    EXPECT_EQ(f.mode(), 2);
}

// One byte inverted anywhere while searching (the status, the channel or key register, their
// selects): the row and key shown are those of the key pressed, or nothing is shown and the user
// is told; no byte of the gateway changes.
TEST(SearchTransmitter, OneInvertedByteShowsThePressedKeyOrIsTold) {
    const GatewayState channels = learned({1, 2, 4, 5});
    const auto search = [](Online& f) {
        f.pressAt(4, 0xA005, 2);
        f.commands.searchTransmitter();
    };
    forEachInvertedByte(channels, "", search, [&](Online& f, const std::string& at) {
        EXPECT_EQ(f.gateway().channels, channels.channels) << at;
        if (f.user.foundChannel == -1) {
            EXPECT_FALSE(f.user.messages.empty()) << at;
        } else {
            EXPECT_EQ(f.user.foundChannel, 4) << at;
            EXPECT_EQ(f.user.foundKey, 2) << at;
            EXPECT_EQ(f.session.model().currentChannel, 4) << at;
        }
    });
}

TEST(SearchTransmitter, AnUnknownTransmitterIsTold) {
    Online f({1});
    f.pressAt(1, 0x123456, 0);
    f.commands.searchTransmitter();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NotKnown}}));
    EXPECT_EQ(f.user.foundChannel, -1);
}

TEST(SearchTransmitter, CancelClosesSilentlyAndSetsModeTwo) {
    Online f({1});
    f.user.cancelAtTick = 5;
    f.commands.searchTransmitter();
    EXPECT_TRUE(f.user.messages.empty());
    EXPECT_EQ(f.user.foundChannel, -1);
    EXPECT_EQ(f.mode(), 2);
}

TEST(RemoveTransmitter, AsksNamingTheTransmitterErasesTheChannelZeroesItsKeyBytesAndDropsTheRow) {
    Online f({1, 2, 4});
    f.session.selectRow(2);
    ASSERT_EQ(f.session.model().currentChannel, 3);
    f.commands.removeTransmitter();
    EXPECT_TRUE(f.user.events.contains(QStringLiteral("removeDialog 4 Vier")))
        << f.user.events.join(u',').toStdString();
    EXPECT_EQ(f.gateway().channels[3], TransceiverChannel{});
    EXPECT_EQ(f.session.model().channels[3].channelNumber, -1);
    EXPECT_TRUE(f.user.events.contains(QStringLiteral("rows 01 02")));
    EXPECT_EQ(f.mode(), 2);
}

TEST(RemoveTransmitter, AnEraseFailureIsToldAndChangesNothing) {
    Online f({1, 7});
    f.session.selectRow(1);
    f.sim().faults().nackTransaction = 3;  // mode 3, then mode 1, then the channel index
    f.commands.removeTransmitter();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::DeleteError}}));
    EXPECT_TRUE(f.gateway().channels[6].learned);
    EXPECT_EQ(f.session.model().channels[6].channelNumber, 7);
}

// One byte inverted anywhere on the bus while removing channel 4's transmitter: an inverted
// select (index 3 -> 28) would erase another channel. Every other learned channel keeps its
// transmitter and key bytes; channel 4 is erased, or the user is told and it keeps both. With
// key bytes of its own, channel 4 is erased without a write before; with the same bytes as the
// others, a marker is written first and taken back when the erase fails.
TEST(RemoveTransmitter, OneInvertedByteErasesTheChosenChannelOnlyOrIsTold) {
    GatewayState ownBytes = learned({1, 2, 4, 29});
    ownBytes.channels[3].customByte1 = 0x21;
    const struct {
        const char* what;
        GatewayState state;
    } cases[] = {
        {"key bytes of its own", ownBytes},
        {"the same key bytes as the others", learned({1, 2, 4, 29})},
    };
    const auto remove = [](Online& f) {
        f.session.selectRow(2);
        f.commands.removeTransmitter();
    };
    for (const auto& c : cases) {
        int erased = 0;
        const int dataBytes = forEachInvertedByte(
            c.state, std::string(c.what) + ", ", remove, [&](Online& f, const std::string& at) {
                const bool told = !f.user.messages.empty();
                for (std::size_t k = 0; k < c.state.channels.size(); ++k) {
                    if (k != 3 && c.state.channels[k].learned) {
                        EXPECT_EQ(f.gateway().channels[k], c.state.channels[k]) << at << ", index " << k;
                    }
                }
                const TransceiverChannel& chosen = f.gateway().channels[3];
                if (chosen.learned) {
                    EXPECT_TRUE(told) << at;
                    EXPECT_EQ(chosen, c.state.channels[3]) << at;
                } else {
                    ++erased;
                }
            });
        EXPECT_GT(erased, dataBytes / 2) << c.what;
    }
}

TEST(RenameTransmitter, OkSetsRowAndRecordCancelChangesNothing) {
    Online f({1, 2});
    f.session.selectRow(1);
    f.user.names = {QStringLiteral(" Neu "), std::nullopt};
    f.commands.renameTransmitter();
    EXPECT_EQ(f.user.nameDialogs.back(), (std::pair<QString, bool>{"Zwei", true}));
    EXPECT_EQ(f.session.model().channels[1].transmitterName, QStringLiteral(" Neu "));
    EXPECT_EQ(f.session.model().rows()[1].transmitterName, QStringLiteral(" Neu "));
    f.commands.renameTransmitter();
    EXPECT_EQ(f.session.model().channels[1].transmitterName, QStringLiteral(" Neu "));
    EXPECT_EQ(f.mode(), 2);
}

}  // namespace
