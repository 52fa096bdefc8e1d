#pragma once

#include <QColor>
#include <QLineEdit>
#include <QString>

// A name field: at most 32 characters, and only characters a names block can store. Refused
// characters are dropped when typed; whatever reaches the field otherwise (pasted, dropped or
// set by the program) is cleaned by the same name check and the user is told why.
class CMyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMyEdit(QWidget* parent = nullptr);

    void setRefusedCharacters(const QString& characters) { refused_ = characters; }
    void setColours(const QColor& background, const QColor& text);
    // The text shown by the last cleaning, for tests and tooltips.
    const QString& lastNotice() const { return lastNotice_; }
    // The notice shown when something was removed (text 196 in the current language).
    void setNoticeText(const QString& text) { noticeText_ = text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clean();

    QString refused_;
    QString noticeText_;
    QString lastNotice_;
    bool cleaning_ = false;
};
