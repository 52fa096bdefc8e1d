#include "texts/LogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

LogFile::~LogFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

int LogFile::open(const QString& path) {
    path_ = path;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return 2;
    }
    // The lock lasts as long as the descriptor: a second running copy cannot take it.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return 2;
    }
    descriptor_ = descriptor;
    return 0;
}

void LogFile::writeEntry(const QString& title, const QString& text, const QString& cause) {
    if (descriptor_ < 0) {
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
    ::lseek(descriptor_, 0, SEEK_END);
    const ssize_t written = ::write(descriptor_, bytes.constData(), static_cast<size_t>(bytes.size()));
    (void)written;  // a failed write is not retried and has no message of its own
}

QString settingsFolderUnder(const QString& documentsFolder) {
    return documentsFolder + QStringLiteral("/TARVEN/TK570 Konfigurator");
}
