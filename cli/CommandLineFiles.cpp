/*
 * Checks the path given last on the command line against what the command does with it, and writes
 * the reason to err_ when it is refused. A file to read must be a regular file; a file to write
 * may also be missing. A function file to import goes on through a size limit, a bounded read, a
 * format check and the parser, each relying on the one before. Its bytes are then kept in
 * functionFileBytes_, so what was checked is what is held.
 */
#include "cli/CommandLineFiles.h"

#include <QRegularExpression>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "cli/CommandLineOptions.h"
#include "dali/FunctionFile.h"
#include "files/FileReader.h"
#include "texts/Texts.h"

namespace {

// What stands at a path.
struct PathKind {
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    QString problem;  // why it cannot be used as a file: it is missing, or what it is instead
};

// The system's own form of a path (wide on Windows, UTF-8 elsewhere).
std::filesystem::path systemPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

PathKind pathKind(const QString& path, const Texts& texts) {
    namespace fs = std::filesystem;
    // With an error code the file system calls report a failure here instead of throwing. Links
    // are followed, so a link to a regular file counts as regular.
    std::error_code error;
    const fs::file_status status = fs::status(systemPath(path), error);
    // Any failed look-up ends here, a missing file as well as a denied folder. checkInput then
    // refuses with the system's message, while checkTarget lets the path pass because exists is
    // false.
    if (error) {
        return {false, false, 0, QString::fromStdString(error.message())};
    }
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(systemPath(path), error);
        // A size that cannot be read becomes 0 and the file still counts as regular; the bounded
        // read in checkFunctionFile then enforces the limit.
        return {true, true, error ? 0 : static_cast<qint64>(size), {}};
    }
    const TextId what = fs::is_directory(status)                                     ? TextId::PathIsFolder
                        : fs::is_fifo(status)                                        ? TextId::PathIsFifo
                        : fs::is_character_file(status) || fs::is_block_file(status) ? TextId::PathIsDevice
                        : fs::is_socket(status)                                      ? TextId::PathIsSocket
                                                                                     : TextId::PathIsOther;
    return {true, false, 0, texts.text(what)};
}

// Why bytes are not a function file: UTF-16LE text of at most eight lines "name;VV;AA" (empty
// lines aside), or empty when they are one.
QString functionFileFormatProblem(const QByteArray& bytes, const Texts& texts) {
    if (bytes.size() % 2 != 0) {
        return texts.text(TextId::FunctionFileOddBytes);
    }
    // Only the parser's verdict on the encoding is used here, so an empty table and an empty name
    // will do.
    if (!parseFunctionFile(bytes, DaliFunctionTable{}, QString()).utf16) {
        return texts.text(TextId::FunctionFileNotUtf16Text);
    }
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        // Low byte first: the bytes E4 00 give 0x00E4. Without the casts to unsigned, a byte above
        // 7F could be sign-extended and spoil the high half.
        const char16_t unit = static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        if (unit == 0) {
            return texts.text(TextId::FunctionFileZeroCharacter);
        }
        text += QChar(unit);
    }
    // The byte order mark would otherwise count as part of the first name, and a file holding
    // nothing else would be called a bad line instead of a file without functions.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    // "Licht;05;FF" matches; "Licht;5;FF" does not, nor does a line with an empty name or a
    // further semicolon.
    static const QRegularExpression functionLine(QStringLiteral("^[^;]+;[0-9A-Fa-f]{2};[0-9A-Fa-f]{2}$"));
    const QStringList lines = text.split(u'\n');
    int functions = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Splitting at the line feed leaves the carriage return of a Windows line end, which the
        // pattern would reject.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        if (!functionLine.match(line).hasMatch()) {
            // Empty lines are skipped but still counted in i, so the number is the line's place in
            // the file, starting at 1.
            return texts.text(TextId::FunctionFileBadLine).arg(i + 1);
        }
        ++functions;
    }
    if (functions == 0) {
        return texts.text(TextId::FunctionFileNoFunction);
    }
    // Compared after the loop, so a bad line is reported before a surplus of lines, and the
    // message can give the full count.
    if (functions > 8) {
        return texts.text(TextId::FunctionFileTooManyFunctions).arg(functions);
    }
    return {};
}

}  // namespace

bool CommandLineFiles::check(const CommandLineOptions& options) {
    // Read before the command is looked at, so positional must hold at least one entry whatever
    // the command.
    const QString& path = options.positional.back();
    switch (options.command) {
        case CommandLineOptions::Restore:
            return checkInput(path);
        case CommandLineOptions::Functions:
            if (options.importsFunctionFile()) {
                // The order matters: the contents are opened only once the path has proved to be a
                // regular file, so a folder or device is refused by its kind.
                return checkInput(path) && checkFunctionFile(path);
            }
            return checkTarget(path);
        case CommandLineOptions::Backup:
        case CommandLineOptions::Report:
            return checkTarget(path);
        case CommandLineOptions::List:
        case CommandLineOptions::Show:
        case CommandLineOptions::FactoryReset:
        case CommandLineOptions::CommandCount:
            break;
    }
    return true;
}

bool CommandLineFiles::checkInput(const QString& path) {
    const PathKind kind = pathKind(path, texts_);
    if (!kind.regular) {
        err_ << texts_.text(TextId::ConfigurationFileCannotRead).arg(path, kind.problem) << Qt::endl;
        return false;
    }
    return true;
}

bool CommandLineFiles::checkTarget(const QString& path) {
    if (const PathKind kind = pathKind(path, texts_); kind.exists && !kind.regular) {
        err_ << texts_.text(TextId::ConfigurationFileCannotWrite).arg(path, kind.problem) << Qt::endl;
        return false;
    }
    return true;
}

bool CommandLineFiles::checkFunctionFile(const QString& path) {
    // Returns false so that each check can report and leave in one statement. With format set, a
    // second line about the expected encoding follows.
    auto refuse = [&](const QString& problem, bool format) {
        err_ << texts_.text(TextId::ConfigurationFileCannotRead).arg(path, problem) << "\n";
        if (format) {
            err_ << texts_.text(TextId::FunctionFileNotUtf16) << "\n";
        }
        err_.flush();
        return false;
    };
    // Looked up again after checkInput. If the file has gone since, the size is 0 and the read
    // below reports the cause.
    const PathKind kind = pathKind(path, texts_);
    if (kind.size > MaxFunctionFileBytes) {
        return refuse(texts_.text(TextId::FunctionFileTooLarge).arg(kind.size).arg(MaxFunctionFileBytes),
                      false);
    }
    // One byte more tells a file that grew since its size was looked at. A FIFO swapped in
    // meanwhile is refused by the reading itself.
    const FileReadResult read = FileReader::read(path, MaxFunctionFileBytes + 1, FileReader::Oversize::Cut);
    if (!read) {
        return refuse(read.cause, false);
    }
    const QByteArray& bytes = read.bytes;
    // The read stops one byte past the limit, so the true size is unknown here and the message
    // names the limit alone.
    if (bytes.size() > MaxFunctionFileBytes) {
        return refuse(texts_.text(TextId::FunctionFileTooLargeUnknown).arg(MaxFunctionFileBytes), false);
    }
    // Must come before the format check, where zero bytes would pass as an even count.
    if (bytes.isEmpty()) {
        return refuse(texts_.text(TextId::FunctionFileEmpty), false);
    }
    if (const QString format = functionFileFormatProblem(bytes, texts_); !format.isEmpty()) {
        return refuse(format, true);
    }
    // Which line, which name, which character: as the window's import tells it.
    const FunctionFileImport imported =
        parseFunctionFile(bytes, DaliFunctionTable{}, texts_.text(TextId::FunctionNotAssigned));
    // Well-formed lines can still hold a name that cannot be stored, which only the parser finds
    // out.
    if (!imported.storable) {
        const QChar bad = imported.badCharacter;
        // A character that cannot be printed is left blank, and its code identifies it: a tab
        // appears as 0009.
        err_ << texts_.text(TextId::FunctionFileRefused)
                    .arg(path, QString::number(imported.badLine), imported.badName,
                         bad.isPrint() ? QString(bad) : QString(),
                         QStringLiteral("%1").arg(bad.unicode(), 4, 16, QLatin1Char('0')).toUpper())
             << Qt::endl;
        return false;
    }
    // Set only after the last check, so a refused file leaves the member as it was.
    functionFileBytes_ = bytes;
    return true;
}
