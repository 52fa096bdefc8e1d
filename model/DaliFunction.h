#pragma once

#include <QString>
#include <array>
#include <cstdint>

// One of the gateway's eight DALI functions: its name and its two code bytes. The address byte's
// bit 0 (the selector bit) tells a DALI function (1) from a fixed dimming value (0).
struct DaliFunction {
    QString name;
    std::uint8_t valueByte = 0;
    std::uint8_t addressByte = 0;
    int keyKind = 0;  // -1 not assigned, 0 one-key, 1 two-key

    friend bool operator==(const DaliFunction&, const DaliFunction&) = default;
};

// Exactly eight entries, function numbers 0..7 (shown as 1..8).
using DaliFunctionTable = std::array<DaliFunction, 8>;

namespace KeyKind {
constexpr int NotAssigned = -1;
constexpr int OneKey = 0;
constexpr int TwoKey = 1;
}  // namespace KeyKind

enum class Addressing { All, Single, Group };

struct DaliAddress {
    Addressing addressing = Addressing::All;
    int number = -1;  // short address 0..63 or group 0..15; -1 for All
    friend bool operator==(const DaliAddress&, const DaliAddress&) = default;
};

DaliAddress decodeAddressByte(std::uint8_t addressByte);
// selectorBit: 1 for a DALI function, 0 for a fixed dimming value.
std::uint8_t encodeAddressByte(Addressing addressing, int number, int selectorBit);

// The factory default table, with German names for language id 1031 and English ones otherwise.
void loadDefaultFunctions(DaliFunctionTable& table, int languageId);

// A name read from the function names block or a function file that marks the function as
// not assigned: empty, one blank, or "-1".
bool isUnassignedName(const QString& name);
