#pragma once

#include <QDialog>

#include "app/TextCatalog.h"

// The notice after the DALI functions were changed: check the settings and transfer them.
class CWarning : public QDialog {
    Q_OBJECT
public:
    CWarning(const TextCatalog& texts, const QString& languageFile, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
