/*
 * Computes positions for two windows from their outer sizes and the usable area of the first one's
 * screen, then moves both; without a screen neither moves.
 */
#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The size a window takes on screen, its frame included once it has one.
QSize frameSize(const QWidget& window) {
    // A window not yet shown has no frame to measure, so its plain size stands in.
    const QRect frame = window.frameGeometry();
    return frame.isValid() && window.isVisible() ? frame.size() : window.size();
}

}  // namespace

void placeSideBySide(QWidget& first, QWidget& second) {
    const QScreen* screen = first.screen();
    if (!screen) {
        return;
    }
    constexpr int Gap = 12;
    const QRect area = screen->availableGeometry();
    const QSize a = frameSize(first);
    const QSize b = frameSize(second);
    const int together = a.width() + Gap + b.width();
    // With an area 1920 wide starting at 0 and windows of 800 and 600, together is 1412, left 254
    // and secondLeft 1066.
    int left = area.left() + std::max(0, (area.width() - together) / 2);
    int secondLeft = left + a.width() + Gap;
    // QRect::right() is left + width - 1, hence the + 1 for the outer edge.
    if (secondLeft + b.width() > area.right() + 1) {
        secondLeft = std::max(area.left(), area.right() + 1 - b.width());
        left = std::max(area.left(), secondLeft - Gap - a.width());
    }
    const int top = area.top() + std::max(0, (area.height() - std::max(a.height(), b.height())) / 2);
    first.move(left, top);
    second.move(secondLeft, top);
}
