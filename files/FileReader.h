#pragma once

#include <QByteArray>
#include <QString>

#include "device/SystemFile.h"

// The outcome of reading a file: its bytes, or why not, once with the path ("cannot read
// /x/y.json: it is a FIFO, not a regular file") and once the cause alone, for messages that name
// the file themselves.
struct FileReadResult {
    bool ok = false;
    bool missing = false;  // nothing stands at the path
    QByteArray bytes;
    QString reason;
    QString cause;

    explicit operator bool() const { return ok; }
};

// Every file the programs read goes through here (the simulator's state file through SystemFile,
// the same reader): never waiting on a FIFO or a device, never reading past the limit the file's
// kind can need. A folder, a FIFO, a device, a socket or a link to one is refused, judged on the
// opened file, so one swapped in after an earlier look is refused all the same.
class FileReader {
public:
    using Oversize = SystemFile::Oversize;

    static FileReadResult read(const QString& path, qint64 limit, Oversize oversize = Oversize::Refuse);
};
