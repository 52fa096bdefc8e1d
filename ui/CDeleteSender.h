#pragma once

#include <QDialog>

#include "app/TextCatalog.h"

// Asks before a transmitter is removed from the gateway.
class CDeleteSender : public QDialog {
    Q_OBJECT
public:
    CDeleteSender(const TextCatalog& texts, const QString& languageFile, QWidget* parent = nullptr);
};
