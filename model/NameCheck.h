#pragma once

#include <QString>

// The one check every name passes before it reaches a names block, whether typed, pasted, set
// by the program or imported from a file. ";" and "\" separate the fields and lines of the
// stored blocks, and the EEPROM keeps one byte a character (ISO 8859-1).
enum class NameProblem { None, Separator, NotStorable };

NameProblem checkName(const QString& name);
inline bool isStorableName(const QString& name) {
    return checkName(name) == NameProblem::None;
}
// The text the user is shown for a name that fails the check.
constexpr int NameNotStorableText = 196;
// Whether one character may stand in a name.
bool isStorableNameCharacter(QChar character);

// The check of a name given in a dialog (transmitter or function name): 0 when it may be taken,
// 158 when fewer than three characters remain after trimming, 196 when it cannot be stored.
int checkDialogName(const QString& name);
