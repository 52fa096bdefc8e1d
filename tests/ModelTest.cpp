/*
 * Pins the rules by which channel and DALI function tables are compared, turned into the text
 * blocks the gateway stores, and parsed back. Each test builds its own data, so nothing passes
 * between tests and their order does not matter. Expected lengths, bytes and texts are written out
 * as literals, so a changed separator, end mark or bit position shows up here. The name check
 * belongs with them, since it keeps out of names the characters the block format cannot carry.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"
#include "model/DaliFunction.h"
#include "model/FunctionNamesBlock.h"
#include "model/NameCheck.h"

namespace {

ChannelTable clearedTable() {
    ChannelTable table;
    resetChannelTable(table);
    return table;
}

// A channel adds at most three to the count: one for its transmitter name, one for its key names
// together, one for its key codes together. Two changed key names give 1; all three kinds changed
// in channels 0 and 31 give 2 × 3 = 6.
TEST(UnsavedChanges, CountsNameKeyNamesAndKeyCodesOncePerChannel) {
    struct Case {
        const char* what;
        void (*change)(ChannelTable&);
        int count;
    };
    const Case cases[] = {
        {"nothing", [](ChannelTable&) {}, 0},
        {"key names A and C", [](ChannelTable& t) { t[3].keyNames[0] = "a", t[3].keyNames[2] = "c"; }, 1},
        {"and the transmitter name",
         [](ChannelTable& t) { t[3].keyNames[0] = "a", t[3].transmitterName = "n"; }, 2},
        {"two key codes",
         [](ChannelTable& t) {
             t[3].keyCodes = {2, 3, 4, 0};
         },
         1},
        {"all three in two channels",
         [](ChannelTable& t) {
             for (int i : {0, 31}) {
                 t[i].transmitterName = "n", t[i].keyNames[3] = "d", t[i].keyCodes[1] = 1;
             }
         },
         6},
        {"only number, packed bytes and marks",
         [](ChannelTable& t) {
             t[5].channelNumber = 6, t[5].packed = {1, 2}, t[5].keyMarks[0] = 1, t[5].channelMark = 1;
         },
         0},
        {"case of a name", [](ChannelTable& t) { t[0].transmitterName = "FLUR"; }, 1},
    };
    ChannelTable saved = clearedTable();
    // Gives the last case a name that differs from its own only in case, which must still count.
    saved[0].transmitterName = "Flur";
    for (const Case& c : cases) {
        ChannelTable table = saved;
        c.change(table);
        EXPECT_EQ(countUnsavedChanges(table, saved), c.count) << c.what;
        saveSnapshot(table, saved);
        EXPECT_EQ(countUnsavedChanges(table, saved), 0) << c.what;
        // saveSnapshot has just overwritten the baseline with the changed table, so it is rebuilt;
        // otherwise the next case would be counted against this one's changes.
        saved = clearedTable();
        saved[0].transmitterName = "Flur";
    }
}

TEST(ChannelRecords, ClearingKeepsOnlyThePackedKeys) {
    ChannelTable table;
    // The packed bytes hold the same codes, two to a byte with the first in the low half: 3 and 5
    // give 0x53, 0 and 15 give 0xF0. Clearing empties the codes but must leave these bytes.
    table[2] = {3, "Flur", {"a", "b", "c", "d"}, {0x53, 0xF0}, {3, 5, 0, 15}, {1, 0, 0, 1}, 1};
    clearChannelRecord(table, 2);
    EXPECT_EQ(table[2].channelNumber, -1);
    EXPECT_TRUE(table[2].transmitterName.isEmpty());
    EXPECT_EQ(table[2].keyNames, (std::array<QString, 4>{}));
    EXPECT_EQ(table[2].keyCodes, KeyCodes{});
    EXPECT_EQ(table[2].keyMarks, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(table[2].channelMark, 0);
    EXPECT_EQ(table[2].packed, (PackedKeys{0x53, 0xF0}));
}

TEST(ChannelNamesBlock, LengthsOfTheWorkedExamples) {
    ChannelTable cleared = clearedTable();
    // A cleared channel takes 8 characters: "-1", five semicolons and a backslash. So 32 × 8 =
    // 256, and the end mark adds 4.
    EXPECT_EQ(buildChannelNamesText(cleared), QStringLiteral("-1;;;;;\\").repeated(32) + "\\END");
    EXPECT_EQ(buildChannelNamesText(cleared).size(), 260);

    ChannelTable read = cleared;
    for (ChannelRecord& r : read) {
        r.channelNumber = 0;
    }
    // "0" is one character shorter than "-1", so 32 fewer than before.
    EXPECT_EQ(buildChannelNamesText(read).size(), 228);

    ChannelTable full = cleared;
    const QString name = QStringLiteral("ä").repeated(32);
    for (int i = 0; i < 32; ++i) {
        full[static_cast<std::size_t>(i)] = {i + 1, name, {name, name, name, name}, {}, {}, {}, 0};
    }
    // Numbers take 9 + 23 × 2 = 55 characters, names 32 × 5 × 32 = 5120, separators 32 × 6 = 192
    // and the end mark 4.
    EXPECT_EQ(buildChannelNamesText(full).size(), 5371);
}

TEST(ChannelNamesBlock, ParsingSplitsLinesAndFields) {
    // The doubled backslash makes an empty line, which is not counted; the short second line is
    // filled up with empty fields, and what follows END is ignored.
    const ChannelNamesLines lines =
        parseChannelNamesText(QStringLiteral("1;Flur;Licht;Aus;;\\\\2;x\\3;a;b;c;d;e;f\\END\\9;late;;;;\\"));
    ASSERT_TRUE(lines.hasEnd);
    EXPECT_EQ(lines.lineCount, 3);
    EXPECT_EQ(lines.fields[0], (std::array<QString, 6>{"1", "Flur", "Licht", "Aus", "", ""}));
    EXPECT_EQ(lines.fields[1], (std::array<QString, 6>{"2", "x", "", "", "", ""}));
    EXPECT_EQ(lines.fields[2][5], QStringLiteral("e")) << "fields after the sixth are dropped";
    EXPECT_FALSE(parseChannelNamesText(QStringLiteral("1;a;;;;\\")).hasEnd);

    // Lines beyond the 32 channels are dropped, so a longer block cannot run past the fields
    // array.
    const ChannelNamesLines many = parseChannelNamesText(QStringLiteral("0;;;;;\\").repeated(40) + "\\END");
    EXPECT_EQ(many.lineCount, 32);
}

TEST(FunctionNamesBlock, NotAssignedIsWrittenAsMinusOneAndReadBackAsNotAssigned) {
    DaliFunctionTable table;
    loadDefaultFunctions(table, 1031);
    table[2].keyKind = KeyKind::NotAssigned;
    const QString block = buildFunctionNamesText(table);
    // The third field is that of table[2]: its key kind alone decides that -1 is written in place
    // of the name it still has.
    EXPECT_EQ(block.section(u';', 2, 2), QStringLiteral("-1"));
    EXPECT_TRUE(block.endsWith(QStringLiteral(";END")));
    // The two appended characters stand for whatever follows the block in memory; reading stops at
    // the end mark.
    const auto names = splitFunctionNames(functionNamesBeforeEnd(block + QStringLiteral("\xFF\xFF")));
    EXPECT_TRUE(isUnassignedName(names[2]));
    EXPECT_EQ(names[7], QStringLiteral("SZENEN 0-15 Alle"));
    // A cut-off end mark counts as none, and the result is empty rather than the partial text.
    EXPECT_EQ(functionNamesBeforeEnd(QStringLiteral("abc;EN")), QString());
}

TEST(AddressByte, DecodesAndEncodesEveryAddressing) {
    // The low bit does not affect decoding, the number sits in the bits above it, and 0x80 marks a
    // group: 0x8B is group 5, 0x19 is single address 12. 0xFE and 0xFF mean all and carry no
    // number, hence -1.
    const std::pair<std::uint8_t, DaliAddress> decoded[] = {
        {0xFE, {Addressing::All, -1}},   {0xFF, {Addressing::All, -1}},    {0x80, {Addressing::Group, 0}},
        {0x9F, {Addressing::Group, 15}}, {0x7E, {Addressing::Single, 63}}, {0x01, {Addressing::Single, 0}},
        {0x8B, {Addressing::Group, 5}},  {0x19, {Addressing::Single, 12}},
    };
    for (const auto& [byte, address] : decoded) {
        EXPECT_EQ(decodeAddressByte(byte), address) << int(byte);
    }
    // The last argument becomes the low bit: single address 12 gives 12 × 2 = 0x18, or 0x19 with
    // the bit set.
    EXPECT_EQ(encodeAddressByte(Addressing::All, -1, 0), 0xFE);
    EXPECT_EQ(encodeAddressByte(Addressing::All, -1, 1), 0xFF);
    EXPECT_EQ(encodeAddressByte(Addressing::Single, 12, 0), 0x18);
    EXPECT_EQ(encodeAddressByte(Addressing::Single, 12, 1), 0x19);
    EXPECT_EQ(encodeAddressByte(Addressing::Group, 5, 0), 0x8A);
    EXPECT_EQ(encodeAddressByte(Addressing::Group, 15, 1), 0x9F);
}

TEST(DefaultFunctions, OnlyLanguage1031IsGerman) {
    DaliFunctionTable table;
    loadDefaultFunctions(table, 1031);
    EXPECT_EQ(table[0].name, QStringLiteral("EIN/AUS 1-Tast-Bedienung Alle"));
    // The same table is loaded again each time, so a load must replace the German names left by
    // the one before.
    for (int id : {2057, 0, 3079}) {
        loadDefaultFunctions(table, id);
        EXPECT_EQ(table[0].name, QStringLiteral("ON/OFF 1-Button-Operation all")) << id;
    }
    const std::vector<int> kinds{0, 1, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(table[i].keyKind, kinds[i]);
    }
}

// Semicolon and backslash would split a name into further fields or lines when the block is
// parsed. The storable range ends at ÿ (0xFF); 0x100 is the first character refused for its size.
TEST(NameCheck, RefusesSeparatorsAndCharactersOutsideOneByte) {
    const std::pair<QString, NameProblem> cases[] = {
        {"Küche Flur 1", NameProblem::None},      {"", NameProblem::None},
        {"a;b", NameProblem::Separator},          {"a\\b", NameProblem::Separator},
        {"10 €", NameProblem::NotStorable},       {QString(QChar(0x100)), NameProblem::NotStorable},
        {QStringLiteral("ÿ"), NameProblem::None},
    };
    for (const auto& [name, problem] : cases) {
        EXPECT_EQ(checkName(name), problem) << name.toStdString();
    }
}

}  // namespace
