#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

// The choice among several attached interfaces, listed by their serial-number texts. Select
// stays disabled until an entry is chosen, so the dialog never ends with OK but no interface.
class InterfaceChooser : public QDialog {
    Q_OBJECT
public:
    InterfaceChooser(const QStringList& interfaceTexts, const QString& title, const QString& prompt,
                     const QString& cancelText, const QString& selectText, QWidget* parent = nullptr);
    // The chosen entry, or -1.
    int chosen() const { return chosen_; }

private:
    QComboBox* list_;
    QPushButton* select_;
    int chosen_ = -1;
};
