/*
 * A combo box whose entries show a 16 by 16 icon and keep the picture's name as user data, to be
 * read back later.
 */
#include "ui/CBitmapPickerCombo.h"

#include "ui/Pictures.h"

CBitmapPickerCombo::CBitmapPickerCombo(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void CBitmapPickerCombo::insertPictureItem(int index, const QString& picture, const QString& text) {
    insertItem(index, Picture(picture), text);
    setItemData(index, picture, Qt::UserRole);
}
