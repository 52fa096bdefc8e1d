/*
 * Checks the rules that keep a channel's four key codes consistent with the functions they name. A
 * key code is twice the function's item, plus one on the second key of a two-key function; pair p
 * covers keys 2p and 2p + 1. showKeysOfChannel comes first: it repairs the record and builds the
 * view, which firstKeyChosen and secondKeyChosen then change together with the record.
 */
#include <gtest/gtest.h>

#include "config/KeyPanelRules.h"

namespace {

// Function 2 (item 1) and function 4 (item 3) are two-key, as in the default table.
FunctionList sampleFunctions() {
    FunctionList functions;
    const int kinds[8] = {0, 1, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 8; ++i) {
        functions[i].keyKind = kinds[i];
    }
    return functions;
}

TEST(TwoKeyRule, ATwoKeyFunctionOnKeyADisablesKeyBAndGivesItCodeThree) {
    ChannelRecord record;
    KeyPanelView view = showKeysOfChannel(record, sampleFunctions());
    firstKeyChosen(record, 0, 1, sampleFunctions(), view);
    // Item 1 gives key A the code 1 * 2 = 2, and key B gets 2 + 1 = 3. Halving either code gives
    // item 1 again, so both combos show the same function.
    EXPECT_EQ(record.keyCodes[0], 2);
    EXPECT_EQ(record.keyCodes[1], 3);
    EXPECT_FALSE(view.enabled[1]);
    EXPECT_EQ(view.comboItem[1], 1);

    // A one-key function afterwards enables B again, which follows A as a one-key function.
    firstKeyChosen(record, 0, 4, sampleFunctions(), view);
    EXPECT_TRUE(view.enabled[1]);
    EXPECT_EQ(view.comboItem[1], 4);
    EXPECT_EQ(record.keyCodes[0], 8);
    EXPECT_EQ(record.keyCodes[1], 8);
}

TEST(TwoKeyRule, AOneKeyFunctionOnAFirstKeyLeavesAOneKeySecondKeyAlone) {
    ChannelRecord record;
    // Code 10 is item 5, a one-key function, so it stays valid beside A's new choice. B is
    // overwritten only where it held the second half of a two-key function, as in the test before.
    record.keyCodes = {0, 10, 0, 0};
    KeyPanelView view = showKeysOfChannel(record, sampleFunctions());
    firstKeyChosen(record, 0, 2, sampleFunctions(), view);
    EXPECT_EQ(record.keyCodes[1], 10);
    EXPECT_EQ(view.comboItem[1], 5);
}

TEST(TwoKeyRule, ATwoKeyFunctionOnASecondKeyIsRefusedAndTheComboGoesBack) {
    ChannelRecord record;
    record.keyCodes = {0, 0, 4, 12};
    KeyPanelView view = showKeysOfChannel(record, sampleFunctions());
    // Pair 1 makes this key D. A refusal returns false, keeps code 12 and puts the combo back to
    // 12 >> 1 = 6, so view and record still agree.
    EXPECT_FALSE(secondKeyChosen(record, 1, 3, sampleFunctions(), view));
    EXPECT_EQ(record.keyCodes[3], 12);
    EXPECT_EQ(view.comboItem[3], 6);
    EXPECT_TRUE(secondKeyChosen(record, 1, 7, sampleFunctions(), view));
    EXPECT_EQ(record.keyCodes[3], 14);
}

TEST(TwoKeyRule, ShowingAChannelRepairsItsPairs) {
    struct Case {
        const char* what;
        KeyCodes stored;
        KeyCodes shown;
        std::array<bool, 4> enabled;
    };
    const Case cases[] = {
        {"B holds a two-key function while A holds a one-key one: B goes to the first one-key function",
         {4, 2, 0, 0},
         {4, 0, 0, 0},
         {true, true, true, true}},
        {"A holds a two-key function: B follows it", {6, 0, 2, 3}, {6, 7, 2, 3}, {true, false, true, false}},
        {"one-key functions stay", {8, 10, 12, 14}, {8, 10, 12, 14}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        ChannelRecord record;
        record.keyCodes = c.stored;
        const KeyPanelView view = showKeysOfChannel(record, sampleFunctions());
        EXPECT_EQ(record.keyCodes, c.shown) << c.what;
        EXPECT_EQ(view.enabled, c.enabled) << c.what;
        for (std::size_t k = 0; k < 4; ++k) {
            // The combos must come from the repaired codes. The shift drops the second-key bit, so
            // 6 and 7 both show item 3.
            EXPECT_EQ(view.comboItem[k], c.shown[k] >> 1) << c.what;
        }
    }
}

TEST(TwoKeyRule, TheFallbackIsFunctionOneWhenNoFunctionIsOneKey) {
    FunctionList functions = sampleFunctions();
    for (DaliFunction& f : functions) {
        // Kind -1 is neither one-key nor two-key, so the search for a first one-key function finds
        // nothing and B falls back to code 0.
        f.keyKind = f.keyKind == 0 ? -1 : f.keyKind;
    }
    ChannelRecord record;
    record.keyCodes = {8, 2, 0, 0};  // A: function 5, not assigned here; B: two-key function 2
    showKeysOfChannel(record, functions);
    EXPECT_EQ(record.keyCodes[1], 0);
}

TEST(KeyMarks, AreShownPerKey) {
    ChannelRecord record;
    record.keyMarks = {0, 1, 0, 1};
    EXPECT_EQ(showKeysOfChannel(record, sampleFunctions()).markShown,
              (std::array<bool, 4>{false, true, false, true}));
}

}  // namespace
