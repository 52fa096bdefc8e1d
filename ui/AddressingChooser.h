#pragma once

#include <QList>
#include <QObject>

#include "model/DaliFunction.h"

class QComboBox;
class QGridLayout;
class QRadioButton;
class QWidget;

// The addressing part of both function editors: "All", "Single" with its device list 0..63,
// "Group" with its group list 0..15; only the list of the chosen addressing is enabled.
class AddressingChooser : public QObject {
    Q_OBJECT
public:
    AddressingChooser(const QString& allText, const QString& singleText, const QString& groupText,
                      QWidget* parent);

    void addTo(QGridLayout* layout, int row);
    // Its controls in the order they stand, for the tab order.
    QList<QWidget*> controls() const;
    void set(const DaliAddress& address);
    Addressing addressing() const;
    int deviceItem() const;
    int groupItem() const;

Q_SIGNALS:
    void changed();

private:
    void update();

    QRadioButton* all_;
    QRadioButton* single_;
    QRadioButton* group_;
    QComboBox* devices_;
    QComboBox* groups_;
};
