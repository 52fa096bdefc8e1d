#pragma once

#include "model/ChannelRecord.h"

// Differences between the working table and the saved one: per channel one for the transmitter
// name, one for the four key names together, one for the four key codes together.
int countUnsavedChanges(const ChannelTable& table, const ChannelTable& saved);
// Copies names and key codes (nothing else) into the saved table.
void saveSnapshot(const ChannelTable& table, ChannelTable& saved);
// Channel number -1, texts empty, key codes and marks 0; the packed keys stay.
void clearChannelRecord(ChannelTable& table, int index);
void resetChannelTable(ChannelTable& table);
void clearAllMarks(ChannelTable& table);
