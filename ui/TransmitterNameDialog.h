#pragma once

#include <QDialog>
#include <functional>

#include "texts/Texts.h"

class NameEdit;
class QLabel;
class QPushButton;

// The transmitter name dialog. In its new-transmitter form it cannot be cancelled; in the
// rename form Cancel and Escape leave it.
class TransmitterNameDialog : public QDialog {
    Q_OBJECT
public:
    TransmitterNameDialog(const Texts& texts, const QString& startText, bool renameForm,
                          QWidget* parent = nullptr);
    QString name() const { return name_; }
    NameEdit* field() const { return field_; }

    // A message box the dialog shows; by default a real one.
    std::function<void(TextId textId, TextId captionId)> showError;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void apply();
    void updateCounter();

    const Texts& texts_;
    bool renameForm_;
    NameEdit* field_;
    QLabel* counter_;
    QString name_;
};
