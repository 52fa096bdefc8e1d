#pragma once

#include <QString>

#include "model/DaliFunction.h"

// The main window's function list: the eight functions with display names "%d: name".
using FunctionList = DaliFunctionTable;

// Empty display names and key kind 0; the code bytes stay.
void clearFunctionList(FunctionList& list);
// "%d: " with the function number 1..8, then the name or, for a function not assigned, the
// given text (TextId::FunctionNotAssigned).
QString functionDisplayName(int functionIndex, const QString& nameOrNotAssignedText);
// The first function of key kind exactly 0 (one-key), or 0 when there is none.
int fallbackFunction(const FunctionList& list);
