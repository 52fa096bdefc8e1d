#pragma once

#include <QByteArray>
#include <QString>

// The text's UTF-16 code units as little-endian bytes, without a byte-order mark: the encoding
// of the log file and of function files.
QByteArray toUtf16Le(const QString& text);
