#include "ui/Mnemonics.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

namespace {

constexpr char PreferredLetter[] = "mnemonicLetter";  // kept across a change of the text

// The position of the letter after a single '&', or -1; "&&" is an ampersand of the text.
qsizetype mnemonicPosition(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return i + 1;
            }
            ++i;
        }
    }
    return -1;
}

QChar keyOf(QChar letter) {
    return letter.toUpper();
}

void take(QSet<QChar>& taken, const QString& text) {
    if (const qsizetype at = mnemonicPosition(text); at >= 0) {
        taken.insert(keyOf(text[at]));
    }
}

// The positions of the text's letters and digits, in order, the ampersands of "&&" left out.
QList<qsizetype> candidatePositions(const QString& text) {
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            ++i;  // the second of "&&"
            continue;
        }
        if (text[i].isLetterOrNumber()) {
            positions << i;
        }
    }
    return positions;
}

// The button's text with a mnemonic no other one takes; unchanged when every letter is taken.
QString withFreeMnemonic(const QString& text, const QSet<QChar>& taken, QChar preferred) {
    const QList<qsizetype> positions = candidatePositions(text);
    qsizetype chosen = -1;
    for (const qsizetype at : positions) {
        if (!preferred.isNull() && keyOf(text[at]) == preferred && !taken.contains(preferred)) {
            chosen = at;
            break;
        }
    }
    for (qsizetype i = 0; chosen < 0 && i < positions.size(); ++i) {
        if (!taken.contains(keyOf(text[positions[i]]))) {
            chosen = positions[i];
        }
    }
    if (chosen < 0) {
        return text;
    }
    QString marked = text;
    marked.insert(chosen, u'&');
    return marked;
}

// The letters the dialog's other widgets answer to with Alt.
QSet<QChar> lettersOfOtherWidgets(const QWidget& dialog) {
    QSet<QChar> taken;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<const QPushButton*>(button)) {
            take(taken, button->text());
        }
    }
    for (const QMenuBar* bar : dialog.findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions()) {
            take(taken, action->text());
        }
    }
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        take(taken, box->title());
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy()) {
            take(taken, label->text());
        }
    }
    return taken;
}

}  // namespace

void giveMnemonics(QWidget& dialog) {
    QSet<QChar> taken = lettersOfOtherWidgets(dialog);
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    QList<QPushButton*> unmarked;
    for (QPushButton* button : buttons) {
        const QString text = button->text();
        const qsizetype at = mnemonicPosition(text);
        if (at >= 0 && !taken.contains(keyOf(text[at]))) {
            taken.insert(keyOf(text[at]));
        } else {
            if (at >= 0) {
                button->setText(text.left(at - 1) + text.mid(at));  // a letter another one has
            }
            unmarked << button;
        }
    }
    for (QPushButton* button : unmarked) {
        const QString marked =
            withFreeMnemonic(button->text(), taken, button->property(PreferredLetter).value<QChar>());
        if (const qsizetype at = mnemonicPosition(marked); at >= 0) {
            taken.insert(keyOf(marked[at]));
            button->setProperty(PreferredLetter, QVariant::fromValue(keyOf(marked[at])));
            button->setText(marked);
        }
    }
    // The details button of a message box sets its own text when clicked: mark it again after.
    if (auto* box = qobject_cast<QMessageBox*>(&dialog); box && !box->property("mnemonicsKept").toBool()) {
        box->setProperty("mnemonicsKept", true);
        for (QPushButton* button : buttons) {
            QObject::connect(
                button, &QPushButton::clicked, box, [box] { giveMnemonics(*box); }, Qt::QueuedConnection);
        }
    }
}
