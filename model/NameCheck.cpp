#include "model/NameCheck.h"

bool isStorableNameCharacter(QChar character) {
    return character != u';' && character != u'\\' && character.unicode() <= 0xFF && character.unicode() != 0;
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
