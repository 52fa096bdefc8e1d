#include "files/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>

#include "device/SystemFile.h"

namespace {

// As many links as the system follows in one path.
constexpr int MaxLinks = 40;

FileWriteResult failure(const QString& path, QString cause) {
    if (cause.isEmpty()) {
        cause = QStringLiteral("unknown error");
    }
    return {false, QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), cause), cause};
}

}  // namespace

FileWriteResult AtomicFile::write(const QString& path, const QByteArray& contents) {
    // The file the path stands for, its links followed to their end as QSaveFile follows them.
    QFileInfo target(path);
    for (int links = 0; target.isSymLink(); ++links) {
        if (links == MaxLinks) {
            return failure(path, QStringLiteral("too many levels of symbolic links"));
        }
        target.setFile(target.symLinkTarget());
    }
    // Renaming over a device, a FIFO or a folder would replace it with a plain file.
    if (target.exists() && !target.isFile()) {
        return failure(path, QStringLiteral("not a regular file"));
    }

    // Unbuffered: a write that stops short says so at once, and the next one gives the system's
    // reason (a failed flush of Qt's buffer gives none). Qt 6.4's commit() reports success after
    // a failed buffered write, so every step is checked here all the same.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return failure(path, file.errorString());
    }
    bool written = true;
    for (qint64 done = 0; written && done < contents.size();) {
        const qint64 count = file.write(contents.constData() + done, contents.size() - done);
        written = count > 0;
        done += count;
    }
    written = written && file.flush();
    QString cause = file.errorString();
    // commit() syncs too, but without telling whether it worked.
    if (written && SystemFile::QtHandlesAreDescriptors) {
        if (const int error = SystemFile::syncDescriptor(file.handle()); error != 0) {
            written = false;
            cause = QString::fromStdString(SystemFile::errorText(error));
        }
    }
    if (!written) {
        file.cancelWriting();
        static_cast<void>(file.commit());  // removes the temporary file
        return failure(path, cause);
    }
    if (!file.commit()) {
        return failure(path, file.errorString());
    }
    // Makes the rename itself durable; the new file is whole already, so a failure here is ignored.
    SystemFile::syncFolder(std::filesystem::path(target.absolutePath().toStdU16String()));
    return {true, {}, {}};
}
