/*
 * Shows a text next to a field in a borderless window that takes neither focus nor mouse input,
 * until a single-shot timer hides it.
 */
#include "ui/NoticeBubble.h"

#include <QScreen>

NoticeBubble::NoticeBubble(QWidget* field)
    : QLabel(field, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput), field_(field) {
    setObjectName(QStringLiteral("noticeBubble"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(4);
    setWordWrap(true);
    setMaximumWidth(360);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(ShownMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void NoticeBubble::showBeside(const QString& text) {
    setText(text);
    // Must precede the placing, which uses the new width and height.
    adjustSize();
    QPoint at = field_->mapToGlobal(QPoint(field_->width() + 6, (field_->height() - height()) / 2));
    if (const QScreen* screen = field_->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.x() + width() > area.right()) {
            // No room on the right: to the left of the field instead.
            at.setX(field_->mapToGlobal(QPoint(0, 0)).x() - width() - 6);
        }
        // The inner max keeps the upper bound from falling below the lower, which std::clamp
        // forbids, when the bubble is taller than the screen area.
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
    raise();
    // Restarts a running timer, so a repeated notice stays its full time.
    hideTimer_.start();
}
