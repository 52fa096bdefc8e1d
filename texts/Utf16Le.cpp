/*
 * Writes each UTF-16 code unit as two bytes, low byte first: U+20AC becomes AC 20.
 */
#include "texts/Utf16Le.h"

QByteArray toUtf16Le(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}
