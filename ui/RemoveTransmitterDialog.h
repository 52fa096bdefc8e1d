#pragma once

#include <QDialog>

#include "texts/Texts.h"

// Asks before a transmitter is removed from the gateway, naming it and its channel 1..32.
class RemoveTransmitterDialog : public QDialog {
    Q_OBJECT
public:
    RemoveTransmitterDialog(const Texts& texts, const QString& transmitterName, int channelNumber,
                            QWidget* parent = nullptr);
};
