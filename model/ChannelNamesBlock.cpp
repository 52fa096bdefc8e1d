/*
 * Builds the channel names text, checks it and takes it apart again. All three functions rest on
 * one layout, so a change to a separator or the end mark must be made in each. The check is
 * strict, while the parser takes what it finds.
 */
#include "model/ChannelNamesBlock.h"

#include <QStringList>
#include <algorithm>

QString buildChannelNamesText(const ChannelTable& table) {
    QString text;
    for (const ChannelRecord& record : table) {
        text += QString::number(record.channelNumber) + u';' + record.transmitterName + u';' +
                record.keyNames[0] + u';' + record.keyNames[1] + u';' + record.keyNames[2] + u';' +
                record.keyNames[3] + u'\\';
    }
    // The last line already ends in "\", so the text closes with two; the parser cuts at the
    // second and skips the empty piece.
    return text + QStringLiteral("\\END");
}

bool isWellFormedChannelNames(const QString& block) {
    const qsizetype end = block.indexOf(QStringLiteral("\\END"));
    if (end < 0) {
        return false;
    }
    const QStringList lines = block.left(end).split(u'\\', Qt::SkipEmptyParts);
    // Five ";" make six fields. A block with no lines passes too.
    return lines.size() <= 32 &&
           std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.count(u';') == 5; });
}

ChannelNamesLines parseChannelNamesText(const QString& block) {
    ChannelNamesLines result;
    const qsizetype end = block.indexOf(QStringLiteral("\\END"));
    if (end < 0) {
        return result;
    }
    result.hasEnd = true;
    const QStringList lines = block.left(end).split(u'\\', Qt::SkipEmptyParts);
    result.lineCount = static_cast<int>(std::min<qsizetype>(lines.size(), 32));
    for (int k = 0; k < result.lineCount; ++k) {
        const QStringList fields = lines[k].split(u';');
        for (qsizetype f = 0; f < fields.size() && f < 6; ++f) {
            result.fields[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)] = fields[f];
        }
    }
    return result;
}
