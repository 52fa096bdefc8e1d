/*
 * Builds a question whose answer is the dialog's result: Delete ends it with accept, Cancel with
 * reject. Nothing is removed here; that is left to the code that opens the dialog and reads the
 * result.
 */
#include "ui/RemoveTransmitterDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Mnemonics.h"
#include "ui/Pictures.h"
#include "ui/TitleWidth.h"

RemoveTransmitterDialog::RemoveTransmitterDialog(const Texts& texts, const QString& transmitterName,
                                                 int channelNumber, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("removeTransmitterDialog"));
    setWindowTitle(texts.text(TextId::RemoveTransmitter));
    keepTitleWhole(*this);
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("remove"), QSize(48, 48)));
    // At least two digits, padded with zeros: channel 7 reads "07", channel 12 reads "12".
    const QString channel = QStringLiteral("%1").arg(channelNumber, 2, 10, QChar(u'0'));
    // The two-argument arg fills both places in one pass, so a "%2" inside a transmitter's name
    // stays as it is.
    auto* label = new QLabel(transmitterName.isEmpty()
                                 ? texts.text(TextId::RemoveUnnamedQuestion).arg(channel)
                                 : texts.text(TextId::RemoveNamedQuestion).arg(transmitterName, channel));
    // By default a label guesses its format, and a name that looks like HTML would be rendered
    // instead of shown letter for letter.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("messageLabel"));
    auto* remove = new QPushButton(texts.text(TextId::Delete));
    remove->setObjectName(QStringLiteral("deleteButton"));
    auto* cancel = new QPushButton(texts.text(TextId::Cancel));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Enter on the freshly opened dialog cancels, so deleting takes a deliberate choice.
    cancel->setDefault(true);
    connect(remove, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(remove);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(column);
    giveMnemonics(*this);
}
