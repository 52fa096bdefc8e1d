/*
 * Frames an editor dialog around controls that a derived class supplies. The base constructor
 * makes the name field, the counter and the addressing; the derived one fills its own controls and
 * then calls finishLayout() once, which installs the dialog's layout. The accept button or Enter
 * leads to accept(), which checks the name, gets the function from collect() and adds the name.
 * Until then result() holds a default function.
 */
#include "ui/FunctionEditorBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/NameCheck.h"
#include "ui/AddressingChooser.h"
#include "ui/ErrorBox.h"
#include "ui/Mnemonics.h"
#include "ui/NameEdit.h"
#include "ui/TitleWidth.h"

FunctionEditorBase::FunctionEditorBase(const Texts& texts, const QString& name, QWidget* parent)
    : QDialog(parent), texts_(texts), name_(new NameEdit), counter_(new QLabel) {
    setWindowTitle(text(TextId::DaliFunctions));
    addressing_ = new AddressingChooser(text(TextId::All), text(TextId::Single), text(TextId::Group), this);
    name_->setObjectName(QStringLiteral("nameEdit"));
    name_->setRefusedCharacters(QStringLiteral(";\\"));
    name_->setToolTip(text(TextId::FunctionNameLabel));
    name_->setNoticeText(text(TextId::NameNotStorable));
    counter_->setObjectName(QStringLiteral("characterCounter"));
    connect(name_, &QLineEdit::textChanged, this, [this] {
        counter_->setText(
            QStringLiteral("%1: %2/32").arg(text(TextId::Characters)).arg(name_->text().size()));
    });
    name_->setText(name);
    // setText() with an empty name changes nothing and emits no signal, so the counter gets its
    // first text here.
    counter_->setText(QStringLiteral("%1: %2/32").arg(text(TextId::Characters)).arg(name_->text().size()));
    showError = [this](TextId textId, TextId captionId) { showErrorBox(this, texts_, textId, captionId); };
}

void FunctionEditorBase::finishLayout(QGridLayout* middle, const QList<QWidget*>& middleControls) {
    auto* nameLabel = new QLabel(text(TextId::Name));
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    auto* acceptButton = new QPushButton(text(TextId::Apply));
    acceptButton->setObjectName(QStringLiteral("okButton"));
    acceptButton->setDefault(true);
    auto* cancel = new QPushButton(text(TextId::Cancel));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(acceptButton, &QPushButton::clicked, this, &FunctionEditorBase::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(acceptButton);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(nameLabel);
    column->addWidget(name_);
    column->addWidget(counter_);
    column->addLayout(middle);
    column->addLayout(buttons);
    const QList<QWidget*> order =
        QList<QWidget*>{name_} + middleControls + QList<QWidget*>{acceptButton, cancel};
    // Comes after the layouts are installed: setTabOrder() needs both widgets in one window, and
    // the layouts make the dialog their parent.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    name_->setFocus();
    giveMnemonics(*this);
    keepTitleWhole(*this);
}

void FunctionEditorBase::accept() {
    if (const TextId problem = checkDialogName(name_->text()); problem != TextId::None) {
        showError(problem, TextId::ErrorCaption);
        return;
    }
    // Both editors collect with an empty name, so the name has to be set after this. The counter
    // includes blanks that are dropped here: " Hall " shows 6 and is stored as "Hall".
    result_ = collect();
    result_.name = name_->text().trimmed();  // blanks before and after are not kept
    QDialog::accept();
}
