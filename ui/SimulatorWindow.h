#pragma once

#include <QWidget>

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
    SimulatorWindow(SimulatedIowKit& kit, bool german, QWidget* parent = nullptr);

Q_SIGNALS:
    // The interface was plugged in or out.
    void devicesChanged();

private:
    QString tr2(const char* german, const char* english) const;
    void addTransmitter();
    void fillTransmitters();
    void armFaults();

    SimulatedIowKit& kit_;
    bool german_;
    QTableWidget* transmitters_;
    QCheckBox* plugged_;
    QComboBox* type_;
    QCheckBox* missing_[3];
    QSpinBox* nack_;
    QSpinBox* shortAnswer_;
    QSpinBox* shortWrite_;
    QSpinBox* timeout_;
};
