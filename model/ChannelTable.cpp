/*
 * Compares, copies and clears channel tables. Comparison and snapshot cover the same three fields,
 * so right after saveSnapshot the count is 0; a field added to one belongs in the other.
 */
#include "model/ChannelTable.h"

// A channel adds 0 to 3: a new transmitter name and two altered key names give 2.
int countUnsavedChanges(const ChannelTable& table, const ChannelTable& saved) {
    int count = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ChannelRecord& now = table[i];
        const ChannelRecord& then = saved[i];
        count += now.transmitterName != then.transmitterName ? 1 : 0;
        count += now.keyNames != then.keyNames ? 1 : 0;
        count += now.keyCodes != then.keyCodes ? 1 : 0;
    }
    return count;
}

void saveSnapshot(const ChannelTable& table, ChannelTable& saved) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        saved[i].transmitterName = table[i].transmitterName;
        saved[i].keyNames = table[i].keyNames;
        saved[i].keyCodes = table[i].keyCodes;
    }
}

void clearChannelRecord(ChannelTable& table, int index) {
    // at() throws for an index outside 0..31.
    ChannelRecord& record = table.at(static_cast<std::size_t>(index));
    // Set aside because the fresh record assigned next would wipe them.
    const PackedKeys packed = record.packed;
    record = ChannelRecord{};
    record.packed = packed;
}

void resetChannelTable(ChannelTable& table) {
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        clearChannelRecord(table, i);
    }
}

void clearAllMarks(ChannelTable& table) {
    for (ChannelRecord& record : table) {
        record.keyMarks = {};
        record.channelMark = 0;
    }
}
