/*
 * Makes bytes from hexadecimal digits; characterToByte() prints the code as hexadecimal first and
 * lets HexPairToByte() read its two leading digits.
 */
#include "device/ByteText.h"

#include <cstdio>

namespace {

int hexDigitValue(char16_t c) {
    if (c >= u'a' && c <= u'z') {
        c = static_cast<char16_t>(c - u'a' + u'A');
    }
    if (c >= u'1' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    // The digit 0 ends here too, together with characters that are no hexadecimal digit, so
    // callers cannot tell them apart.
    return 0;
}

}  // namespace

std::uint8_t HexPairToByte(std::u16string_view text) {
    const int high = text.size() > 0 ? hexDigitValue(text[0]) : 0;
    const int low = text.size() > 1 ? hexDigitValue(text[1]) : 0;
    return static_cast<std::uint8_t>(high * 16 + low);
}

std::uint8_t characterToByte(char16_t character) {
    char digits[8];
    const int length = std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(character));
    const std::u16string text(digits, digits + length);
    return HexPairToByte(text);
}
