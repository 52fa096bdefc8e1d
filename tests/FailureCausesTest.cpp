// What failed where reaches the user and the log. A failure message keeps its text and carries
// the device, its address, the step and what happened as its details; the log entry keeps its
// title and text and gives the cause beside them, in German. Different causes read differently.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>

#include "CoreFixture.h"
#include "config/ConfigurationReader.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "dali/FunctionsWindowModel.h"

namespace {

// Channels 1 and 3 learned and named, the default function table.
GatewayState namedGateway() {
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x10, 0x00);
    learnChannel(state, 3, 0x44, 0x66);
    putText(state, 0x0000, QStringLiteral("1;Flur;Auf;Ab;;\\2;;;;;\\3;Bad;Licht;;;\\END"));
    return state;
}

struct Fault {
    const char* name;
    void (*arm)(CoreFixture&);
    const char* words;  // what happened, as the German details say it
};

const Fault Faults[] = {
    {"EEPROM missing", [](CoreFixture& f) { f.sim().faults().missingDevices.insert(0xA0); },
     "keine Bestätigung (NACK)"},
    {"every answer short",
     [](CoreFixture& f) {
         f.sim().faults().sticky = true;
         f.sim().faults().shortAnswer = 1;
     },
     "Antwort zu kurz"},
    {"every answer lost",
     [](CoreFixture& f) {
         f.sim().faults().sticky = true;
         f.sim().faults().readTimeout = 1;
     },
     "keine Antwort innerhalb von 1000 ms"},
    {"interface unplugged", [](CoreFixture& f) { f.kit.unplug(0); }, "Interface getrennt"},
};

// One run of the program on its own gateway; a functions window lives across the fault.
struct Program {
    CoreFixture f{namedGateway()};
    std::unique_ptr<FunctionsWindowModel> window;
};

struct Command {
    const char* name;
    bool startsOnline;
    void (*prepare)(Program&);  // before the fault: the user's edits
    void (*run)(Program&);
    std::vector<TextId> told;  // the failure message's texts, as they always were
    bool logs;                 // whether the command logs its own failure
};

const Command Commands[] = {
    {"connect",
     false,
     [](Program&) {},
     [](Program& p) { p.f.connect(); },
     {TextId::NoConnection, TextId::CheckDeviceAndRetry},
     true},
    {"read",
     true,
     [](Program&) {},
     [](Program& p) { ConfigurationReader(p.f.session).readConfigurationCommand(); },
     {TextId::ReadError},
     true},
    {"write",
     true,
     [](Program& p) { p.f.session.model().channels[0].transmitterName = QStringLiteral("Flur unten"); },
     [](Program& p) { ConfigurationWriter(p.f.session).transferConfigurationCommand(); },
     {TextId::WriteError},
     true},
    {"functions write",
     true,
     [](Program& p) {
         p.window = std::make_unique<FunctionsWindowModel>(p.f.session, QString(), std::array<int, 8>{});
         p.window->open();
         DaliFunction edited = p.window->table()[2];
         edited.name = QStringLiteral("Dimmen Flur");
         p.window->applyEdit(2, edited);
     },
     [](Program& p) {
         p.f.user.answers = {UserAnswer::Yes};
         p.window->writeCommand();
     },
     {TextId::WriteError},
     false},
    {"factory reset",
     true,
     [](Program&) {},
     [](Program& p) { FactoryResetFlow(p.f.session).factoryReset(); },
     {TextId::ErrorOccurred},
     true},
};

// What one command told under one fault: its failure message's texts and details, and the log's
// new lines that carry a cause (title, text, cause).
struct Told {
    std::vector<TextId> textIds;
    QString details;
    std::vector<QStringList> causedEntries;
};

Told runUnderFault(const Command& command, const Fault& fault) {
    Program p;
    CoreFixture& f = p.f;
    if (command.startsOnline) {
        f.connect();
        EXPECT_TRUE(f.session.link().hasInterface());
    }
    command.prepare(p);
    const std::size_t linesBefore = f.logLines().size();
    f.user.messages.clear();
    fault.arm(f);
    command.run(p);
    Told told;
    for (const UserMessage& message : f.user.messages) {
        if (message.textIds == command.told) {
            told.textIds = message.textIds;
            told.details = message.details;
        }
    }
    const std::vector<QStringList> lines = f.logLines();
    for (std::size_t i = linesBefore; i < lines.size(); ++i) {
        if (lines[i].size() > 3) {
            told.causedEntries.push_back(lines[i].mid(1));
        }
    }
    return told;
}

// A connect without its interface finds none: that is told as no interface (see NoAccessTest).
TEST(FailureCauses, EveryCommandTellsEachFaultByItsOwnDetailsAndLogEntries) {
    for (const Command& command : Commands) {
        std::set<QString> details;
        std::set<std::vector<QStringList>> entries;
        std::size_t runs = 0;
        for (const Fault& fault : Faults) {
            if (!command.startsOnline && fault.arm == Faults[3].arm) {
                continue;
            }
            ++runs;
            const std::string what = std::string(command.name) + ", " + fault.name;
            const Told told = runUnderFault(command, fault);
            EXPECT_EQ(told.textIds, command.told) << what;
            EXPECT_TRUE(told.details.contains(QString::fromUtf8(fault.words)))
                << what << ": " << told.details.toStdString();
            if (command.logs) {
                EXPECT_FALSE(told.causedEntries.empty()) << what;
            }
            for (const QStringList& entry : told.causedEntries) {
                EXPECT_TRUE(entry[2].startsWith(QStringLiteral("Ursache: "))) << what;
                EXPECT_FALSE(entry[2].contains(u'\n')) << what;
            }
            details.insert(told.details);
            entries.insert(told.causedEntries);
        }
        EXPECT_EQ(details.size(), runs) << command.name;
        if (command.logs) {
            EXPECT_EQ(entries.size(), runs) << command.name;
        }
    }
}

// The three ways a write breaks that once read alike: each now names the EEPROM, its address,
// the piece being written and what happened, in the message's details and beside the log entry.
TEST(FailureCauses, AWriteBrokenThreeWaysSaysWhich) {
    const std::pair<const Fault*, QString> cases[] = {
        {&Faults[0], QStringLiteral("Ursache: Speicher (EEPROM) an Adresse 0xA0, ab 0x0000 schreiben: keine "
                                    "Bestätigung (NACK), das Gerät antwortet nicht.")},
        {&Faults[1],
         QStringLiteral("Ursache: Speicher (EEPROM) an Adresse 0xA0, ab 0x0000 schreiben: Antwort zu "
                        "kurz.")},
        {&Faults[2], QStringLiteral("Ursache: Speicher (EEPROM) an Adresse 0xA0, ab 0x0000 schreiben: keine "
                                    "Antwort innerhalb von 1000 ms.")},
    };
    // The gateway image knows nothing of the place (as after a write that failed), so no
    // confirming read comes first: the write itself meets the fault.
    Command write = Commands[2];
    write.prepare = [](Program& p) {
        Commands[2].prepare(p);
        p.f.session.image().clear();
    };
    for (const auto& [fault, cause] : cases) {
        const Told told = runUnderFault(write, *fault);
        EXPECT_EQ(told.details, cause) << fault->name;
        const QStringList written{QStringLiteral("Fehler"),
                                  QStringLiteral("Fehler beim Schreiben des EEPROMs"), cause};
        EXPECT_NE(std::find(told.causedEntries.begin(), told.causedEntries.end(), written),
                  told.causedEntries.end())
            << fault->name;
    }
}

// A device that does not answer at connect: the message keeps its two texts, its details name
// the device, and each missing device's log entry says why.
TEST(FailureCauses, AConnectToAGatewayWithoutTransceiverNamesItAndItsAddress) {
    CoreFixture f(namedGateway());
    f.sim().faults().missingDevices.insert(0xC4);
    f.connect();
    ASSERT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoConnection, TextId::CheckDeviceAndRetry}}));
    const QString cause = QStringLiteral(
        "Ursache: PXM31-Transceiver an Adresse 0xC4, Anwesenheit prüfen: keine Bestätigung (NACK), das Gerät "
        "antwortet nicht.");
    EXPECT_EQ(f.user.messages[0].details, cause);
    EXPECT_EQ(f.logLines().size(), 2u);
    EXPECT_EQ(f.logLines()[0].mid(1), (QStringList{"Fehler", "PXM31 Transiver nicht gefunden", cause}));
    EXPECT_EQ(f.logLines()[1].mid(1), (QStringList{"Fehler", "Fehler bei Initialisierung", cause}));
}

// In English the details speak English; the log stays German.
TEST(FailureCauses, DetailsFollowTheLanguageAndTheLogStaysGerman) {
    CoreFixture f(namedGateway());
    f.session.texts().setLanguage(Language::EnglishId);
    f.sim().faults().missingDevices.insert(0x40);
    f.connect();
    ASSERT_EQ(f.user.messages.size(), 1u);
    EXPECT_EQ(f.user.messages[0].details,
              QStringLiteral(
                  "Cause: DALI bridge at address 0x40, checking its presence: no acknowledge (NACK), the "
                  "device does not answer."));
    EXPECT_EQ(
        f.logLines()[0].value(3),
        QStringLiteral("Ursache: DALI-Bridge an Adresse 0x40, Anwesenheit prüfen: keine Bestätigung (NACK), "
                       "das Gerät antwortet nicht."));
}

}  // namespace
