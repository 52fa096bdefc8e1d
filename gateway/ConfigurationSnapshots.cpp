/*
 * Keeps configurations as JSON files whose names alone carry what a listing needs: the reduced
 * serial number and the save time. Saving writes the new file first, then walks the newest-first
 * list and removes what exceeds the limit. Listing parses file names and opens none of the files.
 */
#include "gateway/ConfigurationSnapshots.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

#include "model/ConfigurationFile.h"

namespace {

// Names are written and parsed with this one format; its digit counts must match the pattern in
// list().
const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

// The serial number reduced to letters and digits, so that it can never name another path.
QString safeSerial(const QString& serial) {
    QString safe;
    for (QChar character : serial) {
        if (character.isLetterOrNumber() && character.unicode() < 128) {
            safe += character;
        }
    }
    // Serial numbers without a usable character, empty ones included, share one name and so one
    // limit.
    return safe.isEmpty() ? QStringLiteral("unknown") : safe;
}

}  // namespace

QString ConfigurationSnapshots::folder() const {
    return folder_.isEmpty() ? QString() : folder_ + QStringLiteral("/snapshots");
}

bool ConfigurationSnapshots::save(const GatewayConfiguration& configuration) const {
    if (folder_.isEmpty() || !QDir().mkpath(folder())) {
        return false;
    }
    const QString serial = safeSerial(configuration.serialNumber);
    const QString path =
        folder() + QStringLiteral("/%1_%2.json").arg(serial, configuration.saved.toString(TimeFormat));
    ConfigurationFileProblem problem;
    if (!ConfigurationFile::save(path, configuration, problem)) {
        return false;
    }
    int kept = 0;
    for (const Entry& entry : list()) {
        // Other serial numbers are not counted. The list is newest first, so numbers 1 to 20 stay
        // and the 21st goes.
        if (entry.serialNumber == serial && ++kept > KeptPerSerial) {
            QFile::remove(entry.path);
        }
    }
    return true;
}

std::vector<ConfigurationSnapshots::Entry> ConfigurationSnapshots::list() const {
    std::vector<Entry> entries;
    if (folder_.isEmpty()) {
        return entries;
    }
    static const QRegularExpression name(QStringLiteral("^([A-Za-z0-9]+)_(\\d{8}-\\d{6}-\\d{3})\\.json$"));
    const QDir dir(folder());
    for (const QString& file : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file);
        if (match.hasMatch()) {
            entries.push_back({dir.filePath(file), match.captured(1),
                               QDateTime::fromString(match.captured(2), TimeFormat)});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.saved > b.saved; });
    return entries;
}
