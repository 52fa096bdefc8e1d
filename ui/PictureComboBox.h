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
    // Wide enough for the widest item with its picture, also for items added after the first show.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};
