#pragma once

#include <QString>

#include "texts/TextId.h"

// The one check every name passes before it reaches a names block, whether typed, pasted, set
// by the program or imported from a file. ";" and "\" separate the fields and lines of the
// stored blocks, and the EEPROM keeps one byte a character (ISO 8859-1).
enum class NameProblem { None, Separator, NotStorable };

// The longest name a name field takes; the names blocks are laid out for names of this length.
constexpr int MaxNameLength = 32;

NameProblem checkName(const QString& name);
inline bool isStorableName(const QString& name) {
    return checkName(name) == NameProblem::None;
}
// Whether one character may stand in a name.
bool isStorableNameCharacter(QChar character);

// The check of a name given in a dialog (transmitter or function name): None when it may be
// taken, else the text that tells the user why not.
TextId checkDialogName(const QString& name);
