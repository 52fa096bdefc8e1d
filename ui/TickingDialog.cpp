/*
 * Runs a waiting session supplied by the caller as three functions: one opens it, one ticks it and
 * one tells whether its timer should go on. The dialog ends through done, either with a result
 * from the tick or with the caller's cancelResult, and run returns that number.
 */
#include "ui/TickingDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/Waits.h"
#include "ui/Mnemonics.h"
#include "ui/Pictures.h"
#include "ui/TitleWidth.h"

TickingDialog::TickingDialog(const QString& title, const QString& message, const QString& cancelText,
                             int cancelResult, QWidget* parent)
    : QDialog(parent), bar_(new QProgressBar), cancelResult_(cancelResult) {
    setWindowTitle(title);
    keepTitleWhole(*this);
    // Set before exec, which would otherwise make the dialog block the whole application.
    setWindowModality(Qt::WindowModal);
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("transmitter"), QSize(64, 59)));
    auto* label = new QLabel(message);
    label->setObjectName(QStringLiteral("messageLabel"));
    label->setWordWrap(true);
    label->setMinimumWidth(220);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    auto* cancel = new QPushButton(cancelText);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, [this] { done(cancelResult_); });
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(bar_);
    column->addWidget(cancel, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(column);
    giveMnemonics(*this);
    timer_.setInterval(Waits::DialogTickMs);
}

// When open already gives a result, it is returned and the dialog never appears. The timer
// connection lasts as long as the dialog, so a second run would also tick the first run's session.
int TickingDialog::run(std::function<std::optional<int>()> open, std::function<std::optional<int>()> tick,
                       std::function<bool()> timerRunning) {
    if (const std::optional<int> result = open()) {
        return *result;
    }
    connect(&timer_, &QTimer::timeout, this, [this, tick, timerRunning] {
        const std::optional<int> result = tick();
        bar_->setValue(std::min(bar_->value() + 1, bar_->maximum()));
        // Asked after the tick, which may have changed the answer. If the timer stops without a
        // result, the dialog stays open until it is cancelled.
        if (!timerRunning()) {
            timer_.stop();
        }
        if (result) {
            done(*result);
        }
    });
    if (timerRunning()) {
        timer_.start();
    }
    const int result = exec();
    // Cancel, Escape and closing end exec with the timer still running; without this it would keep
    // ticking the session.
    timer_.stop();
    return result;
}

// QDialog would reject on Escape and give 0 instead of the caller's cancelResult.
void TickingDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        done(cancelResult_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TickingDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    done(cancelResult_);
}
