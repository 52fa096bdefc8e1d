#include "model/NameCheck.h"

// Control characters (tabs, line breaks, C1 codes) would break the line a name is shown or
// printed in, and no keyboard enters them on purpose.
bool isStorableNameCharacter(QChar character) {
    const char16_t code = character.unicode();
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    return character != u';' && character != u'\\' && code <= 0xFF && !control;
}

NameProblem checkName(const QString& name) {
    for (QChar character : name) {
        if (character == u';' || character == u'\\') {
            return NameProblem::Separator;
        }
        if (!isStorableNameCharacter(character)) {
            return NameProblem::NotStorable;
        }
    }
    return NameProblem::None;
}

TextId checkDialogName(const QString& name) {
    if (name.trimmed().size() < 3) {
        return TextId::NoNameGiven;
    }
    return isStorableName(name) ? TextId::None : TextId::NameNotStorable;
}
