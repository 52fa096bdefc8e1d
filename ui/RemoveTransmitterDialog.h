#pragma once

#include <QDialog>

#include "texts/TextCatalog.h"

// Asks before a transmitter is removed from the gateway.
class RemoveTransmitterDialog : public QDialog {
    Q_OBJECT
public:
    RemoveTransmitterDialog(const TextCatalog& texts, const QString& languageFile, QWidget* parent = nullptr);
};
