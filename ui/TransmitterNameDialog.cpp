#include "ui/TransmitterNameDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/NameCheck.h"
#include "ui/NameEdit.h"
#include "ui/Pictures.h"

TransmitterNameDialog::TransmitterNameDialog(const TextCatalog& texts, const QString& languageFile,
                                             const QString& startText, bool renameForm, QWidget* parent)
    : QDialog(parent),
      texts_(texts),
      languageFile_(languageFile),
      renameForm_(renameForm),
      field_(new NameEdit) {
    setObjectName(QStringLiteral("108"));
    setWindowTitle(texts.lookup(156, languageFile));
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("transmitter"), QSize(64, 59)));
    auto* prompt = new QLabel(texts.lookup(157, languageFile));
    prompt->setObjectName(QStringLiteral("1068"));
    field_->setObjectName(QStringLiteral("1045"));
    field_->setRefusedCharacters(QStringLiteral(";\\"));
    field_->setToolTip(texts.lookup(114, languageFile));
    field_->setNoticeText(texts.lookup(NameNotStorableText, languageFile));
    field_->setMinimumWidth(320);
    counter_ = new QLabel;
    counter_->setObjectName(QStringLiteral("1049"));
    auto* applyButton = new QPushButton(texts.lookup(138, languageFile));
    applyButton->setObjectName(QStringLiteral("1046"));
    applyButton->setDefault(true);
    auto* cancel = new QPushButton(texts.lookup(137, languageFile));
    cancel->setObjectName(QStringLiteral("1001"));
    cancel->setEnabled(renameForm);
    connect(field_, &QLineEdit::textChanged, this, &TransmitterNameDialog::updateCounter);
    connect(applyButton, &QPushButton::clicked, this, &TransmitterNameDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    field_->setText(startText);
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

    showError = [this](int textId, int captionId) {
        QMessageBox::critical(this, texts_.lookup(captionId, languageFile_),
                              texts_.lookup(textId, languageFile_));
    };
}

void TransmitterNameDialog::updateCounter() {
    counter_->setText(
        QStringLiteral("%1: %2/32").arg(texts_.lookup(131, languageFile_)).arg(field_->text().size()));
}

void TransmitterNameDialog::apply() {
    const QString text = field_->text();
    if (const int problem = checkDialogName(text); problem != 0) {
        showError(problem, 109);
        return;
    }
    name_ = text;  // stored as typed, blanks included
    accept();
}

void TransmitterNameDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !renameForm_) {
        return;  // the new transmitter needs a name dialog that ends with Apply
    }
    QDialog::keyPressEvent(event);
}

void TransmitterNameDialog::closeEvent(QCloseEvent* event) {
    if (!renameForm_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
