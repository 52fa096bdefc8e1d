#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// A dialog that waits for a key press on a hand transmitter: it ticks its session every 100 ms
// and shows the ticks on a progress bar. It blocks only its parent window, so the simulator's
// window stays usable while it waits.
class TickingDialog : public QDialog {
    Q_OBJECT
public:
    TickingDialog(const QString& title, const QString& message, const QString& cancelText, int cancelResult,
                  QWidget* parent);

    void setTickInterval(int milliseconds) { timer_.setInterval(milliseconds); }
    // Opens the session, then ticks it until it gives the dialog's result.
    int run(std::function<std::optional<int>()> open, std::function<std::optional<int>()> tick,
            std::function<bool()> timerRunning);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* bar_;
    QTimer timer_;
    int cancelResult_;
};
