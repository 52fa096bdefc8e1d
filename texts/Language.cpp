/*
 * Turns a locale into a numeric language id and an id into its language file; an Austrian German
 * locale gives 3079, which forId pairs with english.txt.
 */
#include "texts/Language.h"

Language Language::forId(int id) {
    Language language;
    language.id = id;
    language.fileName = id == GermanId ? QStringLiteral("german.txt") : QStringLiteral("english.txt");
    return language;
}

int Language::idOfLocale(const QLocale& locale) {
    if (locale.language() == QLocale::German) {
        switch (locale.territory()) {
            case QLocale::Germany:
                return GermanId;
            case QLocale::Austria:
                return 3079;
            case QLocale::Switzerland:
                return 2055;
            case QLocale::Luxembourg:
                return 4103;
            default:
                return 7;  // German, no region
        }
    }
    if (locale.language() == QLocale::English) {
        // English outside the United Kingdom shares one id, so an Australian locale gets 1033 just
        // as an American one does.
        return locale.territory() == QLocale::UnitedKingdom ? 2057 : 1033;
    }
    return EnglishId;
}
