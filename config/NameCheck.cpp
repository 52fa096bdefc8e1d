/*
 * Accepts a name only if each character fits one non-zero byte and is neither separator; the first
 * offending character decides which problem is reported.
 */
#include "config/NameCheck.h"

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
