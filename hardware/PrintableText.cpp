/*
 * Maps one character to terminal text by range: a doubled backslash, a hex escape, plain ASCII or
 * two bytes of UTF-8.
 */
#include "hardware/PrintableText.h"

#include <cstdio>

std::string printableCharacter(char16_t character) {
    if (character == u'\\') {
        return "\\\\";
    }
    if (character < 0x20 || (character >= 0x7F && character < 0xA0) || character > 0xFF) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(character & 0xFF));
        return escaped;
    }
    if (character < 0x80) {
        return std::string(1, static_cast<char>(character));
    }
    // For 0xE9 the upper two bits give 0xC3 and the lower six give 0xA9.
    return {static_cast<char>(0xC0 | (character >> 6)), static_cast<char>(0x80 | (character & 0x3F))};
}
