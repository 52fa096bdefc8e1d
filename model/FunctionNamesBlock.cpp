#include "model/FunctionNamesBlock.h"

#include <QStringList>

QString buildFunctionNamesText(const DaliFunctionTable& table) {
    QString text;
    for (const DaliFunction& function : table) {
        text += (function.keyKind == KeyKind::NotAssigned ? QStringLiteral("-1") : function.name) + u';';
    }
    return text + QStringLiteral("END");
}

QString functionNamesBeforeEnd(const QString& block) {
    const qsizetype end = block.indexOf(QStringLiteral(";END"));
    return end < 0 ? QString() : block.left(end);
}

bool isWellFormedFunctionNames(const QString& block) {
    const QString names = functionNamesBeforeEnd(block);
    const QStringList pieces = names.split(u';');
    return !names.isEmpty() && pieces.size() == 8 &&
           std::none_of(pieces.begin(), pieces.end(), [](const QString& piece) { return piece.isEmpty(); });
}

std::array<QString, 8> splitFunctionNames(const QString& namesText) {
    std::array<QString, 8> nameSlots;
    const QStringList pieces = namesText.split(u';', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < pieces.size() && i < 8; ++i) {
        nameSlots[static_cast<std::size_t>(i)] = pieces[i];
    }
    return nameSlots;
}
