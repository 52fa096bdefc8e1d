/*
 * Checks the function table of the gateway from its byte codes up to the complete command, without
 * any widgets. The first groups test plain conversions: editor fields to value and address bytes,
 * and tables to and from UTF-16 text files. The window tests run the model against a simulated
 * gateway and judge it by the messages shown, the logged reports and the gateway's memory. The
 * last groups carry an edited table over to the channels' key codes, first directly and then
 * through the command. The order of steps matters in many tests: faults are set and logs cleared
 * only after the traffic that must not count.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CoreFixture.h"
#include "dali/FunctionChanges.h"
#include "dali/FunctionEditing.h"
#include "dali/FunctionFile.h"
#include "dali/FunctionsCommand.h"
#include "dali/FunctionsWindowModel.h"
#include "sim/GatewayWriteLog.h"

#include "Utf16LeBytes.h"

namespace {

// The reference table for this file: eight functions with German names, the same ones that the
// first function file test spells out as text.
DaliFunctionTable defaults() {
    DaliFunctionTable table;
    loadDefaultFunctions(table, 1031);
    return table;
}

// Editors ---------------------------------------------------------------------------------

TEST(DaliEditor, OpensAndStoresTheCodes) {
    // Bit 0 of address 0xFE is clear, so 0x3E is a level and not a mode with a scene. The editor
    // falls back to mode item 6 without a scene, and storing sets the bit again, which gives 0xFF.
    const DaliEditorState level = daliEditorStateOf(0x3E, 0xFE);
    EXPECT_EQ(level.modeItem, 6);
    EXPECT_FALSE(level.sceneEnabled);
    EXPECT_EQ(level.addressing, Addressing::All);
    const DaliFunction fromLevel = daliFunctionFromEditor(
        "abc", level.modeItem, level.sceneItem, level.addressing, level.deviceItem, level.groupItem);
    EXPECT_EQ(fromLevel.addressByte, 0xFF);
    EXPECT_EQ(fromLevel.valueByte, 0x06);

    struct Case {
        const char* what;
        int mode, scene;
        Addressing addressing;
        int device, group;
        std::uint8_t value, address;
        int kind;
    };
    // The value byte is scene << 4 | mode, except that mode 5 stores its item plus one: item 14
    // gives 0xF5. The address byte always has bit 0 set here: group 15 is 0x80 | 15 << 1 | 1 =
    // 0x9F, device 63 is 63 << 1 | 1 = 0x7F, and all is 0xFF. Mode -1, a combo box without a
    // selection, is stored as mode 0, which is two-key like mode 1.
    const Case cases[] = {
        {"mode 4 scene 15", 4, 15, Addressing::All, 0, 0, 0xF4, 0xFF, 0},
        {"mode 5 last item", 5, 14, Addressing::All, 0, 0, 0xF5, 0xFF, 0},
        {"group 15", 3, 0, Addressing::Group, 0, 15, 0x03, 0x9F, 0},
        {"device 63", 3, 0, Addressing::Single, 63, 0, 0x03, 0x7F, 0},
        {"mode 1 is two-key", 1, 0, Addressing::All, 0, 0, 0x01, 0xFF, 1},
        {"mode 4 scene 0", 4, 0, Addressing::All, 0, 0, 0x04, 0xFF, 0},
        {"mode 7 cannot be shown", -1, 0, Addressing::All, 0, 0, 0x00, 0xFF, 1},
    };
    for (const Case& c : cases) {
        const DaliFunction f =
            daliFunctionFromEditor("abc", c.mode, c.scene, c.addressing, c.device, c.group);
        EXPECT_EQ(f.valueByte, c.value) << c.what;
        EXPECT_EQ(f.addressByte, c.address) << c.what;
        EXPECT_EQ(f.keyKind, c.kind) << c.what;
    }
    // The reverse direction: high digit 15 in mode 5 becomes item 14, and (0x8B >> 1) & 0x0F is
    // group 5.
    const DaliEditorState scene = daliEditorStateOf(0xF5, 0x8B);
    EXPECT_EQ(scene.modeItem, 5);
    EXPECT_EQ(scene.sceneItem, 14);
    EXPECT_EQ(scene.addressing, Addressing::Group);
    EXPECT_EQ(scene.groupItem, 5);
    const TextCatalog catalog(QStringLiteral(TK570_LANGUAGE_DIR));
    EXPECT_EQ(sceneItems(5, Texts(catalog, Language::GermanId)).last(), QStringLiteral("Von 0 bis 15"));
    EXPECT_EQ(sceneItems(4, Texts(catalog, Language::EnglishId)).first(), QStringLiteral("Go to 0"));
}

TEST(LevelEditor, ShowsPercentOf255AndStoresEvenLevels) {
    // The percentage is rounded from the slider position, while the stored level has bit 0
    // cleared. Position 63 is 24.7 percent and shows 25 %, yet it stores 62, which on its own
    // shows 24 %. Position 190 is 74.5 percent and shows 75 %.
    const std::tuple<int, const char*, std::uint8_t> cases[] = {{255, "100 %", 0xFE}, {63, "25 %", 62},
                                                                {62, "24 %", 62},     {0, "0 %", 0},
                                                                {245, "96 %", 0xF4},  {190, "75 %", 190}};
    for (const auto& [position, text, level] : cases) {
        EXPECT_EQ(levelPercentText(position), QString::fromLatin1(text)) << position;
        const DaliFunction f = fixedLevelFromEditor("abc", position, Addressing::All, 0, 0);
        EXPECT_EQ(f.valueByte, level) << position;
        EXPECT_EQ(f.addressByte, 0xFE);
        EXPECT_EQ(f.keyKind, 0);
    }
    // Function 8 of the defaults opened in the level editor, its address given without selector bit.
    const DaliEditorState opened = daliEditorStateOf(0xF5, 0xFF & 0xFE);
    // The scene code 0xF5 is simply taken as slider position 245, so it comes back as the even
    // level 0xF4.
    const DaliFunction f =
        fixedLevelFromEditor("SZENEN", 0xF5, opened.addressing, opened.deviceItem, opened.groupItem);
    EXPECT_EQ(f.valueByte, 0xF4);
    EXPECT_EQ(f.addressByte, 0xFE);
    // Masking bit 0 off 0x8B leaves the group flag and group 5 intact, so the editor rebuilds
    // 0x8A.
    const DaliEditorState group = daliEditorStateOf(0x00, 0x8B & 0xFE);
    EXPECT_EQ(fixedLevelFromEditor("abc", 0, group.addressing, 0, group.groupItem).addressByte, 0x8A);
}

// Function files --------------------------------------------------------------------------

TEST(FunctionFile, TheDefaultTableIsWrittenAsEightLines) {
    // Each line is name, value and address, with the two codes as two upper case hex digits. Line
    // feeds separate the lines, and none follows the eighth.
    const QString expected = QStringLiteral(
        "EIN/AUS 1-Tast-Bedienung Alle;03;FF\nEIN/AUS 2-Tast-Bedienung Alle;01;FF\n"
        "DIMMEN 1-Tast-Bedienung Alle;02;FF\nDIMMEN 2-Tast-Bedienung Alle;00;FF\n"
        "TOTMANN 1-Tast-Bedienung Alle;06;FF\nDIMMEN 25% Alle;3E;FE\nDIMMEN 75% Alle;BE;FE\nSZENEN 0-15 "
        "Alle;F5;FF");
    EXPECT_EQ(formatFunctionFile(defaults()), utf16LeBytes(expected));
}

TEST(FunctionFile, RoundTripKeepsNamesCodesAndUnassignedEntries) {
    DaliFunctionTable table = defaults();
    table[2] = {QStringLiteral("Funktion nicht belegt"), 0x02, 0xFF, KeyKind::NotAssigned};
    table[6].name = QString(32, u'ä');
    // The base table passed in is empty, so the names and codes compared below have to come out of
    // the bytes. The last argument is the name given to unassigned entries, so it must match the
    // one set above.
    const FunctionFileImport back = parseFunctionFile(formatFunctionFile(table), DaliFunctionTable{},
                                                      QStringLiteral("Funktion nicht belegt"));
    ASSERT_TRUE(back.storable);
    EXPECT_EQ(back.table, table);
}

TEST(FunctionFile, ImportRules) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int entry;
        QString name;
        std::uint8_t value, address;
        int kind;
    };
    // Reading is lenient. A lone digit is the high one, so "5" gives 0x50, and a digit that is not
    // hex counts as 0. Blank lines do not use up a table entry, so "Zwei" still lands in entry 1.
    // Where the text stops early, as after "Zw", the codes come from the table passed in, here
    // function 2 with 01 and FF.
    const Case cases[] = {
        {"CRLF lines", utf16LeBytes("Eins;03;FF\r\nZwei;01;FF\r\n"), 1, "Zwei", 0x01, 0xFF, 1},
        {"byte-order mark", utf16LeBytes(QString(QChar(0xFEFF)) + "Eins;03;FF"), 0, "Eins", 0x03, 0xFF, 0},
        {"lower case value", utf16LeBytes("Eins;f5;ff"), 0, "Eins", 0xF5, 0xFF, 0},
        {"bad digit counts as 0", utf16LeBytes("Eins;G1;FF"), 0, "Eins", 0x01, 0xFF, 1},
        {"single digit", utf16LeBytes("Eins;5;FF"), 0, "Eins", 0x50, 0xFF, 0},
        {"40 characters keep 31", utf16LeBytes(QString(40, u'x') + ";03;FF"), 0, QString(31, u'x'), 0x03,
         0xFF, 0},
        {"blank lines skipped", utf16LeBytes("\n\nEins;03;FF\n\n\nZwei;06;FE"), 1, "Zwei", 0x06, 0xFE, 0},
        {"-1 is not assigned", utf16LeBytes("-1;02;FF"), 0, "n/a", 0x02, 0xFF, -1},
        {"empty fields skipped", utf16LeBytes("Eins;;03;;FF"), 0, "Eins", 0x03, 0xFF, 0},
        {"zero character ends the text",
         utf16LeBytes("Eins;03;FF\nZw") + QByteArray(2, '\0') + utf16LeBytes("ei;01;FF"), 1, "Zw", 0x01, 0xFF,
         1},
    };
    for (const Case& c : cases) {
        const FunctionFileImport imported = parseFunctionFile(c.bytes, defaults(), QStringLiteral("n/a"));
        const DaliFunction& f = imported.table[static_cast<std::size_t>(c.entry)];
        EXPECT_EQ(f.name, c.name) << c.what;
        EXPECT_EQ(f.valueByte, c.value) << c.what;
        EXPECT_EQ(f.addressByte, c.address) << c.what;
        EXPECT_EQ(f.keyKind, c.kind) << c.what;
    }
    // With no text at all, every entry keeps what the passed table held.
    EXPECT_EQ(parseFunctionFile(QByteArray(), defaults(), "n/a").table, defaults());
    // The euro sign is U+20AC and lies outside Latin-1, unlike the ä of the round trip. The text
    // still parses, but the result is flagged as not storable.
    const FunctionFileImport euro = parseFunctionFile(utf16LeBytes("10 €;03;FF"), defaults(), "n/a");
    EXPECT_FALSE(euro.storable);
}

// The functions window ----------------------------------------------------------------------

struct Window : CoreFixture {
    // Connecting produces messages and reports of its own. Both are cleared, so that a test sees
    // only what the functions window causes.
    explicit Window(const GatewayState& state = configuredGateway()) : CoreFixture(state) {
        connect();
        user.messages.clear();
        sim().clearLog();
    }
    // The model reads the gateway in open(), so memory contents and faults have to be set up
    // before this call. The usage array holds one count per function, shown in the list as "2x".
    FunctionsWindowModel open(std::array<int, 8> usage = {}) {
        FunctionsWindowModel model(session, folder.path(), usage);
        model.open();
        return model;
    }
    std::vector<QString> names(const FunctionsWindowModel& model) {
        std::vector<QString> names;
        for (const auto& row : model.rows()) {
            names.push_back(row.name);
        }
        return names;
    }
    // The low six bits of the second byte are the number of bytes sent. Three are just the device
    // byte and a two-byte memory address, which a read needs as well, so only longer reports count
    // as writing data.
    bool wroteToTheGateway() {
        for (const ReportLogEntry& entry : sim().log()) {
            if (entry.direction == ReportLogEntry::Direction::ToInterface && entry.bytes[0] == 0x02 &&
                (entry.bytes[1] & 0x3F) > 3) {
                return true;
            }
        }
        return false;
    }
};

GatewayState withNamesBlock(const QString& block) {
    GatewayState state = configuredGateway();
    // Fills the whole block first, so that nothing of the previous names is left behind the END of
    // the new text.
    putText(state, 0x1C00, QString(1024, u'\xFF'));
    putText(state, 0x1C00, block);
    return state;
}

TEST(FunctionsWindow, ReadSkipsEmptyPiecesAndMarksUnassignedOnes) {
    const QString na = QStringLiteral("Funktion nicht belegt");
    // "-1" and a single blank each take up an entry and become unassigned, so B is function 4. The
    // entries behind END are unassigned too.
    Window a(withNamesBlock("A;-1; ;B;END"));
    FunctionsWindowModel model = a.open();
    EXPECT_EQ(a.names(model), (std::vector<QString>{"A", na, na, "B", na, na, na, na}));
    // Assigned entries keep the kind that belongs to their code: A sits on function 1, which is
    // one-key, and B on function 4, whose value 0x00 is two-key.
    const std::vector<int> kinds{0, -1, -1, 1, -1, -1, -1, -1};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(model.table()[i].keyKind, kinds[i]) << i;
    }
    // An empty piece, unlike a blank one, takes up no entry: B moves up to function 2.
    Window b(withNamesBlock("A;;B;END"));
    EXPECT_EQ(b.names(b.open())[1], QStringLiteral("B"));
}

TEST(FunctionsWindow, AClearedGatewayAsksAndNoGivesTheDefaultsModifiedWithNothingWritten) {
    Window f;
    putText(f.gateway(), 0x1C00, QString(1024, u'0'));  // cleared after the connect
    // Declining leaves the gateway as it is, but the model still needs a table. It takes the
    // defaults and counts as modified, because the gateway does not hold them.
    f.user.answers = {UserAnswer::No};
    FunctionsWindowModel model = f.open({2, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoFunctionData}}));
    EXPECT_EQ(model.table(), defaults());
    EXPECT_TRUE(model.modified());
    EXPECT_EQ(model.rows()[0].usage, QStringLiteral("2x"));
    EXPECT_FALSE(f.wroteToTheGateway());
}

TEST(FunctionsWindow, TheLongestNamesTextGoesOutInNineWrites) {
    Window f;
    FunctionsWindowModel model = f.open();
    for (int i = 0; i < 8; ++i) {
        DaliFunction edited = model.table()[static_cast<std::size_t>(i)];
        // 32 characters is the full length the name counter of the editor allows, so eight such
        // names make the longest text.
        edited.name = QString(32, QChar(u'a' + i));
        model.applyEdit(i, edited);
    }
    f.sim().clearLog();
    ASSERT_EQ(model.writeFunctionTable(), I2cResult::Success);
    std::vector<int> pieces;
    for (const ReportLogEntry& entry : f.sim().log()) {
        // Pieces, not the address-only writes of their read-back.
        if (entry.direction == ReportLogEntry::Direction::ToInterface && (entry.bytes[1] & 0x80) &&
            entry.bytes[1] != 0xC3 && entry.bytes[2] == 0xA0) {
            // The memory address follows the device byte with its high byte first: 0x1C and 0x20
            // give 0x1C20.
            pieces.push_back(entry.bytes[3] << 8 | entry.bytes[4]);
        }
    }
    // Eight names of 32 characters with a semicolon each are 264 bytes, and END makes 267. In
    // pieces of 32 that is eight full writes and a ninth of 11 bytes, starting at offset 256,
    // which is 0x1D00.
    EXPECT_EQ(pieces,
              (std::vector<int>{0x1C00, 0x1C20, 0x1C40, 0x1C60, 0x1C80, 0x1CA0, 0x1CC0, 0x1CE0, 0x1D00}));
    // The eighth name begins at offset 7 * 33 = 231 and ends at 262, so its last seven letters
    // spill into the ninth piece.
    EXPECT_EQ(textAt(f.gateway(), 0x1D00, 11), QString(7, u'h') + QStringLiteral(";END"));
    EXPECT_FALSE(model.modified());
}

TEST(FunctionsWindow, FactoryDefaultsThatCannotBeWrittenClaimNoSuccess) {
    Window f;
    // A table of the installer's own, so that the defaults have names to write.
    putText(f.gateway(), 0x1C00, QStringLiteral("A1;A2;A3;A4;A5;A6;A7;A8;END"));
    FunctionsWindowModel model = f.open();
    // Set after open(), so that reading succeeds and only the write meets a device that does not
    // answer.
    f.sim().faults().missingDevices.insert(0xA0);
    model.factoryDefaultsCommand();
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::ResetFunctionsQuestion}, {TextId::WriteError}}));
    // The question was answered with consent, but a failed write must not count as restored. The
    // table stays modified, so closing asks again.
    EXPECT_FALSE(model.defaultsRestored());
    EXPECT_TRUE(model.modified());

    f.user.messages.clear();
    f.user.answers = {UserAnswer::Yes};
    // Yes tries the transfer once more, and it fails again. The window stays open, so the unsaved
    // table is not lost.
    EXPECT_EQ(model.closeCommand(), FunctionsWindowModel::CloseResult::StayOpen);
    EXPECT_EQ(f.user.messageTextIds(),
              (TextIds{{TextId::TransferFunctionsBeforeLeaving}, {TextId::WriteError}}));
}

// A refused import says which file, which line and what is wrong, and changes nothing.
TEST(FunctionsWindow, ImportFailuresNameFileLineAndCauseAndChangeNothing) {
    Window f;
    FunctionsWindowModel model = f.open();
    const DaliFunctionTable before = model.table();
    const QString missing = f.folder.path() + "/missing.dli";
    // The path handed back by the next file dialog. Each import or export uses one entry, so it is
    // set anew for every call.
    f.user.files = {missing};
    EXPECT_EQ(model.importFunctionFile(), FunctionsWindowModel::ImportFailed);
    ASSERT_FALSE(f.user.messages.empty());
    EXPECT_TRUE(f.user.messages.back().text.startsWith(
        QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: ").arg(missing)))
        << f.user.messages.back().text.toStdString();

    struct Case {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"a euro sign after a blank line and a CRLF line", utf16LeBytes("Eins;03;FF\r\n\n10 €;01;FF"),
         "In Zeile 3 enthält der Name „10 €“ das Zeichen „€“ (U+20AC)"},
        {"a tab in a name", utf16LeBytes("Ei\tns;03;FF"),
         "In Zeile 1 enthält der Name „Ei\tns“ das Zeichen „“ (U+0009)"},
        {"a file in UTF-8", QByteArray("Eins;03;FF\nZwei;01;FF"), "diese Datei ist anders gespeichert"},
    };
    for (const Case& c : cases) {
        const QString path = f.folder.path() + "/bad.dli";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        // Closing flushes the buffered bytes to disk; the import opens the file by its path and
        // would otherwise find it incomplete.
        file.close();
        f.user.files = {path};
        EXPECT_EQ(model.importFunctionFile(), FunctionsWindowModel::ImportFailed) << c.what;
        const QString text = f.user.messages.back().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datei „%1“ wird nicht importiert").arg(path)))
            << c.what;
        EXPECT_TRUE(text.contains(c.expected)) << c.what << ": " << text.toStdString();
        EXPECT_EQ(model.table(), before) << c.what;
        EXPECT_FALSE(model.modified()) << c.what;
    }
}

TEST(FunctionsWindow, ExportThenImportGivesTheSameTable) {
    Window f;
    FunctionsWindowModel model = f.open();
    DaliFunction edited = model.table()[5];
    edited.name = QStringLiteral("Wohnen 30%");
    // The address of this entry is 0xFE, so 0x4C is a level: 76 of 255, or 29.8 percent.
    edited.valueByte = 0x4C;
    model.applyEdit(5, edited);
    const QString path = f.folder.path() + "/table.dli";
    f.user.files = {path, path};
    model.exportFunctionFile();
    const DaliFunctionTable exported = model.table();
    // Overwrites the exported entry with a different function. Without this the import could do
    // nothing and the comparison would still hold.
    model.applyEdit(5, defaults()[0]);
    EXPECT_EQ(model.importFunctionFile(), FunctionsWindowModel::Imported);
    EXPECT_EQ(model.table(), exported);
}

// Carrying the table over to the keys ----------------------------------------------------

struct Keys {
    Keys() {
        resetTables();
        for (DaliFunction& f : saved) {
            f.name = "x";
        }
        functions = saved;
    }
    void resetTables() {
        loadDefaultFunctions(saved, 1031);
        rows = {{2, 3, "Drei", false}, {6, 7, "Sieben", false}};
    }
    ChannelTable channels{};
    FunctionList saved;
    FunctionList functions;
    std::vector<ChannelRow> rows;
};

TEST(ApplyFunctions, ATwoKeyFunctionTurnedOneKeyMovesKeyBToTheFallback) {
    Keys k;
    // A key code is twice the function's index, plus one for the second key of a pair: 2 and 3 are
    // the two halves of function 2.
    k.channels[2].keyCodes = {2, 3, 0, 0};
    DaliFunctionTable edited = defaults();
    edited[1].valueByte = 0x03;  // function 2: mode 1 -> mode 3
    edited[1].keyKind = 0;
    EXPECT_TRUE(applyFunctionTable(k.channels, k.rows, k.functions, k.saved, edited, false, "n/a"));
    // Key A keeps code 2, which is still valid. Code 3 no longer exists once function 2 is
    // one-key, so key B drops to code 0, function 1. Both keys are marked, since the function
    // behind both has changed.
    EXPECT_EQ(k.channels[2].keyCodes, (KeyCodes{2, 0, 0, 0}));
    EXPECT_EQ(k.channels[2].keyMarks, (std::array<std::uint8_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(k.channels[2].channelMark, 1);
    EXPECT_EQ(k.functions[1].name, QStringLiteral("2: EIN/AUS 2-Tast-Bedienung Alle"));
}

TEST(ApplyFunctions, AOneKeyFunctionTurnedTwoKeyPullsKeyBAlong) {
    Keys k;
    // Key A uses function 3 (code 4) and key B function 6 (code 10). Once function 3 needs two
    // keys, key B loses its own function and takes the second half, code 5.
    k.channels[6].keyCodes = {4, 10, 0, 0};
    DaliFunctionTable edited = defaults();
    edited[2].valueByte = 0x00;  // function 3 becomes two-key
    edited[2].keyKind = 1;
    applyFunctionTable(k.channels, k.rows, k.functions, k.saved, edited, false, "n/a");
    EXPECT_EQ(k.channels[6].keyCodes[1], 5);
    EXPECT_EQ(k.channels[6].keyMarks[1], 1);
}

TEST(ApplyFunctions, ASecondKeysFunctionTurnedTwoKeyGoesToTheFallback) {
    Keys k;
    // Here only key B uses function 3. Key B cannot hold the first half of a pair, so it falls
    // back to code 0, and key A is not pulled along.
    k.channels[2].keyCodes = {0, 4, 0, 0};
    DaliFunctionTable edited = defaults();
    edited[2].valueByte = 0x00;
    edited[2].keyKind = 1;
    applyFunctionTable(k.channels, k.rows, k.functions, k.saved, edited, false, "n/a");
    EXPECT_EQ(k.channels[2].keyCodes, (KeyCodes{0, 0, 0, 0}));
}

TEST(ApplyFunctions, RestoringDefaultsThatWereThereMarksNothingButStillTells) {
    Keys k;
    k.channels[2].keyCodes = {2, 3, 4, 4};
    // The flag for restored defaults makes the result true even though no key had to change.
    EXPECT_TRUE(applyFunctionTable(k.channels, k.rows, k.functions, k.saved, defaults(), true, "n/a"));
    EXPECT_EQ(k.channels[2].channelMark, 0);
    EXPECT_EQ(k.channels[2].keyCodes, (KeyCodes{2, 3, 4, 4}));
    Keys renamed;
    DaliFunctionTable edited = defaults();
    edited[0].name = "Neu";
    // A new name alone touches no key, so there is nothing to tell and the result is false. The
    // list still takes the name, with the function number in front.
    EXPECT_FALSE(applyFunctionTable(renamed.channels, renamed.rows, renamed.functions, renamed.saved, edited,
                                    false, "n/a"));
    EXPECT_EQ(renamed.functions[0].name, QStringLiteral("1: Neu"));
}

TEST(ApplyFunctions, UsageCountsComeFromTheListedChannelsOnly) {
    Keys k;
    k.channels[2].keyCodes = {2, 3, 0, 0};
    k.channels[6].keyCodes = {2, 3, 14, 14};
    k.channels[9].keyCodes = {14, 14, 14, 14};  // not listed
    // Each key counts for the function at code / 2. Channel 3 adds two to function 2 and two to
    // function 1 for its zero codes; channel 7 adds two to function 2 and two to function 8.
    EXPECT_EQ(usageCounts(k.channels, k.rows), (std::array<int, 8>{2, 4, 0, 0, 0, 0, 0, 2}));
}

TEST(FunctionsCommandFlow, CancelLeavesTheMainWindowUnchangedAndSetsModeTwo) {
    Window f;
    const FunctionList before = f.session.model().functions;
    // Takes the place of the modal window. Returning false stands for Cancel, so the edit made
    // here must not reach the main window.
    f.user.functionsWindow = [](FunctionsWindowModel& window) {
        window.open();
        DaliFunction edited = window.table()[0];
        edited.valueByte = 0x06;
        window.applyEdit(0, edited);
        return false;
    };
    FunctionsCommand(f.session, f.folder.path()).showFunctionsWindow();
    EXPECT_EQ(f.session.model().functions, before);
    EXPECT_EQ(f.sim().gateway()->transceiver().mode(), 2);
}

// After a failed read the functions window holds placeholders: closing it must not hand them to
// the main window, whose table and key codes stay as they were.
TEST(FunctionsCommandFlow, AFailedReadClosedWithoutChangesChangesNothing) {
    GatewayState state = configuredGateway();
    learnChannel(state, 3, 0x32, 0x00);  // keys A/B: function 2 (two-key)
    putText(state, 0, QStringLiteral("1;;;;;\\2;;;;;\\3;Drei;;;;\\END"));
    for (int nack : {1 + 1, 1 + 2 + 3}) {  // after mode 3: the bridge select; the names' address
        Window f(state);
        const FunctionList before = f.session.model().functions;
        f.user.messages.clear();
        f.sim().faults().nackTransaction = nack;
        FunctionsCommand(f.session, f.folder.path()).showFunctionsWindow();
        EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::ReadError}})) << nack;
        EXPECT_EQ(f.session.model().functions, before) << nack;
        EXPECT_EQ(f.session.model().channels[2].keyCodes, (KeyCodes{2, 3, 0, 0})) << nack;
        EXPECT_FALSE(f.user.events.contains(QStringLiteral("notice 191"))) << nack;
        EXPECT_EQ(f.gateway().bridgeBlock, defaultBridgeBlock()) << nack;
    }
}

TEST(FunctionsWindow, AfterAFailedReadNothingIsWritten) {
    Window f;
    f.sim().faults().nackTransaction = 1;
    FunctionsWindowModel model = f.open();
    // Drops the reports of the failed read, so that only traffic caused by the write command is
    // examined.
    f.sim().clearLog();
    model.writeCommand();
    EXPECT_FALSE(f.wroteToTheGateway());
}

TEST(FunctionsCommandFlow, OkTakesTheTableAndTellsToTransfer) {
    GatewayState state = configuredGateway();
    learnChannel(state, 3, 0x32, 0x00);  // keys A/B: function 2 (two-key)
    putText(state, 0, QStringLiteral("1;;;;;\\2;;;;;\\3;Drei;;;;\\END"));
    Window f(state);
    f.user.functionsWindow = [](FunctionsWindowModel& window) {
        window.open();
        DaliFunction edited = window.table()[1];
        // Value and kind have to change together: mode 3 is a one-key function, which is kind 0.
        edited.valueByte = 0x03;
        edited.keyKind = 0;
        window.applyEdit(1, edited);
        EXPECT_EQ(window.writeFunctionTable(), I2cResult::Success);
        return window.closeCommand() == FunctionsWindowModel::CloseResult::Ok;
    };
    FunctionsCommand(f.session, f.folder.path()).showFunctionsWindow();
    EXPECT_TRUE(f.user.events.contains(QStringLiteral("notice 191")));
    EXPECT_EQ(f.session.model().channels[2].keyCodes[1], 0);
    EXPECT_EQ(f.session.model().channels[2].channelMark, 1);
    // The table was written to the gateway before the window closed, so the saved list has to
    // follow the current one.
    EXPECT_EQ(f.session.model().savedFunctions, f.session.model().functions);
    EXPECT_TRUE(f.user.rows.at(0).marked);
    EXPECT_EQ(f.gateway().bridgeBlock[1], 0x03);
}

// On the simulated gateway a write in the functions window is kept the moment it is
// acknowledged, while the window is still open: killed then, the program leaves the gateway with
// the new table, as a power cut leaves the hardware.
TEST(FunctionsCommandFlow, AWriteInTheOpenWindowIsKeptAtOnce) {
    Window f;
    const GatewayState before = f.gateway();
    const std::string logPath = (f.folder.path() + QStringLiteral("/gateway.txt.writes")).toStdString();
    GatewayWriteLog writes;
    ASSERT_EQ(writes.start(logPath, before), "");
    // The keeper receives the gateway state and appends it to the write log, which was started
    // from the state copied above.
    f.sim().setKeeper([&writes](const GatewayState& gateway) { return writes.keep(gateway); });
    SimulatorState keptWhileOpen;
    f.user.functionsWindow = [&](FunctionsWindowModel& window) {
        window.open();
        DaliFunction edited = window.table()[1];
        edited.name = QStringLiteral("Wohnen 30%");
        edited.valueByte = 0x4C;
        window.applyEdit(1, edited);
        EXPECT_TRUE(window.writeFunctionTable().ok());
        // Folding replays the log onto a starting state. It begins with the copy from before the
        // edit, so the new table can only come from the log.
        keptWhileOpen.gateway = before;
        EXPECT_EQ(GatewayWriteLog::fold(logPath, keptWhileOpen), "");
        return window.closeCommand() == FunctionsWindowModel::CloseResult::Ok;
    };
    FunctionsCommand(f.session, f.folder.path()).showFunctionsWindow();
    EXPECT_EQ(f.gateway().bridgeBlock[1], 0x4C);
    // The name of function 1 has 29 characters and a semicolon, so that of function 2 starts at
    // offset 30 and lies well within the first 64.
    EXPECT_NE(textAt(f.gateway(), 0x1C00, 64).indexOf(QStringLiteral("Wohnen 30%")), -1);
    EXPECT_TRUE(keptWhileOpen.gateway == f.gateway());
}

}  // namespace
