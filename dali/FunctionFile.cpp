/*
 * Turns the function table into the text of a function file and back. Writing gives one line per
 * entry. Reading decodes the bytes, splits them into lines and lays each non-empty line over the
 * next entry of a copy of the current table. A name that cannot be stored does not stop the
 * import, so a caller has to check storable before it uses the returned table.
 */
#include "dali/FunctionFile.h"

#include <QStringList>

#include "device/ByteText.h"
#include "device/DaliBridge.h"
#include "model/NameCheck.h"
#include "texts/Utf16Le.h"

namespace {

// An odd last byte is dropped, because the loop needs a full pair.
QString decodeUtf16Le(const QByteArray& bytes) {
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        if (unit == 0) {
            break;
        }
        text += QChar(unit);
    }
    return text;
}

}  // namespace

QByteArray formatFunctionFile(const DaliFunctionTable& table) {
    QByteArray bytes;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DaliFunction& f = table[i];
        // The entry's own name may be the translated not-assigned text; "-1" is recognised by the
        // import whatever the language. Codes 0x03 and 0x7E give "-1;03;7E".
        const QString name = f.keyKind == KeyKind::NotAssigned ? QStringLiteral("-1") : f.name;
        QString line = QString::asprintf(";%02X;%02X", f.valueByte, f.addressByte).prepend(name);
        if (i + 1 < table.size()) {
            line += u'\n';
        }
        bytes += toUtf16Le(line);
    }
    return bytes;
}

FunctionFileImport parseFunctionFile(const QByteArray& bytes, const DaliFunctionTable& current,
                                     const QString& notAssignedText) {
    FunctionFileImport result;
    result.table = current;
    QString text = decodeUtf16Le(bytes.left(FunctionFileBytesRead));
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);  // an encoding mark of other tools, not a character of the first name
    }
    // Text in UTF-16LE of Latin-1 letters has a zero in every second byte; a file in another
    // encoding has next to none.
    const QByteArray head = bytes.left(64);
    // Odd positions hold the high bytes. A full head of 64 bytes has 32 of them, and 8 zeros are
    // enough to count as UTF-16LE.
    qsizetype zeros = 0;
    for (qsizetype i = 1; i < head.size(); i += 2) {
        zeros += head[i] == '\0' ? 1 : 0;
    }
    result.utf16 = head.isEmpty() || zeros * 4 >= head.size() / 2;
    const QStringList lines = text.split(u'\n');
    std::size_t next = 0;
    for (qsizetype lineIndex = 0; lineIndex < lines.size() && next < result.table.size(); ++lineIndex) {
        QString line = lines[lineIndex];
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        // The entry is used up before the fields are looked at: a line of semicolons alone passes
        // over an entry, an empty line does not.
        DaliFunction& entry = result.table[next++];
        const QStringList fields = line.split(u';', Qt::SkipEmptyParts);
        if (fields.isEmpty()) {
            continue;
        }
        const QString name = fields[0];
        if (fields.size() > 1) {
            entry.valueByte = HexPairToByte(fields[1].toStdU16String());
        }
        if (fields.size() > 2) {
            entry.addressByte = HexPairToByte(fields[2].toStdU16String());
        }
        if (isUnassignedName(name)) {
            entry.name = notAssignedText;
            entry.keyKind = KeyKind::NotAssigned;
            continue;
        }
        // 32 characters are kept whole; 33 become 31.
        entry.name = name.size() > 32 ? name.left(31) : name;
        entry.keyKind = keyKindOf(entry.valueByte, entry.addressByte);
        if (!isStorableName(entry.name) && result.storable) {
            result.storable = false;
            result.badName = entry.name;
            // Counted over all lines, the skipped empty ones included, so that it matches the line
            // an editor shows.
            result.badLine = static_cast<int>(lineIndex) + 1;
            for (QChar character : entry.name) {
                if (!isStorableNameCharacter(character)) {
                    result.badCharacter = character;
                    break;
                }
            }
        }
    }
    return result;
}
