#include "ui/RemoveTransmitterDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Pictures.h"

RemoveTransmitterDialog::RemoveTransmitterDialog(const TextCatalog& texts, const QString& languageFile,
                                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("109"));
    setWindowTitle(texts.lookup(144, languageFile));
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("remove"), QSize(48, 48)));
    auto* label = new QLabel(texts.lookup(143, languageFile));
    label->setObjectName(QStringLiteral("1068"));
    auto* remove = new QPushButton(texts.lookup(145, languageFile));
    remove->setObjectName(QStringLiteral("1048"));
    auto* cancel = new QPushButton(texts.lookup(137, languageFile));
    cancel->setObjectName(QStringLiteral("1001"));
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
