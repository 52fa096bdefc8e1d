/*
 * Works on key codes that hold the function number above bit 0, so codes 4 and 5 both belong to
 * function 2. Applying a table compares first, then overwrites the function list, then repairs the
 * key pairs: the marks need the old bytes, the repair the new kinds. Touched keys are only marked
 * in the channel records; nothing is sent to a device here.
 */
#include "dali/FunctionChanges.h"

namespace {

void mark(ChannelRecord& record, std::size_t key) {
    record.keyMarks[key] = 1;
    record.channelMark = 1;
}

// Function numbers outside 0 to 7 count as one-key in both lists, so they never look like a
// changed kind.
int kindOf(const FunctionList& list, int function) {
    return function >= 0 && function < 8 ? list[static_cast<std::size_t>(function)].keyKind : KeyKind::OneKey;
}

}  // namespace

// Both halves of a two-key pair count: codes 4 and 5 on one channel add 2 to function 2. Codes
// from 16 up name no function and are skipped.
std::array<int, 8> usageCounts(const ChannelTable& channels, const std::vector<ChannelRow>& rows) {
    std::array<int, 8> counts{};
    for (const ChannelRow& row : rows) {
        for (std::uint8_t code : channels[static_cast<std::size_t>(row.index)].keyCodes) {
            if ((code >> 1) < 8) {
                ++counts[code >> 1];
            }
        }
    }
    return counts;
}

// Names are not compared, so renaming a function marks no key and raises no notice.
std::array<bool, 8> changedFunctions(const FunctionList& functions, const DaliFunctionTable& edited) {
    std::array<bool, 8> changed{};
    for (std::size_t i = 0; i < 8; ++i) {
        changed[i] = functions[i].valueByte != edited[i].valueByte ||
                     functions[i].addressByte != edited[i].addressByte;
    }
    return changed;
}

bool applyFunctionTable(ChannelTable& channels, const std::vector<ChannelRow>& rows, FunctionList& functions,
                        const FunctionList& savedFunctions, const DaliFunctionTable& edited,
                        bool defaultsRestored, const QString& notAssignedText) {
    const std::array<bool, 8> changed = changedFunctions(functions, edited);
    bool notice = defaultsRestored;
    for (bool c : changed) {
        notice = notice || c;
    }
    for (const ChannelRow& row : rows) {
        ChannelRecord& record = channels[static_cast<std::size_t>(row.index)];
        for (std::size_t key = 0; key < 4; ++key) {
            const int function = record.keyCodes[key] >> 1;
            if (function < 8 && changed[static_cast<std::size_t>(function)]) {
                mark(record, key);
            }
        }
    }
    for (std::size_t i = 0; i < 8; ++i) {
        functions[i].valueByte = edited[i].valueByte;
        functions[i].addressByte = edited[i].addressByte;
        functions[i].keyKind = edited[i].keyKind;
        functions[i].name =
            functionDisplayName(static_cast<int>(i),
                                edited[i].keyKind == KeyKind::NotAssigned ? notAssignedText : edited[i].name);
    }
    const int fallback = fallbackFunction(functions);
    for (const ChannelRow& row : rows) {
        ChannelRecord& record = channels[static_cast<std::size_t>(row.index)];
        // Keys pair up as 0 with 1 and 2 with 3; the first key of a pair leads and keeps its code.
        for (std::size_t first : {0u, 2u}) {
            const std::size_t second = first + 1;
            const int f = record.keyCodes[first] >> 1;
            if (kindOf(functions, f) != kindOf(savedFunctions, f)) {
                mark(record, second);
                if (kindOf(functions, f) == KeyKind::TwoKey) {
                    // The second key takes the other half of the leading key's function: code 4 on
                    // the first gives 5 here.
                    record.keyCodes[second] = static_cast<std::uint8_t>(record.keyCodes[first] + 1);
                    continue;
                }
                record.keyCodes[second] = static_cast<std::uint8_t>(fallback * 2);
            }
            // Read again because the second key may just have received the fallback. A function
            // that became two-key cannot stay on a second key alone, so it is replaced too;
            // fallback 3 gives code 6.
            const int s = record.keyCodes[second] >> 1;
            if (kindOf(functions, s) != kindOf(savedFunctions, s) &&
                kindOf(functions, s) == KeyKind::TwoKey) {
                mark(record, second);
                record.keyCodes[second] = static_cast<std::uint8_t>(fallback * 2);
            }
        }
    }
    return notice;
}
