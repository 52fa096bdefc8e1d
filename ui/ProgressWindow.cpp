#include "ui/ProgressWindow.h"

#include "ui/InputDropper.h"
#include "ui/ProgressDialog.h"

ProgressWindow::~ProgressWindow() {
    end();
}

void ProgressWindow::setTexts(const QString& caption, const QString& message) {
    caption_ = caption;
    message_ = message;
}

void ProgressWindow::begin(int maximum) {
    end();
    dialog_ = new ProgressDialog(owner_);
    dialog_->setTitle(caption_);
    dialog_->setMessage(message_);
    dialog_->setRange(maximum, 1, 0);
    dialog_->show();
    dialog_->raise();
    InputDropper::processPendingEvents();
}

void ProgressWindow::set(int position) {
    if (dialog_) {
        dialog_->setPosition(position);
    }
}

void ProgressWindow::step(int steps) {
    if (dialog_) {
        dialog_->advance(steps);
    }
}

void ProgressWindow::end() {
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater();
        dialog_ = nullptr;
    }
}
