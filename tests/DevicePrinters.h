#pragma once

#include <ostream>

#include "device/DeviceResult.h"

// Results in words when an assertion fails, instead of their bytes.
inline void PrintTo(I2cResult result, std::ostream* out) {
    *out << wordsFor(result) << " (" << codeOf(result) << ")";
}

inline void PrintTo(const DeviceResult& result, std::ostream* out) {
    *out << describe(result) << " (" << codeOf(result.code) << ")";
}
