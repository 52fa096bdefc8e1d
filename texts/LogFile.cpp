#include "texts/LogFile.h"

#include <QByteArray>
#include <QFile>

#include "texts/Utf16Le.h"

namespace {

// A cause of several lines goes on its entry's line, its lines joined by a space.
QString oneLine(QString text) {
    return text.replace(QChar(u'\n'), QChar(u' '));
}

}  // namespace

LogFile::LogFile(TimeSource now) : now_(std::move(now)) {}

LogFile::~LogFile() = default;

int LogFile::open(const QString& path) {
    path_ = path;
    // Held for the whole run, so never stale by its age; only when its process is gone.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock()) {
        return 2;  // another running copy holds it, or the folder is missing
    }
    file_.setFileName(path);
    const QFile::Permissions readableByAll =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, readableByAll)) {
        return 2;
    }
    lock_ = std::move(lock);
    return 0;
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
    static_cast<void>(file_.write(bytes));
}

QString settingsFolderUnder(const QString& documentsFolder) {
    return documentsFolder + QStringLiteral("/TARVEN/TK570 Konfigurator");
}
