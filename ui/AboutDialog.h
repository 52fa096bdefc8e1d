#pragma once

#include <QDialog>

class Texts;

// The about window: banner, program name and version, the maker's address and the license.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const Texts& texts, QWidget* parent = nullptr);

    // "TK570 Konfigurator, Version 0.1.0": the project's version, as `tk570 --version`, the
    // configuration files and the handover sheet give it.
    static QString versionText();
};
