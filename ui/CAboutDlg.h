#pragma once

#include <QDialog>

// The about window: banner, program name and version, and the maker's address.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
