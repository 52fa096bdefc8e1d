#include "texts/LogFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <filesystem>

#include "texts/Utf16Le.h"

namespace {

// A cause of several lines goes on its entry's line, its lines joined by a space.
QString oneLine(QString text) {
    return text.replace(QChar(u'\n'), QChar(u' '));
}

std::filesystem::path systemPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

}  // namespace

LogFile::LogFile(TimeSource now) : now_(std::move(now)) {}

LogFile::~LogFile() = default;

int LogFile::open(const QString& path) {
    path_ = path;
    openProblem_.clear();
    const QString lockPath = path + QStringLiteral(".lock");
    auto refuse = [&](const QString& which, const QString& cause) {
        openProblem_ = QStringLiteral("cannot open %1: %2").arg(QDir::toNativeSeparators(which), cause);
        return 2;
    };
    // QLockFile reads a lock it cannot take: a FIFO there would stop it for good.
    if (const SystemFile standing = SystemFile::openWithoutWaiting(systemPath(lockPath));
        standing.isOpen() && !standing.isRegularFile()) {
        return refuse(lockPath, QString::fromStdString(SystemFile::notRegularCause(standing.kind())));
    }
    // Held for the whole run, so never stale by its age; only when its process is gone.
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    QString note;
    if (!lock->tryLock()) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock->error() != QLockFile::LockFailedError) {
            return refuse(lockPath, QStringLiteral("the lock cannot be created"));
        }
        if (!lock->getLockInfo(&pid, &host, &application)) {
            note = replaceUnjudgedLock(lockPath);
        } else if (pid == QCoreApplication::applicationPid() && host == QSysInfo::machineHostName()) {
            // It names this very process, which has not taken it: a copy that ended without
            // removing it, whose process number this run was given again (wine does so at once).
            note = replaceEndedCopysLock(lockPath);
        } else {
            return refuse(lockPath, QStringLiteral("another running copy holds it"));
        }
        if (note.isEmpty() || !lock->tryLock()) {
            return refuse(lockPath, QStringLiteral("another running copy holds it"));
        }
    }
    // Read and write: a FIFO opens at once then, and is refused as what it is.
    SystemFile file = SystemFile::openForAppending(systemPath(path));
    if (!file.isOpen()) {
        return refuse(path, QString::fromStdString(SystemFile::errorText(file.error())));
    }
    if (!file.isRegularFile()) {
        return refuse(path, QString::fromStdString(SystemFile::notRegularCause(file.kind())));
    }
    file_ = std::move(file);
    lock_ = std::move(lock);
    if (!note.isEmpty()) {
        writeEntry(QStringLiteral("Info"), note);
    }
    return 0;
}

QString LogFile::replaceEndedCopysLock(const QString& lockPath) {
    // A running copy holds the system's lock on its lock file: the number alone is not enough.
    SystemFile held = SystemFile::openWithoutWaiting(systemPath(lockPath));
    if (!held.isOpen() || !held.isRegularFile() || held.tryLock() != SystemFile::Lock::Taken) {
        return {};
    }
    held = SystemFile();
    SystemFile::removeFile(systemPath(lockPath));
    return QStringLiteral(
        "Sperrdatei der Log-Datei eines beendeten Programms war verwaist und wurde ersetzt");
}

QString LogFile::replaceUnjudgedLock(const QString& lockPath) {
    SystemFile held = SystemFile::openWithoutWaiting(systemPath(lockPath));
    if (held.isOpen()) {
        // A running copy holds the system's lock on its lock file from the moment it made it,
        // also while it has not yet written its process id into it.
        if (!held.isRegularFile() || held.tryLock() != SystemFile::Lock::Taken) {
            return {};
        }
        SystemFile::removeFile(systemPath(lockPath));
        return QStringLiteral("Sperrdatei der Log-Datei ohne Prozessnummer war verwaist und wurde ersetzt");
    }
    // One this program cannot read is none a running copy of it made.
    SystemFile::removeFile(systemPath(lockPath));
    return QStringLiteral("Nicht lesbare Sperrdatei der Log-Datei wurde ersetzt");
}

void LogFile::writeEntry(const QString& title, const QString& text, const QString& cause) {
    if (!file_.isOpen()) {
        return;
    }
    const QDateTime local = now_().toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const QString line = QString::asprintf("%02d.%02d.%04d %02d:%02d:%02d", date.day(), date.month(),
                                           date.year(), time.hour(), time.minute(), time.second()) +
                         QStringLiteral("\t\t") + title + QStringLiteral("\t\t") + text +
                         (cause.isEmpty() ? QString() : QStringLiteral("\t\t") + oneLine(cause)) +
                         QChar(u'\n');
    const QByteArray bytes = toUtf16Le(line);
    // A failed write is not retried and has no message of its own.
    static_cast<void>(
        file_.writeAll(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

QString settingsFolderUnder(const QString& documentsFolder) {
    return documentsFolder + QStringLiteral("/TARVEN/TK570 Konfigurator");
}
