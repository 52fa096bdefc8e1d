#pragma once

#include <QDialog>

// The about window: banner, program name and version, and the maker's address.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
