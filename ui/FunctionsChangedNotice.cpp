/*
 * Shows a warning picture beside a message with an OK button, and keeps Escape from dismissing it.
 */
#include "ui/FunctionsChangedNotice.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Mnemonics.h"
#include "ui/Pictures.h"
#include "ui/TitleWidth.h"

FunctionsChangedNotice::FunctionsChangedNotice(const Texts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("functionsChangedNotice"));
    setWindowTitle(texts.text(TextId::DaliFunctions));
    keepTitleWhole(*this);
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("warning-large"), QSize(64, 59)));
    auto* label = new QLabel(texts.text(TextId::FunctionsChanged));
    label->setObjectName(QStringLiteral("messageLabel"));
    // Wrapped text can shrink to almost any width, so the minimum keeps the message from becoming
    // a tall, narrow column.
    label->setWordWrap(true);
    label->setMinimumWidth(360);
    auto* ok = new QPushButton(texts.text(TextId::Ok));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(ok, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(column);
    giveMnemonics(*this);
}

// Escape is swallowed here because QDialog would take it as reject(). Other keys pass on, so Enter
// still presses OK, the default button.
void FunctionsChangedNotice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}
