/*
 * Keeps the combos of the key panel and the key codes of a channel record in step. A code is the
 * function's index times two, plus 1 for the second key of a two-key function, so function 5 gives
 * 10 and 11, and shifting right by one gives 5 back.
 */
#include "config/KeyPanelRules.h"

namespace {

// An index outside the list counts as not two-key, so a code naming no listed function is never
// used to index it.
bool isTwoKey(const FunctionList& functions, int item) {
    return item >= 0 && item < static_cast<int>(functions.size()) &&
           functions[static_cast<std::size_t>(item)].keyKind == KeyKind::TwoKey;
}

std::uint8_t codeOf(int item, int second) {
    return static_cast<std::uint8_t>(item * 2 + second);
}

}  // namespace

// Showing can also change the record: if A holds two-key function 3 (code 6), B is locked to 3 and
// its code becomes 7.
KeyPanelView showKeysOfChannel(ChannelRecord& record, const FunctionList& functions) {
    KeyPanelView view;
    for (std::size_t k = 0; k < 4; ++k) {
        view.comboItem[k] = record.keyCodes[k] >> 1;
        view.markShown[k] = record.keyMarks[k] == 1;
    }
    const int fallback = fallbackFunction(functions);
    for (std::size_t first : {0u, 2u}) {
        const std::size_t second = first + 1;
        if (isTwoKey(functions, view.comboItem[first])) {
            view.enabled[second] = false;
            view.comboItem[second] = view.comboItem[first];
            record.keyCodes[second] = codeOf(view.comboItem[first], 1);
        } else if (isTwoKey(functions, view.comboItem[second])) {
            view.comboItem[second] = fallback;
            record.keyCodes[second] = codeOf(fallback, 0);
        }
    }
    return view;
}

void firstKeyChosen(ChannelRecord& record, int pair, int item, const FunctionList& functions,
                    KeyPanelView& view) {
    const auto first = static_cast<std::size_t>(pair * 2);
    const std::size_t second = first + 1;
    view.comboItem[first] = item;
    record.keyCodes[first] = codeOf(item, 0);
    if (isTwoKey(functions, item)) {
        view.enabled[second] = false;
        view.comboItem[second] = item;
        record.keyCodes[second] = codeOf(item, 1);
        return;
    }
    view.enabled[second] = true;
    // The second combo still shows the two-key function it followed, so it takes the new choice; a
    // one-key function of its own stays.
    if (isTwoKey(functions, view.comboItem[second])) {
        view.comboItem[second] = item;
        record.keyCodes[second] = record.keyCodes[first];
    }
}

bool secondKeyChosen(ChannelRecord& record, int pair, int item, const FunctionList& functions,
                     KeyPanelView& view) {
    const auto second = static_cast<std::size_t>(pair * 2 + 1);
    if (isTwoKey(functions, item)) {
        // The record still holds the previous code, so the combo is restored from it.
        view.comboItem[second] = record.keyCodes[second] >> 1;
        return false;
    }
    view.comboItem[second] = item;
    record.keyCodes[second] = codeOf(item, 0);
    return true;
}
