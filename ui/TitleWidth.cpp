#include "ui/TitleWidth.h"

#include <QFontMetrics>
#include <QWidget>

void keepTitleWhole(QWidget& dialog) {
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    // Room for the window's icon and its close, minimise and maximise buttons.
    constexpr int Decoration = 150;
    const int needed = QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + Decoration;
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), needed));
}
