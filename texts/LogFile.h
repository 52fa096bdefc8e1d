#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

#include "device/SystemFile.h"

// The log of device errors and notable events: "log.txt" in the settings folder, held open and
// locked for the whole run, one UTF-16LE line an entry (no byte-order mark), appended at once.
// The lock is the lock file "log.txt.lock" beside it; one left by a crash is found stale and taken,
// also when the crash left it empty or it cannot be read (no running copy holds its system lock),
// and the log says so. A log or lock file that is no regular file (a FIFO, a device) is refused,
// never waited on.
class LogFile {
public:
    using TimeSource = std::function<QDateTime()>;

    explicit LogFile(TimeSource now = [] { return QDateTime::currentDateTime(); });
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens or creates the file and locks it against every other opener: 0 on success, 2 when
    // it cannot be opened or another running copy holds it; then openProblem() says why.
    int open(const QString& path);
    const QString& openProblem() const { return openProblem_; }
    // "dd.mm.yyyy hh:mm:ss", two tabs, the title, two tabs, the text, a line feed. A cause, when
    // given, follows the text after two more tabs, on the same line: what failed where.
    void writeEntry(const QString& title, const QString& text, const QString& cause = {});

    bool isOpen() const { return file_.isOpen(); }
    // The time entries are stamped with.
    QDateTime now() const { return now_(); }
    const QString& path() const { return path_; }

    static constexpr const char* OpenFailedText = "Fehler bei Erstellung der Log-Datei";
    static constexpr const char* OpenFailedCaption = "Log-Datei";

private:
    TimeSource now_;
    QString path_ = QStringLiteral("log.txt");
    // Takes the lock file's place when it names no process and no running copy holds it; the
    // note for the log, or empty when it is not taken.
    QString replaceEndedCopysLock(const QString& lockPath);
    QString replaceUnjudgedLock(const QString& lockPath);

    std::unique_ptr<QLockFile> lock_;
    SystemFile file_;
    QString openProblem_;
};

// The settings folder: the user's documents folder followed by "TARVEN/TK570 Konfigurator".
QString settingsFolderUnder(const QString& documentsFolder);
