#pragma once

#include <QObject>

#include "texts/Texts.h"

class QLabel;
class QStatusBar;

// The main window's status line: the connection state with its picture, what the running command
// does, and how many changes are not transferred yet.
class StatusLine : public QObject {
    Q_OBJECT
public:
    // Fills the window's status bar.
    StatusLine(const Texts& texts, QStatusBar* bar);

    void setTexts(bool online);
    void showConnectionState(bool online);
    // "Verbinden …" while a connect opens the interface and probes the bus.
    void showConnecting();
    // What the running command does; empty when none runs.
    void showActivity(const QString& text);
    void showUnsavedChanges(int count);
    QLabel* connectionState() const { return state_; }

private:
    const Texts& texts_;
    QLabel* title_;
    QLabel* picture_;
    QLabel* state_;
    QLabel* activity_;
    QLabel* unsaved_;
};
