#pragma once

#include <QString>
#include <array>

#include "device/DaliBridge.h"
#include "model/DaliFunction.h"

// The function names block (EepromMap::FunctionNames): the eight names in function order, each followed by
// ";", then "END". A function that is not assigned is written as "-1".
QString buildFunctionNamesText(const DaliFunctionTable& table);

// The part of a read block before the first ";END"; empty when there is none.
QString functionNamesBeforeEnd(const QString& block);

// The names of that part: split at ";", empty pieces skipped, at most eight; slots without a
// name stay empty.
std::array<QString, 8> splitFunctionNames(const QString& namesText);

// The block is as this program writes it: eight names, none empty, before ";END". A misread
// separator or end mark never is; what is not is read again before it counts.
bool isWellFormedFunctionNames(const QString& block);

// A read block whose first piece holds nothing but the "0" that clearing the EEPROM writes, with
// a table after it: a clearing cut short inside the function names, which no complete write or
// factory reset leaves.
bool isPartlyCleared(const QString& block);

// Codes the bridge may hold while the names block holds no table: those it is delivered with
// (every code byte 0x00, or every one 0xFF), or the default table's, which a factory reset and a
// first initialisation write before the names.
bool codesOfAGatewayWithoutTable(const BridgeBlock& block);
