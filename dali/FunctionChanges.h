#pragma once

#include <QString>
#include <array>
#include <vector>

#include "gateway/UserPort.h"
#include "model/ChannelRecord.h"
#include "model/FunctionList.h"

// Carrying an edited function table over to the keys of the listed channels.

// Per function, how many keys of the listed channels use it.
std::array<int, 8> usageCounts(const ChannelTable& channels, const std::vector<ChannelRow>& rows);

// Functions whose code bytes differ between the function list and the edited table.
std::array<bool, 8> changedFunctions(const FunctionList& functions, const DaliFunctionTable& edited);

// Marks the keys that use a changed function, takes the edited table into the function list
// (display names "%d: name", or the not-assigned text), and repairs key pairs whose function
// became or stopped being two-key, against the saved function list. Gives whether the user
// must be told (a function changed, or the defaults were restored).
bool applyFunctionTable(ChannelTable& channels, const std::vector<ChannelRow>& rows, FunctionList& functions,
                        const FunctionList& savedFunctions, const DaliFunctionTable& edited,
                        bool defaultsRestored, const QString& notAssignedText);
