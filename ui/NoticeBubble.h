#pragma once

#include <QLabel>
#include <QTimer>

// A brief notice beside a field, such as why pasted characters were removed. It never takes
// focus or a click: a click where it stands reaches the window below, and it goes by itself.
class NoticeBubble : public QLabel {
    Q_OBJECT
public:
    static constexpr int ShownMs = 3000;

    explicit NoticeBubble(QWidget* field);

    // Shows the text to the right of the field, inside the field's screen.
    void showBeside(const QString& text);
    const QTimer& hideTimer() const { return hideTimer_; }

private:
    QWidget* field_;
    QTimer hideTimer_;
};
