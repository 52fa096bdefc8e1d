#pragma once

#include <QColor>
#include <QLineEdit>
#include <QString>

#include "model/NameCheck.h"

class NoticeBubble;

// A name field: only characters a names block can store, and at most 32 characters typed or
// pasted. Refused characters are dropped when typed; whatever reaches the field otherwise
// (pasted, dropped or set by the program) is cleaned by the same name check and the user is told
// why. A longer name the program sets (one read from a gateway) is shown whole; the user can
// shorten it but not lengthen it.
class NameEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int MaxTypedLength = MaxNameLength;

    explicit NameEdit(QWidget* parent = nullptr);

    void setRefusedCharacters(const QString& characters) { refused_ = characters; }
    void setColours(const QColor& background, const QColor& text);
    // The text shown by the last cleaning, for tests and tooltips.
    const QString& lastNotice() const { return lastNotice_; }
    // Where that notice is shown, once one was.
    NoticeBubble* notice() const { return notice_; }
    // The notice shown when something was removed (TextId::NameNotStorable in the current language).
    void setNoticeText(const QString& text) { noticeText_ = text; }

public Q_SLOTS:
    // Shows the text whole, also when it is longer than the user may type. Hides
    // QLineEdit::setText, which would cut it at the length limit.
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void textHasChanged();
    void clean();
    void lowerLengthLimit();

    QString refused_;
    QString noticeText_;
    QString lastNotice_;
    bool cleaning_ = false;
    NoticeBubble* notice_ = nullptr;
};
