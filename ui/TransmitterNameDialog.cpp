/*
 * Asks for a transmitter's name in one of two forms. With renameForm the user may back out;
 * without it Cancel, Escape and closing are all blocked, so only Apply with an accepted name ends
 * the dialog. Typing updates the counter, and apply checks the text and stores it in name_ before
 * accepting.
 */
#include "ui/TransmitterNameDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/NameCheck.h"
#include "ui/ErrorBox.h"
#include "ui/Mnemonics.h"
#include "ui/NameEdit.h"
#include "ui/Pictures.h"
#include "ui/TitleWidth.h"

TransmitterNameDialog::TransmitterNameDialog(const Texts& texts, const QString& startText, bool renameForm,
                                             QWidget* parent)
    : QDialog(parent), texts_(texts), renameForm_(renameForm), field_(new NameEdit) {
    setObjectName(QStringLiteral("transmitterNameDialog"));
    setWindowTitle(texts.text(TextId::ChangeName));
    keepTitleWhole(*this);
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("transmitter"), QSize(64, 59)));
    auto* prompt = new QLabel(texts.text(TextId::NewTransmitterNamePrompt));
    prompt->setObjectName(QStringLiteral("promptLabel"));
    field_->setObjectName(QStringLiteral("nameEdit"));
    // The literal holds two characters, a semicolon and one backslash.
    field_->setRefusedCharacters(QStringLiteral(";\\"));
    field_->setToolTip(texts.text(TextId::TransmitterNameLabel));
    field_->setNoticeText(texts.text(TextId::NameNotStorable));
    field_->setMinimumWidth(320);
    counter_ = new QLabel;
    counter_->setObjectName(QStringLiteral("characterCounter"));
    auto* applyButton = new QPushButton(texts.text(TextId::Apply));
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setDefault(true);
    auto* cancel = new QPushButton(texts.text(TextId::Cancel));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Must agree with keyPressEvent and closeEvent, which block the other two ways out in the same
    // form.
    cancel->setEnabled(renameForm);
    connect(field_, &QLineEdit::textChanged, this, &TransmitterNameDialog::updateCounter);
    connect(applyButton, &QPushButton::clicked, this, &TransmitterNameDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    field_->setText(startText);
    // Needed for an empty startText: setting it changes nothing, so textChanged is not emitted and
    // the counter would stay blank.
    updateCounter();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(counter_);
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout;
    column->addWidget(prompt);
    column->addWidget(field_);
    column->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(column);
    field_->setFocus();

    giveMnemonics(*this);
    showError = [this](TextId textId, TextId captionId) { showErrorBox(this, texts_, textId, captionId); };
}

// Counts the text as typed, blanks at the ends included, although apply trims them: "Hall" with a
// blank on each side shows 6/32 but is stored as 4 characters. The 32 is display only; nothing
// here holds the text to it.
void TransmitterNameDialog::updateCounter() {
    counter_->setText(
        QStringLiteral("%1: %2/32").arg(texts_.text(TextId::Characters)).arg(field_->text().size()));
}

// The trimmed text is what gets checked, so a field of blanks alone is checked as an empty name.
// On a problem the dialog stays open with the text as typed, and name_ is unchanged.
void TransmitterNameDialog::apply() {
    const QString text = field_->text().trimmed();  // blanks before and after are not kept
    if (const TextId problem = checkDialogName(text); problem != TextId::None) {
        showError(problem, TextId::ErrorCaption);
        return;
    }
    name_ = text;
    accept();
}

void TransmitterNameDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !renameForm_) {
        return;  // the new transmitter needs a name dialog that ends with Apply
    }
    QDialog::keyPressEvent(event);
}

// Ignoring the event keeps the window open; in the rename form QDialog treats closing as a reject.
void TransmitterNameDialog::closeEvent(QCloseEvent* event) {
    if (!renameForm_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
