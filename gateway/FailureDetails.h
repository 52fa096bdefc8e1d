#pragma once

#include <QString>

#include "device/DeviceResult.h"
#include "texts/Texts.h"

// What failed where, in the words of the texts' language: which device at which address, which
// step, and what happened; the system's own words and, for a missing access right, how to
// grant it, on lines of their own. Empty for a success and for a failure that names no cause.
QString failureDetails(const DeviceResult& failure, const Texts& texts, const QString& systemText = {});

// The words of one step, one cause, one device, as failureDetails() uses them.
QString stepWords(DeviceStep step, int target, const Texts& texts);
QString causeWords(FailureCause cause, const Texts& texts);
QString deviceWords(std::uint8_t address, const Texts& texts);
