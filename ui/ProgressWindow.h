#pragma once

#include <QPointer>
#include <QString>

#include "device/Progress.h"
#include "ui/ProgressDialog.h"

class QWidget;

// The progress of the core's long operations, shown in a modeless progress dialog over the
// window that started them: begin opens it, end closes it.
class ProgressWindow : public Progress {
public:
    explicit ProgressWindow(QWidget* owner) : owner_(owner) {}
    ~ProgressWindow() override;

    // The caption and message of the next dialog.
    void setTexts(const QString& caption, const QString& message);
    // The open dialog, or none.
    ProgressDialog* dialog() const { return dialog_; }

    void begin(int maximum) override;
    void set(int position) override;
    void step(int steps = 1) override;
    void end() override;

private:
    QWidget* owner_;
    QString caption_;
    QString message_;
    QPointer<ProgressDialog> dialog_;
};
