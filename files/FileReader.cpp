/*
 * Turns the system-level read into Qt types: the path goes in as UTF-16, the bytes or the cause
 * come back in one result, and the message that names the path is built only for a failure.
 */
#include "files/FileReader.h"

#include <QDir>
#include <filesystem>

FileReadResult FileReader::read(const QString& path, qint64 limit, Oversize oversize) {
    const SystemFile::Contents contents = SystemFile::readRegular(
        std::filesystem::path(path.toStdU16String()), static_cast<std::size_t>(limit), oversize);
    FileReadResult result;
    result.ok = contents.ok();
    result.missing = contents.missing();
    if (result.ok) {
        result.bytes = QByteArray(contents.bytes.data(), static_cast<qsizetype>(contents.bytes.size()));
        return result;
    }
    result.cause = QString::fromStdString(contents.cause());
    result.reason = QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(path), result.cause);
    return result;
}
