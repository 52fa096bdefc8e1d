#pragma once

#include <QString>
#include <array>

#include "model/DaliFunction.h"

// The function names block (EepromMap::FunctionNames): the eight names in function order, each followed by
// ";", then "END". A function that is not assigned is written as "-1".
QString buildFunctionNamesText(const DaliFunctionTable& table);

// The part of a read block before the first ";END"; empty when there is none.
QString functionNamesBeforeEnd(const QString& block);

// The names of that part: split at ";", empty pieces skipped, at most eight; slots without a
// name stay empty.
std::array<QString, 8> splitFunctionNames(const QString& namesText);
