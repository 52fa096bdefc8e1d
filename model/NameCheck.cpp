#include "model/NameCheck.h"

bool IsStorableNameCharacter(QChar character) {
    return character != u';' && character != u'\\' && character.unicode() <= 0xFF && character.unicode() != 0;
}

NameProblem CheckName(const QString& name) {
    for (QChar character : name) {
        if (character == u';' || character == u'\\') {
            return NameProblem::Separator;
        }
        if (!IsStorableNameCharacter(character)) {
            return NameProblem::NotStorable;
        }
    }
    return NameProblem::None;
}

int CheckDialogName(const QString& name) {
    if (name.trimmed().size() < 3) {
        return 158;
    }
    return IsStorableName(name) ? 0 : NameNotStorableText;
}
