#pragma once

#include <QHash>
#include <QString>

// The German texts the program carries, by number.
const QHash<int, QString>& germanTexts();
