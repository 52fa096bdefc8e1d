#pragma once

#include <QComboBox>
#include <QString>

// A drop-down list whose items carry a small picture beside their text.
class PictureComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PictureComboBox(QWidget* parent = nullptr);
    // Inserts the item at the index with the named picture.
    void insertPictureItem(int index, const QString& picture, const QString& text);
};
