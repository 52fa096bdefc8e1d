#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

// The modeless progress window of long device operations. Progress messages repaint it and
// every other window at once, while the operation keeps the thread busy; user input given
// meanwhile is dropped.
class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setMessage(const QString& message);
    void setRange(int maximum, int step, int start);
    void setPosition(int position);
    // Advances by as many steps, up to the end.
    void advance(int steps);
    int position() const;
    QString message() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* message_;
    QProgressBar* bar_;
    int step_ = 1;
};
