#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bytes of the EEPROM travel as wide-character texts with one character per byte: a read gives
// characters 0..255, a write turns each character back into one byte.
using ByteText = std::u16string;

// Builds a byte from the first two characters of a hexadecimal text (upper or lower case).
// Any character other than 1..9 and A..F counts as 0, and so does a missing second digit ("5"
// gives 0x50).
std::uint8_t HexPairToByte(std::u16string_view text);

// The byte a character is stored as: its code as "%02X", given to HexPairToByte. Codes 0..255
// give themselves; a larger code gives its two leading hexadecimal digits (0x20AC gives 0x20).
std::uint8_t characterToByte(char16_t character);
