#include "ui/PictureComboBox.h"

#include "ui/Pictures.h"

PictureComboBox::PictureComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void PictureComboBox::insertPictureItem(int index, const QString& picture, const QString& text) {
    insertItem(index, Picture(picture), text);
    setItemData(index, picture, Qt::UserRole);
}
