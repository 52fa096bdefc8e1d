#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

// Answers modal dialogs as they open, from a zero-time timer: message boxes with the planned
// action or else the planned button (OK, or Yes, when nothing is planned), other dialogs with
// the planned action.
class DialogAnswerer : public QObject {
public:
    DialogAnswerer() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

    QStringList texts;     // the text of every message box, in order
    QStringList captions;  // and its caption
    QStringList details;   // and its detailed text
    std::deque<QMessageBox::StandardButton> plan;
    std::deque<std::function<void(QMessageBox*)>> boxActions;  // taken before the plan
    std::deque<std::function<void(QWidget*)>> dialogActions;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog is marked once answered: the next one may live at the same address.
        if (!modal || modal->property("answered").toBool()) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->setProperty("answered", true);
            texts << box->text();
            captions << box->windowTitle();
            details << box->detailedText();
            if (!boxActions.empty()) {
                auto action = boxActions.front();
                boxActions.pop_front();
                action(box);
                return;
            }
            QMessageBox::StandardButton button = QMessageBox::NoButton;
            if (!plan.empty()) {
                button = plan.front();
                plan.pop_front();
            }
            QAbstractButton* chosen = button != QMessageBox::NoButton ? box->button(button) : nullptr;
            if (!chosen) {
                chosen = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)
                                                      : box->button(QMessageBox::Yes);
            }
            chosen->click();
        } else if (!dialogActions.empty()) {
            modal->setProperty("answered", true);
            auto action = dialogActions.front();
            dialogActions.pop_front();
            // Outside this timer's slot, so that dialogs the action opens get answered too.
            QTimer::singleShot(0, modal, [action, modal] { action(modal); });
        }
    }

    QTimer timer_;
};
