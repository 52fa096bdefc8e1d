#include "ui/PictureComboBox.h"

#include "ui/Pictures.h"

PictureComboBox::PictureComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void PictureComboBox::insertPictureItem(int index, const QString& pictureName, const QString& text) {
    insertItem(index, picture(pictureName), text);
    setItemData(index, pictureName, Qt::UserRole);
}
