#include "ui/RemoveTransmitterDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Pictures.h"
#include "ui/TitleWidth.h"

RemoveTransmitterDialog::RemoveTransmitterDialog(const Texts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("removeTransmitterDialog"));
    setWindowTitle(texts.text(TextId::RemoveTransmitter));
    keepTitleWhole(*this);
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("remove"), QSize(48, 48)));
    auto* label = new QLabel(texts.text(TextId::RemoveQuestion));
    label->setObjectName(QStringLiteral("messageLabel"));
    auto* remove = new QPushButton(texts.text(TextId::Delete));
    remove->setObjectName(QStringLiteral("deleteButton"));
    auto* cancel = new QPushButton(texts.text(TextId::Cancel));
    cancel->setObjectName(QStringLiteral("cancelButton"));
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
}
