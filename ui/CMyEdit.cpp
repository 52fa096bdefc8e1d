/*
 * Filters a name twice: keyPressEvent drops a refused key before it becomes text, and clean, run
 * on textChanged, strips whatever came in another way.
 */
#include "ui/CMyEdit.h"

#include <QKeyEvent>
#include <QToolTip>

#include "config/NameCheck.h"

CMyEdit::CMyEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(32);
    connect(this, &QLineEdit::textChanged, this, &CMyEdit::clean);
}

void CMyEdit::setColours(const QColor& background, const QColor& text) {
    // A disabled field keeps the style's disabled look.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, background);
        colours.setColor(group, QPalette::Text, text);
    }
    setPalette(colours);
    update();
}

void CMyEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Control characters such as Backspace's are not printable and pass on, so the editing keys
    // keep working.
    if (typed.size() == 1 && (refused_.contains(typed) || !IsStorableNameCharacter(typed[0])) &&
        typed[0].isPrint()) {
        return;  // dropped without a sound
    }
    QLineEdit::keyPressEvent(event);
}

void CMyEdit::clean() {
    if (cleaning_) {
        return;
    }
    const QString current = text();
    QString kept;
    for (QChar character : current) {
        if (IsStorableNameCharacter(character) && !refused_.contains(character)) {
            kept += character;
        }
    }
    if (kept == current) {
        return;
    }
    // setText emits textChanged and so calls clean again; the flag ends that inner call at once.
    cleaning_ = true;
    // Moves the cursor back by the number of characters removed: at 6 of 10 with 2 dropped it
    // lands on 4.
    const int cursor = cursorPosition() - static_cast<int>(current.size() - kept.size());
    setText(kept);
    setCursorPosition(std::max(0, cursor));
    cleaning_ = false;
    // Recorded even for a hidden field, which shows no tooltip.
    lastNotice_ = noticeText_;
    if (!noticeText_.isEmpty() && isVisible()) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), noticeText_, this);
    }
}
