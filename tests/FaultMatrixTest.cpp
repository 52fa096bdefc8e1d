// Every command against every fault of the simulated gateway at every transaction position (or
// an even spread of them): the gateway must end with the new configuration and say so, or tell
// the user and hold the old or the new configuration, or a state that the same command, run
// once more, turns into the new one. A misread byte a read cannot tell may be shown, but a later
// transfer must never write it. Prints the matrix of outcomes per interface class.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "CoreFixture.h"
#include "FaultingIowKit.h"
#include "config/ConfigurationReader.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "dali/FunctionsWindowModel.h"
#include "transmitters/TransmitterCommands.h"

namespace {

constexpr std::uint32_t NewTransmitter = 0xBEEF01;
constexpr int MaxPositions = 120;

GatewayState oldGateway() {
    return gatewayInUse();
}

// What a gateway holds of a configuration: names, learned channels with their key bytes, codes.
struct Configuration {
    std::array<std::uint8_t, 8192> eeprom;
    std::array<TransceiverChannel, 32> channels;
    std::array<std::uint8_t, 16> codes;
    explicit Configuration(const GatewayState& state) : eeprom(state.eeprom), channels(state.channels) {
        std::copy_n(state.bridgeBlock.begin(), 16, codes.begin());
        // A free channel's key bytes are never shown and are cleared when a transmitter is learned.
        for (TransceiverChannel& channel : channels) {
            if (!channel.learned) {
                channel = TransceiverChannel{};
            }
        }
    }
    friend bool operator==(const Configuration&, const Configuration&) = default;
};

// What the window shows and a later transfer writes.
struct ModelView {
    std::vector<std::tuple<int, QString, std::array<QString, 4>, KeyCodes>> channels;
    std::vector<std::tuple<QString, int, int, int>> functions;
    std::vector<ChannelRow> rows;
    int currentChannel = -1;
    explicit ModelView(const ConfigurationModel& s) : rows(s.rows()), currentChannel(s.currentChannel) {
        for (const ChannelRecord& r : s.channels) {
            channels.emplace_back(r.channelNumber, r.transmitterName, r.keyNames, r.keyCodes);
        }
        for (const DaliFunction& f : s.functions) {
            functions.emplace_back(f.name, f.valueByte, f.addressByte, f.keyKind);
        }
    }
    friend bool operator==(const ModelView&, const ModelView&) = default;
};

enum class Fault {
    Nack,
    ShortAnswer,
    ShortRequest,
    AnswerLost,
    Unplug,
    BridgeGone,
    EepromGone,
    TransceiverGone,
    Inverted
};
const std::vector<std::pair<Fault, const char*>> Faults = {
    {Fault::Nack, "no acknowledge"},
    {Fault::ShortAnswer, "short answer"},
    {Fault::ShortRequest, "short request"},
    {Fault::AnswerLost, "read time-out"},
    {Fault::Unplug, "unplug"},
    {Fault::BridgeGone, "bridge missing"},
    {Fault::EepromGone, "EEPROM missing"},
    {Fault::TransceiverGone, "transceiver missing"},
    // Noise: one data byte on the bus, written or read, arrives inverted and acknowledged.
    {Fault::Inverted, "inverted byte"},
};

enum class Outcome {
    SuccessNew,
    ToldOld,
    ToldNew,
    ToldCompleted,
    SuccessWrong,
    Untold,
    ToldLeftBroken,
    ToldModelChanged,
    ReadBackWrong,
    MisreadNeverWritten,
    ToldLearnedElsewhere
};
const std::vector<std::pair<Outcome, const char*>> Outcomes = {
    {Outcome::SuccessNew, "ok"},
    {Outcome::ToldOld, "told,old"},
    {Outcome::ToldNew, "told,new"},
    {Outcome::ToldCompleted, "told,rerun"},
    {Outcome::SuccessWrong, "BAD:ok-but-wrong"},
    {Outcome::Untold, "BAD:untold"},
    {Outcome::ToldLeftBroken, "BAD:broken"},
    {Outcome::ToldModelChanged, "BAD:model"},
    {Outcome::ReadBackWrong, "BAD:read"},
    {Outcome::MisreadNeverWritten, "misread,unwritten"},
    {Outcome::ToldLearnedElsewhere, "told,other-free"},
};
bool allowed(Outcome outcome) {
    return outcome == Outcome::SuccessNew || outcome == Outcome::ToldOld || outcome == Outcome::ToldNew ||
           outcome == Outcome::ToldCompleted || outcome == Outcome::MisreadNeverWritten ||
           outcome == Outcome::ToldLearnedElsewhere;
}

const std::set<int> FailureTexts = {104, 105, 106, 107, 108, 130, 132, 172, 185};

// One run of the program: a session over the faulting kit, on a gateway of its own.
struct Program {
    Program(SimulatedIowKit& kit, VirtualClock& clock, const QString& folder, bool fixedTiming)
        : faulting(kit), session(faulting, clock, user, log, texts, Language::GermanId) {
        session.setSettingsFolder(folder);
        session.setFixedTimingForced(fixedTiming);
    }
    bool told(std::size_t fromMessage = 0) const {
        for (std::size_t i = fromMessage; i < user.messages.size(); ++i) {
            for (TextId id : user.messages[i].textIds) {
                if (FailureTexts.count(static_cast<int>(id))) {
                    return true;
                }
            }
        }
        return false;
    }
    FaultingIowKit faulting;
    ScriptedUserPort user;
    LogFile log;
    TextCatalog texts{QStringLiteral(TK570_LANGUAGE_DIR)};
    GatewaySession session;
    std::unique_ptr<FunctionsWindowModel> window;
};

struct Command {
    const char* name;
    bool startsOnline;
    // A failure must leave the model as it was before the command (a read).
    bool keepsModelOnFailure;
    // The user's part before the command: the edits the command is to store.
    std::function<void(Program&)> prepare;
    // The command; gives whether it reached its end as a success.
    std::function<bool(Program&)> run;
};

void edit(Program& p) {
    p.session.model().channels[0].transmitterName = QStringLiteral("Flur im Erdgeschoss");
    p.session.model().channels[2].keyNames[1] = QStringLiteral("Spiegelschrank");
    p.session.model().channels[4].keyCodes = {4, 6, 6, 2};
}

const std::vector<Command>& commands() {
    static const std::vector<Command> commands = {
        {"connect", false, true, [](Program&) {},
         [](Program& p) {
             ConnectionFlow(p.session).connectGateway();
             return p.session.link().hasInterface();
         }},
        {"read", true, true, [](Program&) {},
         [](Program& p) {
             ConfigurationReader(p.session).readConfigurationCommand();
             return true;
         }},
        {"write", true, false, edit,
         [](Program& p) {
             ConfigurationWriter(p.session).transferConfigurationCommand();
             return true;
         }},
        {"factory reset", true, false, [](Program&) {},
         [](Program& p) {
             FactoryResetFlow(p.session).factoryReset();
             return true;
         }},
        {"learn", true, false, [](Program&) {},
         [](Program& p) {
             p.user.names = {QStringLiteral("Neu")};
             p.user.duringDialog = [&p](int tick) {
                 if (tick == 2) {
                     p.faulting.inner().pressKey(NewTransmitter, 0);
                 }
             };
             TransmitterCommands(p.session).addTransmitter();
             return p.session.model().channels[1].transmitterName == QStringLiteral("Neu");
         }},
        {"search", true, false, [](Program&) {},
         [](Program& p) {
             p.user.duringDialog = [&p](int tick) {
                 if (tick == 2) {
                     p.faulting.inner().pressKey(0xA003, 2);
                 }
             };
             TransmitterCommands(p.session).searchTransmitter();
             return p.session.model().currentChannel == 2;
         }},
        {"rename and write", true, false, [](Program&) {},
         [](Program& p) {
             p.session.selectRow(1);
             p.user.names = {QStringLiteral("Bad oben")};
             TransmitterCommands(p.session).renameTransmitter();
             ConfigurationWriter(p.session).transferConfigurationCommand();
             return true;
         }},
        {"functions write", true, false, [](Program&) {},
         [](Program& p) {
             if (!p.window) {
                 p.window =
                     std::make_unique<FunctionsWindowModel>(p.session, QString(), std::array<int, 8>{});
                 p.window->open();
                 DaliFunction edited = p.window->table()[3];
                 edited.name = QStringLiteral("Treppe oben");
                 edited.valueByte = 0x24;
                 p.window->applyEdit(3, edited);
             }
             p.user.answers = {UserAnswer::Yes};
             p.window->writeCommand();
             return true;
         }},
    };
    return commands;
}

// The interface class under test, with the gateway's states before and after a clean run.
// Run on both interface classes, with the EEPROM's fast timing (the default) and the fixed one.
class FaultMatrix : public ::testing::TestWithParam<std::tuple<std::uint16_t, bool>> {
protected:
    static std::uint16_t product() { return std::get<0>(GetParam()); }
    static bool fixedTiming() { return std::get<1>(GetParam()); }

    struct World {
        explicit World(std::uint16_t product, const GatewayState& state = oldGateway()) {
            kit.addInterface(product, "00001A2B", state);
        }
        GatewayState& gateway() { return kit.simInterface(0).gateway()->state(); }
        VirtualClock clock;
        SimulatedIowKit kit{clock};
        QTemporaryDir folder;
    };

    // Online as after a connect, without running the connect again for every position.
    void bringOnline(Program& p) {
        GatewaySession& s = p.session;
        s.link().openAll();
        s.link().useFirstInterface();
        s.link().setReportTimeouts();
        s.link().i2c().setI2cMode(1);
        s.restoreModel(connected_);
        s.image() = connectedImage_;  // what the connect read
    }

    void SetUp() override {
        World world(product());
        Program p(world.kit, world.clock, world.folder.path(), fixedTiming());
        ConnectionFlow(p.session).connectGateway();
        ASSERT_TRUE(p.session.link().hasInterface());
        connected_ = p.session.model();
        connectedImage_ = p.session.image();
        oldRead_ = connectAfresh(oldGateway());
    }

    // What a program that connects afresh reads from a gateway in this state (on a copy of it,
    // so that nothing it might write reaches the gateway under test); none when it cannot.
    std::optional<ModelView> connectAfresh(const GatewayState& state) {
        World world(product(), state);
        Program p(world.kit, world.clock, world.folder.path(), fixedTiming());
        ConnectionFlow(p.session).connectGateway();
        if (!p.session.link().hasInterface()) {
            return std::nullopt;
        }
        return ModelView(p.session.model());
    }

    struct Reference {
        Configuration after;
        ModelView model;
        std::optional<ModelView> read;  // what a fresh connect reads afterwards
        std::map<Fault, int> events;    // events of each fault's kind that the command causes
        // The positions of the bytes that say where a write goes: an EEPROM write's two address
        // bytes, a transceiver write's register and value. Each is tried under the inverted byte.
        std::vector<int> placeBytes;
    };

    // Counts the bus's data bytes as the simulated interface does (every byte written but a
    // transaction's device address, every byte read) and notes the positions of the bytes that
    // choose a write's place.
    static std::vector<int> placeBytePositions(const std::vector<ReportLogEntry>& log, bool wide) {
        std::vector<int> chosen;
        int position = 0;
        std::uint8_t device = 0;
        int inTransaction = 0;
        for (const ReportLogEntry& entry : log) {
            if (entry.direction != ReportLogEntry::Direction::ToInterface || entry.bytes.size() < 3) {
                continue;
            }
            if (entry.bytes[0] == Wire::ReadReport) {
                position += entry.bytes[Wire::StatusByte];
                continue;
            }
            if (entry.bytes[0] != Wire::WriteReport) {
                continue;
            }
            const std::uint8_t flags = entry.bytes[Wire::StatusByte];
            const std::size_t count =
                std::min<std::size_t>(flags & (wide ? Wire::WideCountMask : Wire::EightByteCountMask),
                                      entry.bytes.size() - Wire::FirstBusByte);
            std::size_t next = Wire::FirstBusByte;
            if (flags & Wire::StartFlag) {
                device = entry.bytes[next++];
                inTransaction = 0;
            }
            for (; next < Wire::FirstBusByte + count; ++next, ++inTransaction) {
                ++position;
                const bool eepromAddress = device == Wire::EepromAddress && inTransaction < 2;
                const bool registerWrite = device == Wire::TransceiverAddress && inTransaction < 2;
                if (eepromAddress || registerWrite) {
                    chosen.push_back(position);
                }
            }
        }
        return chosen;
    }

    Reference reference(const Command& command) {
        World world(product());
        Program p(world.kit, world.clock, world.folder.path(), fixedTiming());
        if (command.startsOnline) {
            bringOnline(p);
        }
        command.prepare(p);
        SimInterface& sim = world.kit.simInterface(0);
        sim.clearLog();
        const std::size_t requestsBefore = p.faulting.requests();
        constexpr int Uncounted = 1 << 30;  // counts the bus's data bytes down without firing
        sim.faults().invertedByte = Uncounted;
        EXPECT_TRUE(command.run(p)) << command.name;
        const int dataBytes = Uncounted - sim.faults().invertedByte;
        sim.faults().invertedByte = 0;
        EXPECT_FALSE(p.told()) << command.name;
        int transactions = 0;
        int answers = 0;
        for (const ReportLogEntry& entry : sim.log()) {
            if (entry.direction == ReportLogEntry::Direction::FromInterface) {
                ++answers;
            } else if (entry.direction == ReportLogEntry::Direction::ToInterface &&
                       ((entry.bytes[0] == 0x02 && (entry.bytes[1] & 0x80)) || entry.bytes[0] == 0x03)) {
                ++transactions;
            }
        }
        const int requests = static_cast<int>(p.faulting.requests() - requestsBefore);
        const bool wide = product() == Wire::IoWarrior56;
        return {Configuration(world.gateway()),
                ModelView(p.session.model()),
                connectAfresh(world.gateway()),
                {{Fault::Nack, transactions},
                 {Fault::ShortAnswer, answers},
                 {Fault::ShortRequest, requests},
                 {Fault::AnswerLost, answers},
                 {Fault::Unplug, requests},
                 {Fault::BridgeGone, requests},
                 {Fault::EepromGone, requests},
                 {Fault::TransceiverGone, requests},
                 {Fault::Inverted, dataBytes}},
                placeBytePositions(sim.log(), wide)};
    }

    static std::vector<int> positions(int total) {
        std::vector<int> chosen;
        if (total <= MaxPositions) {
            for (int p = 1; p <= total; ++p) {
                chosen.push_back(p);
            }
            return chosen;
        }
        for (int i = 0; i < MaxPositions; ++i) {
            chosen.push_back(1 + static_cast<int>((static_cast<long>(i) * (total - 1)) / (MaxPositions - 1)));
        }
        return chosen;
    }

    Outcome runWithFault(const Command& command, const Reference& ref, const Configuration& old, Fault fault,
                         int position) {
        World world(product());
        SimFaults& faults = world.kit.simInterface(0).faults();
        auto program = std::make_unique<Program>(world.kit, world.clock, world.folder.path(), fixedTiming());
        if (command.startsOnline) {
            bringOnline(*program);
        }
        command.prepare(*program);
        const ModelView before(program->session.model());
        bool unplugged = false;
        switch (fault) {
            case Fault::Nack:
                faults.nackTransaction = position;
                break;
            case Fault::ShortAnswer:
                faults.shortAnswer = position;
                break;
            case Fault::ShortRequest:
                faults.shortWrite = position;
                break;
            case Fault::AnswerLost:
                faults.readTimeout = position;
                break;
            case Fault::Inverted:
                faults.invertedByte = position;
                break;
            case Fault::Unplug:
                program->faulting.atRequest(position, [&] {
                    world.kit.unplug(0);
                    unplugged = true;
                });
                break;
            case Fault::BridgeGone:
            case Fault::EepromGone:
            case Fault::TransceiverGone: {
                const std::uint8_t address = fault == Fault::BridgeGone   ? 0x40
                                             : fault == Fault::EepromGone ? 0xA0
                                                                          : 0xC4;
                program->faulting.atRequest(position,
                                            [&faults, address] { faults.missingDevices.insert(address); });
                break;
            }
        }
        const bool reachedEnd = command.run(*program);
        if (unplugged) {
            ConnectionFlow(program->session).onDeviceChange();  // what the hot-plug monitor reports
        }
        // The fault clears.
        program->faulting.disarm();
        faults = SimFaults{};
        world.kit.plug(0);

        const bool told = program->told();
        const Configuration now(world.gateway());
        // After the fault, a program that connects afresh reads the old or the new configuration.
        const bool readsOld = now == old && connectAfresh(world.gateway()) == oldRead_;
        const bool readsNew = now == ref.after && connectAfresh(world.gateway()) == ref.read;
        if (!told) {
            if (!reachedEnd) {
                return Outcome::Untold;
            }
            if (fault == Fault::Inverted && now == ref.after &&
                !(ModelView(program->session.model()) == ref.model)) {
                return misreadNeverWritten(*program, world);
            }
            if (!(now == ref.after && ModelView(program->session.model()) == ref.model)) {
                return Outcome::SuccessWrong;
            }
            return readsNew ? Outcome::SuccessNew : Outcome::ReadBackWrong;
        }
        // A failed read leaves what the window showed, so that a transfer writes only that.
        const bool programEnded = program->user.endedWith >= 0;
        if (command.keepsModelOnFailure && !programEnded &&
            !(ModelView(program->session.model()) == before)) {
            return Outcome::ToldModelChanged;
        }
        if (now == ref.after) {
            return readsNew ? Outcome::ToldNew : Outcome::ReadBackWrong;
        }
        if (now == old) {
            return readsOld ? Outcome::ToldOld : Outcome::ReadBackWrong;
        }
        if (fault == Fault::Inverted && learnedIntoAnotherFreeChannel(now, ref.after, old)) {
            return Outcome::ToldLearnedElsewhere;
        }
        // Told, and neither: the same command once more must complete it.
        if (programEnded) {
            program = std::make_unique<Program>(world.kit, world.clock, world.folder.path(), fixedTiming());
            program->user.answers = {UserAnswer::Yes};  // complete what was left unfinished
            ConnectionFlow(program->session).connectGateway();
            program->user.answers.clear();
            if (command.startsOnline) {
                command.prepare(*program);
                command.run(*program);
            }
        } else {
            // The user runs the command again as he would: a window is closed and opened anew,
            // so a functions window's rerun starts from what it reads, or from what it meant.
            program->window.reset();
            const std::size_t before = program->user.messages.size();
            command.run(*program);
            if (program->told(before)) {
                return Outcome::ToldLeftBroken;
            }
        }
        return Configuration(world.gateway()) == ref.after ? Outcome::ToldCompleted : Outcome::ToldLeftBroken;
    }

    // A misread that a read cannot tell (a character of a name, the key bytes of a channel
    // selected wrongly) is shown as read; it must never reach the gateway. A later transfer of
    // an unrelated change (a rename where there are transmitters, else a function edited) must
    // write what the same change writes after a clean connect, or nothing and say so.
    Outcome misreadNeverWritten(Program& p, World& world) {
        const GatewayState shown = world.gateway();
        World clean(product(), shown);
        Program q(clean.kit, clean.clock, clean.folder.path(), fixedTiming());
        ConnectionFlow(q.session).connectGateway();
        const Command& change =
            q.session.model().rows().size() >= 2 ? named("rename and write") : named("functions write");
        change.prepare(q);
        change.run(q);
        const Configuration expected(clean.gateway());
        const std::size_t before = p.user.messages.size();
        p.window.reset();
        change.prepare(p);
        change.run(p);
        const Configuration now(world.gateway());
        if (now == expected || (now == Configuration(shown) && p.told(before))) {
            return Outcome::MisreadNeverWritten;
        }
        return Outcome::SuccessWrong;
    }

    // A channel select hit by the inverted byte can reach a free channel whose key bytes match
    // the chosen one's (the select has no read-back): the new transmitter is learned there, told,
    // and nothing else differs from the intended gateway; no transmitter is lost.
    static bool learnedIntoAnotherFreeChannel(const Configuration& now, const Configuration& intended,
                                              const Configuration& old) {
        if (now.eeprom != intended.eeprom || now.codes != intended.codes) {
            return false;
        }
        int moved = 0;
        for (std::size_t k = 0; k < now.channels.size(); ++k) {
            const bool meant = intended.channels[k].learned && !old.channels[k].learned;
            const bool landed = now.channels[k].learned && !old.channels[k].learned;
            if (meant && !now.channels[k].learned) {
                continue;  // the chosen channel, left free
            }
            if (landed && !meant && now.channels[k].transmitterId == NewTransmitter) {
                ++moved;
                continue;
            }
            if (!(now.channels[k] == intended.channels[k])) {
                return false;
            }
        }
        return moved == 1;
    }

    static const Command& named(const std::string& name) {
        for (const Command& command : commands()) {
            if (command.name == name) {
                return command;
            }
        }
        throw std::logic_error("no command " + name);
    }

    ConfigurationModel connected_;
    GatewayImage connectedImage_;
    std::optional<ModelView> oldRead_;
};

TEST_P(FaultMatrix, EveryFaultAtEveryPositionIsSuccessOrToldAndRecoverable) {
    const Configuration old(oldGateway());
    std::printf("\nFault matrix, IO-Warrior %s (product 0x%04X), %s timing\n",
                product() == 0x1503 ? "56" : "24", product(), fixedTiming() ? "fixed" : "fast");
    std::printf("%-18s %-20s %5s", "command", "fault", "runs");
    for (const auto& [outcome, label] : Outcomes) {
        std::printf(" %s", label);
    }
    std::printf("\n");
    int bad = 0;
    // A developer's shortcut: TK570_MATRIX_COMMAND and TK570_MATRIX_FAULT run one row only.
    const char* onlyCommand = std::getenv("TK570_MATRIX_COMMAND");
    const char* onlyFault = std::getenv("TK570_MATRIX_FAULT");
    for (const Command& command : commands()) {
        if (onlyCommand && std::string(onlyCommand) != command.name) {
            continue;
        }
        const Reference ref = reference(command);
        for (const auto& [fault, faultName] : Faults) {
            if (onlyFault && std::string(onlyFault) != faultName) {
                continue;
            }
            std::map<Outcome, int> counts;
            std::vector<int> badPositions;
            std::vector<int> chosen = positions(ref.events.at(fault));
            if (fault == Fault::Inverted) {
                std::set<int> all(chosen.begin(), chosen.end());
                all.insert(ref.placeBytes.begin(), ref.placeBytes.end());
                chosen.assign(all.begin(), all.end());
            }
            for (int position : chosen) {
                const Outcome outcome = runWithFault(command, ref, old, fault, position);
                ++counts[outcome];
                if (!allowed(outcome)) {
                    badPositions.push_back(position);
                }
            }
            std::printf("%-18s %-20s %5zu", command.name, faultName, chosen.size());
            for (const auto& [outcome, label] : Outcomes) {
                std::printf(" %*d", static_cast<int>(std::string(label).size()), counts[outcome]);
            }
            std::printf("\n");
            for (int position : badPositions) {
                ADD_FAILURE() << command.name << ", " << faultName << " at position " << position;
                ++bad;
            }
        }
    }
    std::fflush(stdout);
    EXPECT_EQ(bad, 0);
}

INSTANTIATE_TEST_SUITE_P(InterfaceClassesAndTimings, FaultMatrix,
                         ::testing::Combine(::testing::Values(std::uint16_t{0x1501}, std::uint16_t{0x1503}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 0x1503 ? "IoWarrior56"
                                                                                  : "IoWarrior24") +
                                    (std::get<1>(info.param) ? "_FixedTiming" : "_FastTiming");
                         });

}  // namespace
