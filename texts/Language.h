#pragma once

#include <QLocale>
#include <QString>

// The language of the user interface: an id (1031 German, anything else English) and the
// language file that goes with it.
struct Language {
    static constexpr int GermanId = 1031;
    static constexpr int EnglishId = 0;

    int id = GermanId;
    QString fileName = QStringLiteral("german.txt");

    bool isGerman() const { return id == GermanId; }
    static Language forId(int id);
    // The locale's id in the platform's numbering; only German (Germany) gives 1031.
    static int idOfLocale(const QLocale& locale);
};
