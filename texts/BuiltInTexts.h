#pragma once

#include <QHash>
#include <QString>

// The German texts the program carries, by number.
const QHash<int, QString>& germanTexts();
// The English texts the program carries for its windows, by number.
const QHash<int, QString>& englishWindowTexts();
