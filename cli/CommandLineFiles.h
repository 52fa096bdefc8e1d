#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

struct CommandLineOptions;
class Texts;

// The files of a command, refused before anything is opened or connected: inputs that are not
// regular files or cannot be read, targets that exist but are not regular files, and a function
// file that is not one (which is read here, at most MaxFunctionFileBytes of it).
class CommandLineFiles {
public:
    // A function file holds eight short lines, a few hundred bytes; the window's import reads no
    // more than this, and a larger file is refused by its size.
    static constexpr qint64 MaxFunctionFileBytes = 2046;

    CommandLineFiles(const Texts& texts, QTextStream& err) : texts_(texts), err_(err) {}

    // Tells on standard error what is refused; false then.
    bool check(const CommandLineOptions& options);
    // The checked function file to import.
    const QByteArray& functionFileBytes() const { return functionFileBytes_; }

private:
    bool checkInput(const QString& path);
    bool checkTarget(const QString& path);
    bool checkFunctionFile(const QString& path);

    const Texts& texts_;
    QTextStream& err_;
    QByteArray functionFileBytes_;
};
