#include "ui/PictureComboBox.h"

#include <QStyleOptionComboBox>
#include <algorithm>

#include "ui/Pictures.h"

PictureComboBox::PictureComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    // Every item whole, picture included; not AdjustToContents, which resizes a combo box placed
    // without a layout each time its items change.
    setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
}

void PictureComboBox::insertPictureItem(int index, const QString& pictureName, const QString& text) {
    insertItem(index, picture(pictureName), text);
    setItemData(index, pictureName, Qt::UserRole);
}

QSize PictureComboBox::sizeHint() const {
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize contents(widest + iconSize().width() + 4, fontMetrics().height());
    const QSize needed = style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    return QComboBox::sizeHint().expandedTo(needed);
}
