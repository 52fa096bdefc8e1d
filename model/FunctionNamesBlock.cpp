/*
 * Builds, checks and splits the function names text, and recognises two special states of the
 * gateway's memory: a names block cleared only at its start, and code bytes that hold no table of
 * their own. The names run up to the first ";END".
 */
#include "model/FunctionNamesBlock.h"

#include <QStringList>
#include <algorithm>

#include "device/EepromMap.h"

QString buildFunctionNamesText(const DaliFunctionTable& table) {
    QString text;
    for (const DaliFunction& function : table) {
        text += (function.keyKind == KeyKind::NotAssigned ? QStringLiteral("-1") : function.name) + u';';
    }
    // The ";" after the eighth name and this "END" together form the mark searched for.
    return text + QStringLiteral("END");
}

QString functionNamesBeforeEnd(const QString& block) {
    const qsizetype end = block.indexOf(QStringLiteral(";END"));
    return end < 0 ? QString() : block.left(end);
}

bool isWellFormedFunctionNames(const QString& block) {
    const QString names = functionNamesBeforeEnd(block);
    // Empty pieces are kept here so that a missing name is noticed.
    const QStringList pieces = names.split(u';');
    return !names.isEmpty() && pieces.size() == 8 &&
           std::none_of(pieces.begin(), pieces.end(), [](const QString& piece) { return piece.isEmpty(); });
}

std::array<QString, 8> splitFunctionNames(const QString& namesText) {
    std::array<QString, 8> nameSlots;
    // Skipping moves later names up: "A;;C" puts C in slot 1. Names surely keep their places only
    // in a block that isWellFormedFunctionNames accepts.
    const QStringList pieces = namesText.split(u';', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < pieces.size() && i < 8; ++i) {
        nameSlots[static_cast<std::size_t>(i)] = pieces[i];
    }
    return nameSlots;
}

bool isPartlyCleared(const QString& block) {
    const QString firstPiece = block.left(EepromMap::PieceSize);
    // Counts the character "0", not zero bytes.
    return firstPiece.size() == EepromMap::PieceSize && firstPiece.count(u'0') == EepromMap::PieceSize &&
           !functionNamesBeforeEnd(block).isEmpty();
}

bool codesOfAGatewayWithoutTable(const BridgeBlock& block) {
    const auto codes = block.begin() + BridgeCodeBytes;
    DaliFunctionTable defaults;
    loadDefaultFunctions(defaults, 0);  // the codes are the same in every language
    const BridgeBlock defaultBlock = buildBridgeBlock(defaults);
    // Only the first BridgeCodeBytes bytes are judged, and each case needs all of them to match.
    return std::all_of(block.begin(), codes, [](std::uint8_t b) { return b == 0x00; }) ||
           std::all_of(block.begin(), codes, [](std::uint8_t b) { return b == 0xFF; }) ||
           std::equal(block.begin(), codes, defaultBlock.begin());
}
