/*
 * Clears the function list, forms display names and picks a fallback function.
 */
#include "model/FunctionList.h"

void clearFunctionList(FunctionList& list) {
    for (DaliFunction& entry : list) {
        entry.name.clear();
        entry.keyKind = KeyKind::OneKey;
    }
}

QString functionDisplayName(int functionIndex, const QString& nameOrNotAssignedText) {
    return QStringLiteral("%1: ").arg(functionIndex + 1) + nameOrNotAssignedText;
}

int fallbackFunction(const FunctionList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].keyKind == KeyKind::OneKey) {
            return static_cast<int>(i);
        }
    }
    // Index 0 is also a genuine result, so callers cannot tell the two cases apart.
    return 0;
}
