#include "ui/NameEdit.h"

#include <QKeyEvent>

#include "model/NameCheck.h"
#include "ui/NoticeBubble.h"

NameEdit::NameEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(MaxTypedLength);
    connect(this, &QLineEdit::textChanged, this, &NameEdit::textHasChanged);
    // An entered name loses blanks before and after it once the field is left.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (const QString trimmed = text().trimmed(); trimmed != text()) {
            setText(trimmed);
        }
    });
}

void NameEdit::setText(const QString& text) {
    // The length limit cuts whatever reaches the field, so it first makes room for the text.
    setMaxLength(std::max(MaxTypedLength, static_cast<int>(text.size())));
    QLineEdit::setText(text);
}

void NameEdit::setColours(const QColor& background, const QColor& text) {
    // A disabled field keeps the style's disabled look.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, background);
        colours.setColor(group, QPalette::Text, text);
    }
    setPalette(colours);
    update();
}

void NameEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.size() == 1 && (refused_.contains(typed) || !isStorableNameCharacter(typed[0])) &&
        typed[0].isPrint()) {
        return;  // dropped without a sound
    }
    QLineEdit::keyPressEvent(event);
}

void NameEdit::textHasChanged() {
    if (cleaning_) {
        return;
    }
    clean();
    lowerLengthLimit();
}

void NameEdit::clean() {
    const QString current = text();
    QString kept;
    for (QChar character : current) {
        if (isStorableNameCharacter(character) && !refused_.contains(character)) {
            kept += character;
        }
    }
    if (kept == current) {
        return;
    }
    cleaning_ = true;
    const int cursor = cursorPosition() - static_cast<int>(current.size() - kept.size());
    QLineEdit::setText(kept);
    setCursorPosition(std::max(0, cursor));
    cleaning_ = false;
    lastNotice_ = noticeText_;
    if (!noticeText_.isEmpty() && isVisible()) {
        if (!notice_) {
            notice_ = new NoticeBubble(this);
        }
        notice_->showBeside(noticeText_);
    }
}

// A long name the user shortened may not grow again past 32 characters.
void NameEdit::lowerLengthLimit() {
    const int limit = std::max(MaxTypedLength, static_cast<int>(text().size()));
    if (limit >= maxLength()) {
        return;
    }
    // Changing the limit sets the text anew, which moves the cursor and drops the selection.
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    cleaning_ = true;
    setMaxLength(limit);
    cleaning_ = false;
    if (start < 0) {
        setCursorPosition(cursor);
    } else if (cursor == start) {
        setSelection(start + length, -length);
    } else {
        setSelection(start, length);
    }
}
