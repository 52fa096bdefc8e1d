#pragma once

#include <array>

#include "model/ChannelRecord.h"
#include "model/FunctionList.h"

// The two-key rule of the key panel, over key codes and the function list. Keys pair up as
// (A, B) and (C, D): the first key of a pair may hold any function; the second holds a one-key
// function of its own, or follows the first key when that holds a two-key function.
struct KeyPanelView {
    std::array<int, 4> comboItem{};                       // function shown in each key's combo
    std::array<bool, 4> enabled{true, true, true, true};  // name field and combo of each key
    std::array<bool, 4> markShown{};
};

// Shows a channel's keys; a second key holding a two-key function of its own is moved to the
// first one-key function, and a second key behind a two-key first key follows it.
KeyPanelView showKeysOfChannel(ChannelRecord& record, const FunctionList& functions);

// The user chose `item` for the first key of a pair (0: A/B, 1: C/D). `view` is what the panel
// shows and is updated.
void firstKeyChosen(ChannelRecord& record, int pair, int item, const FunctionList& functions,
                    KeyPanelView& view);

// The user chose `item` for the second key of a pair. Gives false (TextId::TwoKeyNotPossible) when the choice
// is a two-key function, which a second key cannot hold; the combo then goes back.
bool secondKeyChosen(ChannelRecord& record, int pair, int item, const FunctionList& functions,
                     KeyPanelView& view);
