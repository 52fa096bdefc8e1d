#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "model/DaliFunction.h"

// Function files (".dli"): eight lines "name;VV;AA" (value and address byte as two upper-case
// hexadecimal digits), joined by line feeds, in UTF-16LE without a byte-order mark. A function
// that is not assigned is written with the name "-1".
QByteArray formatFunctionFile(const DaliFunctionTable& table);

struct FunctionFileImport {
    DaliFunctionTable table;
    bool storable = true;  // false: a name holds characters a names block cannot keep
    QString badName;       // the first such name,
    int badLine = 0;       // its line in the file, from 1,
    QChar badCharacter;    // and its first such character
    bool utf16 = true;     // false: the bytes do not look like UTF-16LE text of Latin-1 letters
};

// The import reads at most this much of a file; a longer one is cut there.
constexpr qsizetype FunctionFileBytesRead = 2046;

// Applies a file's bytes to a copy of the table as the import does: the first 2046 bytes, up to
// the first zero character; empty lines and empty fields skipped; a name over 32 characters cut
// to 31; not-assigned names ("", " ", "-1") shown with the given text and key kind -1; the key
// kind of the others derived from their codes. A leading byte-order mark is not part of the
// text. An entry without a line, or a line without a field, keeps what the table held. A line
// may end in a carriage return.
FunctionFileImport parseFunctionFile(const QByteArray& bytes, const DaliFunctionTable& current,
                                     const QString& notAssignedText);
