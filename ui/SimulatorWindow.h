#pragma once

#include <QWidget>

#include "texts/Texts.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTableWidget;
class SimulatedIowKit;

// The simulated gateway's controls beside the main window: the hand transmitters with their
// keys A..D, plugging the interface in and out, its type, and the fault switches.
class SimulatorWindow : public QWidget {
    Q_OBJECT
public:
    SimulatorWindow(SimulatedIowKit& kit, const Texts& texts, QWidget* parent = nullptr);

Q_SIGNALS:
    // The interface was plugged in or out.
    void devicesChanged();

private:
    void addTransmitter();
    void fillTransmitters();
    void armFaults();

    SimulatedIowKit& kit_;
    Texts texts_;  // in the language at start
    QTableWidget* transmitters_;
    QCheckBox* plugged_;
    QComboBox* type_;
    QCheckBox* missing_[3];
    QSpinBox* nack_;
    QSpinBox* shortAnswer_;
    QSpinBox* shortWrite_;
    QSpinBox* timeout_;
};
