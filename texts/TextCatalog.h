#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

// Texts by number. A lookup takes the language file from the program's folder, read again
// whenever its size or modification time changed (so a translator's edit shows at once, while an
// unchanged file is parsed once), falls back to the program's own texts (the window texts in
// English for English, everything else in German), and gives "???" for a number found nowhere.
// A language file that is no regular file or too large is refused unread, never waited on.
class TextCatalog {
public:
    explicit TextCatalog(QString programFolder) : programFolder_(std::move(programFolder)) {}

    QString lookup(int number, const QString& languageFileName) const;
    // Why the language file was refused (a FIFO, a device, a file too large), its path named;
    // empty when it was read or is missing. Its texts then come from the program's own.
    QString problemWith(const QString& languageFileName) const;
    const QString& programFolder() const { return programFolder_; }

    // Parses a language file: "number<TAB>text" lines, '#' comments, \n \t \\ escapes.
    static QHash<int, QString> parseLanguageFile(const QByteArray& contents);

private:
    // A language file as last read, with what tells whether it changed since.
    struct ReadFile {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        QHash<int, QString> texts;
        QString problem;
    };
    const ReadFile& current(const QString& languageFileName) const;

    QString programFolder_;
    mutable QHash<QString, ReadFile> files_;
};
