#include "gateway/WriteJournal.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "device/DaliBridge.h"
#include "device/EepromMap.h"
#include "device/Transceiver.h"
#include "files/FileReader.h"

namespace {

// Version 3 added the erase of every channel, the first step of a factory reset; a file of
// version 2, written before, holds the other kinds only and is read as it was.
constexpr char Header[] = "TK570 unfinished transfer 3";
constexpr char HeaderWithoutErase[] = "TK570 unfinished transfer 2";
// A transfer holds at most 169 pieces, 32 key byte pairs and two bridge blocks; a factory reset
// the erase, the 256 pieces of the cleared memory, the bridge block and the default names' 7
// pieces; each with its bytes twice.
constexpr qint64 MaxFileSize = 128 * 1024;

const char* kindName(WriteStep::Kind kind) {
    switch (kind) {
        case WriteStep::Kind::EepromPiece:
            return "eeprom";
        case WriteStep::Kind::KeyBytes:
            return "keys";
        case WriteStep::Kind::BridgeBlock:
            return "bridge";
        case WriteStep::Kind::EraseChannels:
            return "erase";
    }
    return "";
}

std::optional<QByteArray> hexBytes(const QByteArray& text) {
    const QByteArray bytes = QByteArray::fromHex(text);
    if (bytes.toHex() != text.toLower()) {
        return std::nullopt;
    }
    return bytes;
}

// "kind target new-bytes before-bytes", the last "-" when the target's bytes were not known. An
// erase leaves no channel learned: its new bytes are the empty occupancy, its earlier bytes the
// occupancy it found.
std::optional<JournaledStep> parseStep(const QByteArray& line, bool erases) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 4) {
        return std::nullopt;
    }
    JournaledStep entry;
    WriteStep& step = entry.step;
    bool ok = false;
    step.target = fields[1].toInt(&ok, 16);
    const std::optional<QByteArray> bytes = hexBytes(fields[2]);
    if (!ok || !bytes) {
        return std::nullopt;
    }
    step.bytes = *bytes;
    if (fields[3] != "-") {
        entry.before = hexBytes(fields[3]);
        if (!entry.before || entry.before->size() != step.bytes.size()) {
            return std::nullopt;
        }
    }
    if (fields[0] == "eeprom" && step.target >= 0 && step.target < EepromMap::Size &&
        step.target % EepromMap::PieceSize == 0 && !step.bytes.isEmpty() &&
        step.bytes.size() <= EepromMap::PieceSize) {
        step.kind = WriteStep::Kind::EepromPiece;
    } else if (fields[0] == "keys" && step.target >= 0 && step.target < Transceiver::ChannelCount &&
               step.bytes.size() == 2) {
        step.kind = WriteStep::Kind::KeyBytes;
    } else if (fields[0] == "bridge" && step.target == 0 && step.bytes.size() == BridgeBlockSize) {
        step.kind = WriteStep::Kind::BridgeBlock;
    } else if (erases && fields[0] == "erase" && step.target == 0 && step.bytes == occupancyBytes(0)) {
        step.kind = WriteStep::Kind::EraseChannels;
    } else {
        return std::nullopt;
    }
    return entry;
}

}  // namespace

QString WriteJournal::pathFor(const QString& interfaceSerial) const {
    QString name;
    for (QChar character : interfaceSerial) {
        if (character.isLetterOrNumber() && character.unicode() < 128) {
            name += character;
        }
    }
    return QDir(folder_).filePath(QStringLiteral("unfinished-transfer-%1.txt").arg(name));
}

FileWriteResult WriteJournal::begin(const QString& interfaceSerial, const JournaledTransfer& transfer) const {
    if (!keeps()) {
        return {false, QStringLiteral("no settings folder"), QStringLiteral("no settings folder")};
    }
    QByteArray text = QByteArray(Header) + '\n';
    text += "occupied " + QByteArray::number(transfer.occupied, 16).rightJustified(8, '0') + '\n';
    for (const JournaledStep& entry : transfer.steps) {
        const WriteStep& step = entry.step;
        text += QByteArray(kindName(step.kind)) + ' ' + QByteArray::number(step.target, 16) + ' ' +
                step.bytes.toHex() + ' ' + (entry.before ? entry.before->toHex() : QByteArray("-")) + '\n';
    }
    QDir().mkpath(folder_);  // a settings folder removed meanwhile comes back
    return AtomicFile::write(pathFor(interfaceSerial), text);
}

void WriteJournal::finish(const QString& interfaceSerial) const {
    if (keeps()) {
        QFile::remove(pathFor(interfaceSerial));
    }
}

std::optional<JournaledTransfer> WriteJournal::unfinished(const QString& interfaceSerial,
                                                          QString* refused) const {
    if (!keeps()) {
        return std::nullopt;
    }
    const FileReadResult read = FileReader::read(pathFor(interfaceSerial), MaxFileSize);
    if (!read) {
        if (refused && !read.missing) {
            *refused = read.cause;
        }
        return std::nullopt;
    }
    const QList<QByteArray> lines = read.bytes.split('\n');
    const bool erases = !lines.isEmpty() && lines[0] == Header;
    if (lines.size() < 2 || (!erases && lines[0] != HeaderWithoutErase) ||
        !lines[1].startsWith("occupied ")) {
        return std::nullopt;
    }
    JournaledTransfer transfer;
    bool ok = false;
    const QByteArray occupied = lines[1].mid(9);
    transfer.occupied = occupied.toUInt(&ok, 16);
    if (!ok || occupied.size() != 8) {
        return std::nullopt;
    }
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            continue;
        }
        const std::optional<JournaledStep> step = parseStep(lines[i], erases);
        if (!step) {
            return std::nullopt;
        }
        transfer.steps.push_back(*step);
    }
    if (transfer.steps.empty()) {
        return std::nullopt;
    }
    return transfer;
}
