#include "ui/ProgressWindow.h"

#include <QApplication>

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
    // Above the window that started the transfer: a dialog such as the functions window, when
    // one is open, else the owner; centred on it.
    QWidget* starter = QApplication::activeModalWidget();
    if (!starter || !starter->isVisible()) {
        starter = owner_;
    }
    dialog_ = new ProgressDialog(starter);
    dialog_->setTitle(caption_);
    dialog_->setMessage(message_);
    dialog_->setRange(maximum, 1, 0);
    dialog_->adjustSize();
    QRect frame = dialog_->frameGeometry();
    frame.moveCenter(starter->frameGeometry().center());
    dialog_->move(frame.topLeft());
    dialog_->show();
    dialog_->raise();
    QCoreApplication::processEvents();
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
