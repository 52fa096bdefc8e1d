#include "gateway/WriteJournal.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

constexpr char Header[] = "TK570 unfinished transfer 1";
// A transfer holds at most 169 pieces, 32 key byte pairs and two bridge blocks.
constexpr qint64 MaxFileSize = 64 * 1024;

const char* kindName(WriteStep::Kind kind) {
    switch (kind) {
        case WriteStep::Kind::EepromPiece:
            return "eeprom";
        case WriteStep::Kind::KeyBytes:
            return "keys";
        case WriteStep::Kind::BridgeBlock:
            return "bridge";
    }
    return "";
}

std::optional<WriteStep> parseStep(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 3) {
        return std::nullopt;
    }
    WriteStep step;
    bool ok = false;
    step.target = fields[1].toInt(&ok, 16);
    step.bytes = QByteArray::fromHex(fields[2]);
    if (!ok || step.bytes.toHex() != fields[2].toLower()) {
        return std::nullopt;
    }
    if (fields[0] == "eeprom" && step.target >= 0 && step.target < 0x2000 && step.target % 32 == 0 &&
        !step.bytes.isEmpty() && step.bytes.size() <= 32) {
        step.kind = WriteStep::Kind::EepromPiece;
    } else if (fields[0] == "keys" && step.target >= 0 && step.target < 32 && step.bytes.size() == 2) {
        step.kind = WriteStep::Kind::KeyBytes;
    } else if (fields[0] == "bridge" && step.target == 0 && step.bytes.size() == 32) {
        step.kind = WriteStep::Kind::BridgeBlock;
    } else {
        return std::nullopt;
    }
    return step;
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

bool WriteJournal::begin(const QString& interfaceSerial, const std::vector<WriteStep>& steps) const {
    if (folder_.isEmpty()) {
        return false;
    }
    QSaveFile file(pathFor(interfaceSerial));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray text = QByteArray(Header) + '\n';
    for (const WriteStep& step : steps) {
        text += QByteArray(kindName(step.kind)) + ' ' + QByteArray::number(step.target, 16) + ' ' +
                step.bytes.toHex() + '\n';
    }
    file.write(text);
    return file.commit();
}

void WriteJournal::finish(const QString& interfaceSerial) const {
    if (!folder_.isEmpty()) {
        QFile::remove(pathFor(interfaceSerial));
    }
}

std::optional<std::vector<WriteStep>> WriteJournal::unfinished(const QString& interfaceSerial) const {
    if (folder_.isEmpty()) {
        return std::nullopt;
    }
    QFile file(pathFor(interfaceSerial));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.front() != Header) {
        return std::nullopt;
    }
    std::vector<WriteStep> steps;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            continue;
        }
        const std::optional<WriteStep> step = parseStep(lines[i]);
        if (!step) {
            return std::nullopt;
        }
        steps.push_back(*step);
    }
    if (steps.empty()) {
        return std::nullopt;
    }
    return steps;
}
