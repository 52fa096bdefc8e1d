#pragma once

#include <QDialog>

#include "texts/Texts.h"

// The notice after the DALI functions were changed: check the settings and transfer them.
class FunctionsChangedNotice : public QDialog {
    Q_OBJECT
public:
    FunctionsChangedNotice(const Texts& texts, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
