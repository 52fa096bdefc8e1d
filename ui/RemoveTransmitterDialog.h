#pragma once

#include <QDialog>

#include "texts/Texts.h"

// Asks before a transmitter is removed from the gateway.
class RemoveTransmitterDialog : public QDialog {
    Q_OBJECT
public:
    RemoveTransmitterDialog(const Texts& texts, QWidget* parent = nullptr);
};
