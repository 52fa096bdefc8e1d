#pragma once

#include <QByteArray>
#include <QString>

// Expected file bytes, written out independently of the program's own encoder.
inline QByteArray utf16LeBytes(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}
