#pragma once

#include <QByteArray>
#include <QString>

// The outcome of a file write: on failure, why, once with the path ("cannot write /x/y.json: File
// too large") and once the cause alone, for messages that name the file themselves.
struct FileWriteResult {
    bool ok = false;
    QString reason;
    QString cause;

    explicit operator bool() const { return ok; }
};

// Every file the program writes goes through here. The contents go into a temporary file beside
// the target, every byte written, flushed and checked, synced to disk, then renamed over the
// target; a failure leaves the old file as it was and removes the temporary file. A symbolic link
// is written through to its file and stays a link; an existing file keeps its permission bits. A
// target that exists and is not a regular file (a device, a FIFO, a folder, a socket, or a link
// to one) is refused untouched.
class AtomicFile {
public:
    static FileWriteResult write(const QString& path, const QByteArray& contents);
};
