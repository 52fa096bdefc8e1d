/*
 * Lets the user pick one string from a list with OK, Enter or a double click. The constructor
 * builds the dialog and sizes the list to the entries; the caller runs it and reads chosenIndex()
 * once it was accepted. Without entries OK is greyed and no row is current.
 */
#include "ui/EntryChooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "texts/Texts.h"
#include "ui/Mnemonics.h"
#include "ui/TitleWidth.h"

EntryChooser::EntryChooser(const Texts& texts, const QString& caption, const QStringList& entries,
                           QWidget* parent)
    : QDialog(parent), list_(new QListWidget) {
    setObjectName(QStringLiteral("entryChooser"));
    setWindowTitle(caption);
    keepTitleWhole(*this);
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("captionLabel"));
    list_->setObjectName(QStringLiteral("entryList"));
    list_->addItems(entries);
    list_->setCurrentRow(entries.isEmpty() ? -1 : 0);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Wide enough for the longest entry with the item's margins, the frame and a vertical scroll
    // bar, should the list need one; no wider than the screen leaves room for.
    int widest = 0;
    for (const QString& entry : entries) {
        widest = std::max(widest, list_->fontMetrics().horizontalAdvance(entry));
    }
    const int margins = 2 * list_->frameWidth() +
                        4 * list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                        list_->verticalScrollBar()->sizeHint().width() + 8;
    int width = widest + margins;
    // The dialog may have no place on a screen yet, so the parent's screen is asked when there is
    // a parent. On a screen 1920 wide the limit is 1728, and longer entries get the horizontal
    // scroll bar. The floor of 300 is applied after the limit and wins over it.
    if (const QScreen* screen = parent ? parent->screen() : list_->screen()) {
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    }
    list_->setMinimumWidth(std::max(width, 300));
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(texts.text(TextId::Ok), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setEnabled(!entries.isEmpty());
    QPushButton* cancel = buttons->addButton(texts.text(TextId::Cancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(list_);
    column->addWidget(buttons);
    giveMnemonics(*this);
}

// The first row is preselected, so after Cancel this still gives a row: check the dialog's result
// first.
int EntryChooser::chosenIndex() const {
    return list_->currentRow();
}
