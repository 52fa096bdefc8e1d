#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Texts by number. A lookup reads the language file anew from the program's folder (nothing
// is cached, so a translator's edit shows at once), falls back to the program's own texts (the
// window texts in English for English, everything else in German), and gives "???" for a
// number found nowhere.
class TextCatalog {
public:
    explicit TextCatalog(QString programFolder) : programFolder_(std::move(programFolder)) {}

    QString lookup(int number, const QString& languageFileName) const;
    const QString& programFolder() const { return programFolder_; }

    // Parses a language file: "number<TAB>text" lines, '#' comments, \n \t \\ escapes.
    static QHash<int, QString> parseLanguageFile(const QByteArray& contents);

private:
    QString programFolder_;
};
