/*
 * Ties three radio buttons and two number lists together into one DALI address choice. Toggling a
 * button or calling set leads to update, which enables the list that fits the button and emits
 * changed. The getters read the widgets directly, so there is no separate copy of the choice to
 * keep in step.
 */
#include "ui/AddressingChooser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QRadioButton>

// The buttons and lists belong to the parent widget, not to this object. Sharing one parent is
// also what makes the radio buttons exclusive.
AddressingChooser::AddressingChooser(const QString& allText, const QString& singleText,
                                     const QString& groupText, QWidget* parent)
    : QObject(parent),
      all_(new QRadioButton(allText, parent)),
      single_(new QRadioButton(singleText, parent)),
      group_(new QRadioButton(groupText, parent)),
      devices_(new QComboBox(parent)),
      groups_(new QComboBox(parent)) {
    all_->setObjectName(QStringLiteral("allButton"));
    single_->setObjectName(QStringLiteral("singleButton"));
    group_->setObjectName(QStringLiteral("groupButton"));
    devices_->setObjectName(QStringLiteral("deviceList"));
    groups_->setObjectName(QStringLiteral("groupList"));
    // Each item's index equals its number, which lets set pass address.number as an index and
    // deviceItem return the index as the number.
    for (int device = 0; device <= 63; ++device) {
        devices_->addItem(QString::number(device));
    }
    for (int group = 0; group <= 15; ++group) {
        groups_->addItem(QString::number(group));
    }
    all_->setChecked(true);
    // Switching buttons toggles two of them, one off and one on, so changed goes out twice.
    for (QRadioButton* button : {all_, single_, group_}) {
        connect(button, &QRadioButton::toggled, this, &AddressingChooser::update);
    }
    update();
}

QList<QWidget*> AddressingChooser::controls() const {
    return {all_, single_, devices_, group_, groups_};
}

void AddressingChooser::addTo(QGridLayout* layout, int row) {
    layout->addWidget(all_, row, 0);
    layout->addWidget(single_, row + 1, 0);
    layout->addWidget(devices_, row + 1, 1);
    layout->addWidget(group_, row + 2, 0);
    layout->addWidget(groups_, row + 2, 1);
}

void AddressingChooser::set(const DaliAddress& address) {
    switch (address.addressing) {
        case Addressing::All:
            all_->setChecked(true);
            break;
        case Addressing::Single:
            single_->setChecked(true);
            devices_->setCurrentIndex(address.number);
            break;
        case Addressing::Group:
            group_->setChecked(true);
            groups_->setCurrentIndex(address.number);
            break;
    }
    // A new number under the button already checked toggles nothing; this call still emits changed
    // for it.
    update();
}

Addressing AddressingChooser::addressing() const {
    return single_->isChecked()  ? Addressing::Single
           : group_->isChecked() ? Addressing::Group
                                 : Addressing::All;
}

int AddressingChooser::deviceItem() const {
    return devices_->currentIndex();
}
int AddressingChooser::groupItem() const {
    return groups_->currentIndex();
}

void AddressingChooser::update() {
    devices_->setEnabled(single_->isChecked());
    groups_->setEnabled(group_->isChecked());
    Q_EMIT changed();
}
