// Names are held against what their names block can hold before anything is written: a file
// whose names are longer than a name field takes is refused with the field, its length and the
// limit, and the writers refuse a plan that would reach past a block, whatever the model holds.

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "config/ConfigurationWriter.h"
#include "dali/FunctionsWindowModel.h"
#include "model/ChannelNamesBlock.h"
#include "model/ConfigurationFile.h"
#include "model/FunctionNamesBlock.h"

namespace {

// A configuration whose names all fit, so that the one name a case replaces is the only possible
// reason for a refusal.
GatewayConfiguration oneChannel() {
    GatewayConfiguration c;
    c.channels.push_back({1, QStringLiteral("Flur"), {"Auf", "Ab", "", ""}, {0, 0, 0, 0}});
    for (std::size_t i = 0; i < c.functions.size(); ++i) {
        c.functions[i] = {QStringLiteral("F%1").arg(i + 1), 0x03, 0xFF, KeyKind::OneKey};
    }
    c.saved = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
    return c;
}

struct FileNameCase {
    const char* name;
    // Puts the generated name into one place of the configuration; the other places keep their
    // short names.
    std::function<void(GatewayConfiguration&, const QString&)> put;
    int length;
    const char* field;  // empty: taken
};

class ConfigurationFileNames : public ::testing::TestWithParam<FileNameCase> {};

// Sends the configuration through JSON and back. A name at the limit must return with the same
// content; a longer one must yield no configuration at all, only the problem with its details.
TEST_P(ConfigurationFileNames, AreTakenUpToTheFieldLimitAndRefusedBeyondWithFieldLengthAndLimit) {
    const FileNameCase& c = GetParam();
    GatewayConfiguration configuration = oneChannel();
    c.put(configuration, QString(c.length, u'x'));
    ConfigurationFileProblem problem;
    const std::optional<GatewayConfiguration> read =
        ConfigurationFile::fromJson(ConfigurationFile::toJson(configuration), problem);
    // An empty field means the file must be accepted; this branch returns, so the checks below run
    // for refusals only.
    if (QString::fromLatin1(c.field).isEmpty()) {
        ASSERT_TRUE(read) << problem.detail.toStdString();
        EXPECT_TRUE(read->sameGatewayContent(configuration));
        return;
    }
    ASSERT_FALSE(read);
    EXPECT_EQ(problem.text, TextId::ConfigurationFileNameTooLong);
    EXPECT_EQ(problem.detail, QString::fromLatin1(c.field));
    EXPECT_EQ(problem.length, c.length);
    EXPECT_EQ(problem.limit, 32);
    // The template's places are, in order, the file's path, the field, the length and the limit.
    const QString told = problem.describe(
        QStringLiteral("Die Datei „%1“ kann nicht übernommen werden: „%2“ ist %3 Zeichen lang, höchstens %4 "
                       "Zeichen passen."),
        QStringLiteral("/x/a.json"));
    // Path and limit are already written out here, so %1 and %2 are the field and its length,
    // unlike in the template above.
    EXPECT_EQ(told, QStringLiteral("Die Datei „/x/a.json“ kann nicht übernommen werden: „%1“ ist %2 Zeichen "
                                   "lang, höchstens 32 Zeichen passen.")
                        .arg(QString::fromLatin1(c.field))
                        .arg(c.length));
}

void transmitter(GatewayConfiguration& c, const QString& name) {
    c.channels[0].transmitterName = name;
}
void keyC(GatewayConfiguration& c, const QString& name) {
    c.channels[0].keyNames[2] = name;
}
void function5(GatewayConfiguration& c, const QString& name) {
    // Indexes count from 0, also in the reported path: the fifth function is "functions[4].name".
    c.functions[4].name = name;
}

// Each kind of name is tried at exactly 32 characters and above it; 33 is the smallest length
// refused. The case names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfName, ConfigurationFileNames,
    ::testing::Values(FileNameCase{"TransmitterAtTheLimit", transmitter, 32, ""},
                      FileNameCase{"TransmitterOneOver", transmitter, 33, "channels[0].transmitter"},
                      FileNameCase{"KeyNameAtTheLimit", keyC, 32, ""},
                      FileNameCase{"KeyNameOfSevenHundred", keyC, 700, "channels[0].keys[2].name"},
                      FileNameCase{"FunctionNameAtTheLimit", function5, 32, ""},
                      FileNameCase{"FunctionNameOf128", function5, 128, "functions[4].name"}),
    [](const auto& info) { return std::string(info.param.name); });

// A gateway with channel 1 learned and its names block filled with marks, to see what is touched.
class WriterGuard : public ::testing::Test {
protected:
    // The log and messages are cleared after connecting, so that later checks see only what the
    // write itself causes. The memory is copied last, as the state a refused write must leave.
    WriterGuard() {
        GatewayState state = configuredGateway();
        learnChannel(state, 1, 0x00, 0x00);
        f = std::make_unique<CoreFixture>(state);
        f->connect();
        f->sim().clearLog();
        f->user.messages.clear();
        before = f->gateway().eeprom;
    }
    // The first channel's transmitter name made as long as it takes for the names block to be
    // `length` bytes.
    void channelNamesBlockOf(int length) {
        // Changes the model directly, so the 32-character limit of the file reader does not apply.
        // The block is measured with an empty name, and each added character then lengthens it by
        // one; the final check confirms that.
        auto& channels = f->session.model().channels;
        channels[0].transmitterName.clear();
        const auto base = buildChannelNamesText(channels).size();
        channels[0].transmitterName = QString(length - static_cast<int>(base), u'n');
        ASSERT_EQ(buildChannelNamesText(channels).size(), length);
    }
    // The first function's name made as long as it takes for the function names block to be
    // `length` bytes.
    void functionNamesBlockOf(int length) {
        // Same way as for the channel names: measure with an empty name, fill up the difference,
        // check the result.
        DaliFunctionTable& table = f->session.model().functionTable;
        table[0].name.clear();
        const auto base = buildFunctionNamesText(table).size();
        table[0].name = QString(length - static_cast<int>(base), u'f');
        ASSERT_EQ(buildFunctionNamesText(table).size(), length);
    }
    bool eepromWritten() const {
        for (const ReportLogEntry& entry : f->sim().log()) {
            const auto& b = entry.bytes;
            // Looks for a report to the EEPROM at 0xA0 that carries data. The low six bits of the
            // second byte are the count; the device address and two memory address bytes make 3,
            // which only sets the address, as a read does first. More than 3 means at least one
            // data byte.
            if (entry.direction == ReportLogEntry::Direction::ToInterface && b[0] == 0x02 && (b[1] & 0x80) &&
                b[2] == 0xA0 && (b[1] & 0x3F) > 3) {
                return true;
            }
        }
        return false;
    }
    // The memory comparison alone would miss a write of bytes equal to those already there, so the
    // reports sent are checked as well.
    void expectRefusedAndNothingWritten() {
        EXPECT_EQ(f->gateway().eeprom, before);
        EXPECT_FALSE(eepromWritten());
        ASSERT_EQ(f->user.messages.size(), 2u);  // the question, then why nothing was written
        EXPECT_TRUE(f->user.messages[1].text.contains(QStringLiteral("passen nicht in den Speicher")))
            << f->user.messages[1].text.toStdString();
        EXPECT_EQ(f->logEntries().back(),
                  (std::pair<QString, QString>{"Fehler", "Namen passen nicht in den Speicher"}));
        EXPECT_NE(f->session.model().unsavedChanges(), 0) << "the changes stay unsaved";
    }

    // Held by pointer because the fixture takes its gateway state when constructed, and that state
    // is prepared first.
    std::unique_ptr<CoreFixture> f;
    std::array<std::uint8_t, 8192> before{};
};

TEST_F(WriterGuard, AChannelNamesBlockFillingItsAreaIsWrittenToItsLastByte) {
    // 0x1800 is 6144 bytes, so the block runs from 0x0000 to 0x17FF and its end mark starts at
    // 0x17FC. The byte at 0x1800 is the first one outside and must keep its value.
    channelNamesBlockOf(0x1800);
    ConfigurationWriter(f->session).transferConfigurationCommand();
    EXPECT_EQ(textAt(f->gateway(), 0x17FC, 4), QStringLiteral("\\END"));
    EXPECT_EQ(f->gateway().eeprom[0x1800], before[0x1800]);
    EXPECT_EQ(f->user.messageTextIds().back(), std::vector<TextId>{TextId::DataSaved});
}

TEST_F(WriterGuard, AChannelNamesBlockOneByteOverItsAreaIsRefused) {
    channelNamesBlockOf(0x1801);
    ConfigurationWriter(f->session).transferConfigurationCommand();
    expectRefusedAndNothingWritten();
    EXPECT_TRUE(
        f->user.messages[1].text.contains(QStringLiteral("6145 Bytes ab Adresse 0x0000, Platz ist für 6144")))
        << f->user.messages[1].text.toStdString();
}

TEST_F(WriterGuard, AFunctionNamesBlockFillingItsAreaIsWrittenToTheLastByteOfTheMemory) {
    // The area starts at 0x1C00; with 0x400 bytes the block ends at 0x1FFF, the last of the 8192
    // addresses.
    functionNamesBlockOf(0x400);
    ConfigurationWriter(f->session).transferConfigurationCommand();
    EXPECT_EQ(textAt(f->gateway(), 0x1FFC, 4), QStringLiteral(";END"));
    EXPECT_EQ(f->user.messageTextIds().back(), std::vector<TextId>{TextId::DataSaved});
}

// Past the end of the memory the EEPROM's address wraps to 0: the channel names would go.
TEST_F(WriterGuard, AFunctionNamesBlockOverItsAreaIsRefusedBeforeItWrapsToTheChannelNames) {
    // 1035 bytes are 11 more than the area's 1024, so the rest would land on addresses 0x0000 to
    // 0x000A.
    functionNamesBlockOf(8 * 128 + 11);
    ConfigurationWriter(f->session).transferConfigurationCommand();
    expectRefusedAndNothingWritten();
}

TEST_F(WriterGuard, TheFunctionsWindowRefusesATableWhoseNamesDoNotFit) {
    FunctionsWindowModel window(f->session, QString(), {});
    window.open();
    for (int row = 0; row < 8; ++row) {
        DaliFunction edited = window.table()[static_cast<std::size_t>(row)];
        edited.name = QString(128, QChar(u'A' + row));
        // A function that is not assigned would be written as -1, so the kind is set to make all
        // 128 characters count. Eight such names, seven semicolons between them and ";END" give
        // 1024 + 7 + 4 = 1035 bytes.
        edited.keyKind = KeyKind::OneKey;
        window.applyEdit(row, edited);
    }
    f->user.messages.clear();
    f->sim().clearLog();
    // Confirms the question, so that the refusal comes from the size check and not from the user's
    // answer.
    f->user.answers = {UserAnswer::Yes};
    window.writeCommand();
    EXPECT_EQ(f->gateway().eeprom, before);
    EXPECT_FALSE(eepromWritten());
    ASSERT_EQ(f->user.messages.size(), 2u);  // the question, then why nothing was written
    EXPECT_TRUE(
        f->user.messages[1].text.contains(QStringLiteral("1035 Bytes ab Adresse 0x1C00, Platz ist für 1024")))
        << f->user.messages[1].text.toStdString();
    // The edits must stay pending in the window, since none of them reached the gateway.
    EXPECT_TRUE(window.modified());
}

}  // namespace
