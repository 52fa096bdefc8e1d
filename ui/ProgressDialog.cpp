#include "ui/ProgressDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/Pictures.h"
#include "ui/TitleWidth.h"

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      message_(new QLabel(QStringLiteral("No Message"))),
      bar_(new QProgressBar) {
    setObjectName(QStringLiteral("progressDialog"));
    setWindowTitle(QStringLiteral("No Title"));
    setModal(false);
    // It never takes the focus: typing is dropped meanwhile anyway, and a focus it took would
    // go back to its parent only when the X server gets to it, perhaps after the next window
    // (the functions window, say) was activated.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("clock"), QSize(64, 59)));
    message_->setObjectName(QStringLiteral("messageLabel"));
    message_->setWordWrap(true);
    message_->setMinimumWidth(220);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto* column = new QVBoxLayout;
    column->addWidget(message_);
    column->addWidget(bar_);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture);
    row->addLayout(column);
}

void ProgressDialog::setTitle(const QString& title) {
    setWindowTitle(title);
    keepTitleWhole(*this);
}
void ProgressDialog::setMessage(const QString& message) {
    message_->setText(message);
}
QString ProgressDialog::message() const {
    return message_->text();
}
int ProgressDialog::position() const {
    return bar_->value();
}

void ProgressDialog::setRange(int maximum, int step, int start) {
    bar_->setRange(0, maximum);
    step_ = step;
    bar_->setValue(start);
}

// The bar only moves forward, and never past its end.
void ProgressDialog::setPosition(int position) {
    bar_->setValue(std::clamp(position, bar_->value(), bar_->maximum()));
    // Paint now; user input meanwhile is dropped, never replayed once the operation is over.
    QCoreApplication::processEvents();
}

void ProgressDialog::advance(int steps) {
    bar_->setValue(std::clamp(bar_->value() + step_ * steps, bar_->value(), bar_->maximum()));
    QCoreApplication::processEvents();
}

void ProgressDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}
