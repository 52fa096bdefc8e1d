/*
 * Keeps one configuration file per interface in the settings folder; save, load and remove find it
 * through pathFor, so the same serial number leads to the same file. With an empty folder, save
 * reports a failure, load gives nothing and remove does nothing.
 */
#include "gateway/UnsavedWorkFile.h"

#include <QDir>
#include <QFile>

#include "model/ConfigurationFile.h"

QString UnsavedWorkFile::pathFor(const QString& interfaceSerial) const {
    QString name;
    // Characters other than ASCII letters and digits are dropped, not replaced: AB-12/3 gives
    // unsaved-changes-AB123.json.
    for (QChar character : interfaceSerial) {
        if (character.isLetterOrNumber() && character.unicode() < 128) {
            name += character;
        }
    }
    return QDir(folder_).filePath(QStringLiteral("unsaved-changes-%1.json").arg(name));
}

FileWriteResult UnsavedWorkFile::save(const GatewayConfiguration& configuration) const {
    if (folder_.isEmpty()) {
        return {false, QStringLiteral("no settings folder"), QStringLiteral("no settings folder")};
    }
    QDir().mkpath(folder_);
    return AtomicFile::write(pathFor(configuration.serialNumber), ConfigurationFile::toJson(configuration));
}

std::optional<GatewayConfiguration> UnsavedWorkFile::load(const QString& interfaceSerial,
                                                          ConfigurationFileProblem* problem) const {
    if (folder_.isEmpty() || !QFile::exists(pathFor(interfaceSerial))) {
        return std::nullopt;
    }
    ConfigurationFileProblem found;
    std::optional<GatewayConfiguration> kept = ConfigurationFile::load(pathFor(interfaceSerial), found);
    // Written after a successful load too; when there is no file, the early return above leaves
    // the caller's variable untouched.
    if (problem) {
        *problem = found;
    }
    return kept;
}

void UnsavedWorkFile::remove(const QString& interfaceSerial) const {
    if (!folder_.isEmpty()) {
        QFile::remove(pathFor(interfaceSerial));
    }
}
