/*
 * Builds a dialog of picture, prompt, list and two buttons, and keeps the index of the entry
 * accepted with the select button. Changes of the list's index switch that button on and off.
 */
#include "ui/InterfaceChooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Mnemonics.h"
#include "ui/Pictures.h"
#include "ui/TitleWidth.h"

InterfaceChooser::InterfaceChooser(const QStringList& interfaceTexts, const QString& title,
                                   const QString& prompt, const QString& cancelText,
                                   const QString& selectText, QWidget* parent)
    : QDialog(parent), list_(new QComboBox), select_(new QPushButton(selectText)) {
    setObjectName(QStringLiteral("interfaceChooser"));
    setWindowTitle(title);
    keepTitleWhole(*this);
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("interface"), QSize(64, 59)));
    auto* label = new QLabel(prompt);
    label->setObjectName(QStringLiteral("promptLabel"));
    list_->setObjectName(QStringLiteral("interfaceList"));
    list_->addItems(interfaceTexts);
    // Adding items to an empty combo box makes the first one current; this takes the choice back,
    // so the user has to make one.
    list_->setCurrentIndex(-1);
    list_->setMinimumWidth(230);
    auto* cancel = new QPushButton(cancelText);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    select_->setObjectName(QStringLiteral("selectButton"));
    // The index became -1 before the connection below exists, so the starting state is set by
    // hand.
    select_->setEnabled(false);
    select_->setDefault(true);
    connect(list_, &QComboBox::currentIndexChanged, this,
            [this](int index) { select_->setEnabled(index >= 0); });
    connect(select_, &QPushButton::clicked, this, [this] {
        // Stored before accept(), so the caller finds it once the dialog returns; cancelling
        // leaves -1.
        chosen_ = list_->currentIndex();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(select_);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(list_);
    column->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture);
    row->addLayout(column);
    giveMnemonics(*this);
}
