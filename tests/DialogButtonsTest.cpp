/*
 * Opens the application's dialogs one after another and inspects the buttons they show for missing
 * or shared Alt+letters and for a question whose Enter is not its harmless answer. One helper
 * turns a shown dialog into a list of fault texts; the first test gathers these over the dialogs
 * it opens and checks the list once at the end, so that a single run names every clash found.
 * Dialogs that block their caller are handled by actions queued beforehand, which inspect the
 * dialog and then close it. The other two tests press real Alt+letter keys in message boxes and
 * check how letters are handed out to colliding texts.
 */
#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

#include "DialogAnswerer.h"
#include "MainWindowSetup.h"
#include "ui/AboutDialog.h"
#include "ui/DaliFunctionEditor.h"
#include "ui/EntryChooser.h"
#include "ui/FixedLevelEditor.h"
#include "ui/FunctionsChangedNotice.h"
#include "ui/InterfaceChooser.h"
#include "ui/Mnemonics.h"
#include "ui/RemoveTransmitterDialog.h"
#include "ui/TickingDialog.h"
#include "ui/TransmitterNameDialog.h"

// QVariant has to know both types, because the test data columns store their values in it and
// QFETCH reads them back.
Q_DECLARE_METATYPE(UserMessage::Buttons)
Q_DECLARE_METATYPE(UserAnswer)

// Every button of every dialog answers to an Alt+letter of its own, and a question's Enter is the
// answer that changes and deletes nothing.
class DialogButtonsTest : public QObject {
    Q_OBJECT

private:
    // What is wrong with the shown dialog's buttons: one without an Alt+letter, a letter two
    // widgets answer to, Enter on another button than the safe choice of a question.
    static QStringList faultsOf(const QString& name, QWidget* dialog, QAbstractButton* safeChoice) {
        QStringList faults;
        QMap<QString, QString> owners;  // the Alt+letter and the text that has it
        // Claims the Alt+letter of a text and returns false if it has none. "&Ja" gives the key
        // "Alt+J"; a later "&Jetzt" in the same dialog would be reported as sharing it. Texts
        // without a letter give an empty key, which is left out of the clash check. After a clash
        // the later text counts as the owner, so a third one is reported against the second.
        auto own = [&](const QString& text) {
            const QString key = QKeySequence::mnemonic(text).toString();
            if (!key.isEmpty() && owners.contains(key)) {
                faults << QStringLiteral("%1: \"%2\" and \"%3\" share %4").arg(name, owners[key], text, key);
            }
            owners.insert(key, text);
            return !key.isEmpty();
        };
        // Menu titles and radio buttons compete for the same letters as the push buttons, so they
        // claim theirs first. The result of own() is ignored for them: having no letter is a fault
        // only for a push button.
        for (const QMenuBar* bar : dialog->findChildren<QMenuBar*>()) {
            for (const QAction* action : bar->actions()) {
                own(action->text());
            }
        }
        for (const QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
            own(radio->text());
        }
        QPushButton* enter = nullptr;
        int shown = 0;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // A hidden button neither takes a letter nor counts as shown. Children of a window
            // that is not yet shown are not visible either, so the dialog has to be shown before
            // this function is called.
            if (!button->isVisible()) {
                continue;
            }
            ++shown;
            if (!own(button->text())) {
                faults << QStringLiteral("%1: \"%2\" has no mnemonic").arg(name, button->text());
            }
            if (button->isDefault()) {
                enter = button;
            }
        }
        // Without this check a dialog whose buttons were not found would pass with nothing
        // examined.
        if (shown == 0) {
            faults << QStringLiteral("%1: no button shown").arg(name);
        }
        // A null safeChoice switches the Enter check off, for dialogs that ask nothing. If no
        // visible button is the default, enter is still null and the fault says that Enter gives
        // "nothing".
        if (safeChoice && enter != safeChoice) {
            faults << QStringLiteral("%1: Enter gives \"%2\", not \"%3\"")
                          .arg(name, enter ? enter->text() : QStringLiteral("nothing"), safeChoice->text());
        }
        return faults;
    }

    // The message box's button that is not an answer: it shows and hides the details.
    static QPushButton* detailsButton(QMessageBox* box) {
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            // Either sign is enough: the action role, or a push button inside the box that the box
            // does not list among its own buttons.
            if (box->buttonRole(button) == QMessageBox::ActionRole || !box->buttons().contains(button)) {
                return button;
            }
        }
        return nullptr;
    }
    // Closes the box with one of its answers.
    static void close(QMessageBox* box) {
        // Takes the first listed button that is not the details button, since a click on that one
        // would leave the box open. Which answer this gives depends on the box's order, so callers
        // must not rely on it.
        for (QAbstractButton* button : box->buttons()) {
            if (button != detailsButton(box)) {
                button->click();
                return;
            }
        }
    }

private Q_SLOTS:
    // The letters come from the translated texts, so a clash can exist in one language and not in
    // the other; each language is a run of its own.
    void everyDialogButtonHasItsOwnMnemonicAndQuestionsDefaultToTheSafeChoice_data() {
        QTest::addColumn<int>("languageId");
        QTest::newRow("German") << int(Language::GermanId);
        QTest::newRow("English") << int(Language::EnglishId);
    }
    void everyDialogButtonHasItsOwnMnemonicAndQuestionsDefaultToTheSafeChoice() {
        QFETCH(int, languageId);
        MainWindowSetup s(languageId);
        s.connect();
        const Texts& texts = s.window->session().texts();
        QWidget* parent = s.window.get();
        QStringList faults;
        // Actions are queued here before the call that opens their dialog: showMessage returns the
        // user's answer, so nothing after it runs until the box has been closed.
        DialogAnswerer answerer;

        using Buttons = UserMessage::Buttons;
        struct Question {
            const char* name;
            Buttons buttons;
            QMessageBox::StandardButton safe;  // NoButton: not a question
            bool details;
        };
        // The safe answer is Cancel where there is one and No in the plain yes-or-no question. The
        // two messages with only OK carry NoButton, for which the box returns a null button, and
        // so skip the Enter check. Rows with details are inspected twice, before and after the
        // details are opened.
        for (const Question& question : {
                 Question{"message", Buttons::Ok, QMessageBox::NoButton, false},
                 Question{"failure with details", Buttons::Ok, QMessageBox::NoButton, true},
                 Question{"OK or cancel", Buttons::OkCancel, QMessageBox::Cancel, false},
                 Question{"yes or no", Buttons::YesNo, QMessageBox::No, false},
                 Question{"yes, no or cancel", Buttons::YesNoCancel, QMessageBox::Cancel, true},
             }) {
            answerer.boxActions.push_back([&faults, question](QMessageBox* box) {
                const QString name = QString::fromLatin1(question.name);
                faults << faultsOf(name, box, box->button(question.safe));
                if (question.details) {
                    QPushButton* details = detailsButton(box);
                    if (!details) {
                        faults << name + QStringLiteral(": no details button");
                    } else {
                        // The new text may bring another letter, which could clash with an answer
                        // that was free of clashes before, hence the second inspection.
                        details->click();  // it changes its text
                        QCoreApplication::processEvents();
                        faults << faultsOf(name + QStringLiteral(", details shown"), box,
                                           box->button(question.safe));
                    }
                }
                close(box);
            });
            UserMessage message;
            message.caption = QStringLiteral("Frage");
            message.text = QStringLiteral("Text");
            message.icon = UserMessage::Icon::Question;
            message.buttons = question.buttons;
            message.details = question.details ? QStringLiteral("Ursache: ...") : QString();
            s.window->showMessage(message);
        }

        // The dialogs that are not message boxes, each shown as the main window shows it.
        struct Dialog {
            const char* name;
            // A factory instead of a finished dialog, so that each one is built only at its turn
            // and is gone before the next is shown.
            std::function<QDialog*()> make;
            const char* safeChoice;  // the object name of a question's safe button, or null
        };
        // Only the removal of a transmitter is a question here, so it alone names a safe button;
        // the others pass null and are checked for their letters only.
        const std::vector<Dialog> dialogs = {
            {"entry chooser",
             [&] {
                 return new EntryChooser(texts, texts.text(TextId::SnapshotsCaption),
                                         {QStringLiteral("a"), QStringLiteral("b")}, parent);
             },
             nullptr},
            {"interface chooser",
             [&] {
                 return new InterfaceChooser({QStringLiteral("IO-Warrior24")},
                                             texts.text(TextId::SelectDevice),
                                             texts.text(TextId::SelectDevicePrompt),
                                             texts.text(TextId::Cancel), texts.text(TextId::Select), parent);
             },
             nullptr},
            {"remove transmitter",
             [&] { return new RemoveTransmitterDialog(texts, QStringLiteral("Flur"), 2, parent); },
             "cancelButton"},
            {"learn",
             [&] {
                 return new TickingDialog(texts.text(TextId::NewTransmitter),
                                          texts.text(TextId::PressTransmitterKey), texts.text(TextId::Cancel),
                                          3, parent);
             },
             nullptr},
            {"new transmitter's name",
             [&] { return new TransmitterNameDialog(texts, QString(), false, parent); }, nullptr},
            {"rename", [&] { return new TransmitterNameDialog(texts, QStringLiteral("Flur"), true, parent); },
             nullptr},
            {"DALI function",
             [&] {
                 return new DaliFunctionEditor(texts, {QStringLiteral("Szene"), 0xF5, 0x9F, 0}, parent);
             },
             nullptr},
            {"fixed level",
             [&] {
                 return new FixedLevelEditor(texts, {QStringLiteral("DIMMEN"), 0x3E, 0xFE, 0}, parent);
             },
             nullptr},
            {"functions changed", [&] { return new FunctionsChangedNotice(texts, parent); }, nullptr},
            {"about", [&] { return new AboutDialog(texts, parent); }, nullptr},
        };
        for (const Dialog& entry : dialogs) {
            // The main window is the parent, but the dialog is deleted here at the end of each
            // round; Qt then takes it off the parent's list of children, so it is not deleted
            // twice.
            std::unique_ptr<QDialog> dialog(entry.make());
            // show() returns at once, unlike exec(), so the dialog can be inspected without an
            // action in the queue.
            dialog->show();
            auto* safe = entry.safeChoice ? dialog->findChild<QPushButton*>(entry.safeChoice) : nullptr;
            faults << faultsOf(QString::fromLatin1(entry.name), dialog.get(), safe);
        }

        // The error boxes of the name fields: a name too short.
        for (QDialog* dialog : std::initializer_list<QDialog*>{
                 new DaliFunctionEditor(texts, {QString(), 0x03, 0xFF, 0}, parent),
                 new TransmitterNameDialog(texts, QString(), false, parent)}) {
            // Both dialogs are built before the first round. If a QVERIFY leaves the test early,
            // the second one still belongs to the main window, which deletes it.
            const std::unique_ptr<QDialog> owned(dialog);
            dialog->show();
            // Tells a box without faults from a box that never came. The check after the click
            // relies on the error box being opened and closed within click().
            bool shown = false;
            answerer.boxActions.push_back([&](QMessageBox* box) {
                shown = true;
                faults << faultsOf(QStringLiteral("name error"), box, nullptr);
                close(box);
            });
            // The two dialogs give their confirming button different object names.
            const QString okName = qobject_cast<DaliFunctionEditor*>(dialog) ? QStringLiteral("okButton")
                                                                             : QStringLiteral("applyButton");
            dialog->findChild<QPushButton*>(okName)->click();
            QVERIFY(shown);
        }

        // The functions window, as the command opens it.
        bool opened = false;
        // The window is closed through its own action, so that run() can return; the flag then
        // proves that the command opened it at all.
        answerer.dialogActions.push_back([&](QWidget* window) {
            opened = true;
            faults << faultsOf(QStringLiteral("functions window"), window, nullptr);
            window->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
        });
        s.window->run(CommandSet::DaliFunctions);
        QVERIFY(opened);

        // Qt's file dialog in both of its forms.
        const QTemporaryDir folder;
        for (const bool save : {false, true}) {
            // Rejecting the dialog stands for a user who cancels, and the choice must then come
            // back empty in the open form as well as in the save form.
            answerer.dialogActions.push_back([&faults, save](QWidget* dialog) {
                faults << faultsOf(save ? QStringLiteral("save file") : QStringLiteral("open file"), dialog,
                                   nullptr);
                qobject_cast<QDialog*>(dialog)->reject();
            });
            QVERIFY(!s.window->chooseConfigurationFile(save, folder.path()));
        }
        // One message with a fault per line.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Each row names a key and the answer it must give, for example Alt+J in German for Yes. Two
    // rows open the details first, to prove that the button's changed text does not take the
    // letter of an answer.
    void altLetterGivesTheAnswerOfItsButton_data() {
        QTest::addColumn<int>("languageId");
        QTest::addColumn<UserMessage::Buttons>("buttons");
        QTest::addColumn<bool>("details");
        QTest::addColumn<int>("key");
        QTest::addColumn<UserAnswer>("answer");
        using Buttons = UserMessage::Buttons;
        QTest::newRow("Alt+J: Ja") << int(Language::GermanId) << Buttons::YesNoCancel << false
                                   << int(Qt::Key_J) << UserAnswer::Yes;
        QTest::newRow("Alt+N: Nein") << int(Language::GermanId) << Buttons::YesNoCancel << false
                                     << int(Qt::Key_N) << UserAnswer::No;
        QTest::newRow("Alt+A: Abbrechen, the details shown")
            << int(Language::GermanId) << Buttons::YesNoCancel << true << int(Qt::Key_A)
            << UserAnswer::Cancel;
        QTest::newRow("Alt+O: OK") << int(Language::GermanId) << Buttons::OkCancel << false << int(Qt::Key_O)
                                   << UserAnswer::Ok;
        QTest::newRow("Alt+C: Cancel")
            << int(Language::EnglishId) << Buttons::OkCancel << false << int(Qt::Key_C) << UserAnswer::Cancel;
        QTest::newRow("Alt+Y: Yes, the details shown")
            << int(Language::EnglishId) << Buttons::YesNo << true << int(Qt::Key_Y) << UserAnswer::Yes;
    }
    void altLetterGivesTheAnswerOfItsButton() {
        QFETCH(int, languageId);
        QFETCH(UserMessage::Buttons, buttons);
        QFETCH(bool, details);
        QFETCH(int, key);
        QFETCH(UserAnswer, answer);
        MainWindowSetup s(languageId);
        DialogAnswerer answerer;
        // Keeps the texts and not the buttons, because they are compared after the box has closed.
        QStringList pressed;
        answerer.boxActions.push_back([&](QMessageBox* box) {
            if (details) {
                detailsButton(box)->click();
                QCoreApplication::processEvents();
            }
            QApplication::setActiveWindow(box);  // Alt+letter reaches only the active window
            QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
            // Qt holds a button pressed by its mnemonic down and clicks it 100 ms later on the
            // wall clock, which no test waits for: the test lets the pressed one go at once.
            QAbstractButton* down = nullptr;
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
                if (button->isDown()) {
                    pressed << button->text();
                    down = button;
                }
            }
            // None down means that the letter reached no button, and more than one that it was
            // ambiguous. Only a single one is clicked, which ends the box with that button's
            // answer.
            if (pressed.size() == 1) {
                down->click();
            } else {
                close(box);  // so that the test fails instead of waiting
            }
        });
        UserMessage message;
        message.caption = QStringLiteral("Frage");
        message.text = QStringLiteral("Text");
        message.icon = UserMessage::Icon::Question;
        message.buttons = buttons;
        message.details = details ? QStringLiteral("Ursache: ...") : QString();
        const UserAnswer given = s.window->showMessage(message);
        // Checked before the answer, since close() may happen to give the expected one although
        // the key did nothing.
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(given, answer);
    }

    // The rules for a dialog whose texts collide: the first letter, else the next free one; a
    // mnemonic a text has stays; "&&" is an ampersand.
    void mnemonicsTakeTheFirstFreeLetterAndKeepTheTextsOwn() {
        QDialog dialog;
        auto* column = new QVBoxLayout(&dialog);
        QList<QPushButton*> buttons;
        // "&Ja" keeps J even though "Jetzt" comes first, so "Jetzt" moves on to e. "Jede" then
        // finds J and e taken and gets d. "A && B" takes A, which leaves b to "Abbrechen". "&&"
        // holds no letter and stays as it is.
        for (const char* text : {"Jetzt", "&Ja", "Jede", "A && B", "Abbrechen", "&&", "Ja&hr"}) {
            buttons << new QPushButton(QString::fromUtf8(text));
            // The layout belongs to the dialog, so adding a button makes it the dialog's child;
            // giveMnemonics gets nothing but the dialog to find it by.
            column->addWidget(buttons.back());
        }
        giveMnemonics(dialog);
        QStringList texts;
        for (const QPushButton* button : buttons) {
            texts << button->text();
        }
        QCOMPARE(texts, (QStringList{"J&etzt", "&Ja", "Je&de", "&A && B", "A&bbrechen", "&&", "Ja&hr"}));
        // The letters given in the first pass now count as the texts' own, so a second pass has to
        // keep them.
        giveMnemonics(dialog);  // once more: nothing changes
        QStringList again;
        for (const QPushButton* button : buttons) {
            again << button->text();
        }
        QCOMPARE(again, texts);
    }
};

// Creates the QApplication that widgets need before it runs the tests.
QTEST_MAIN(DialogButtonsTest)
#include "DialogButtonsTest.moc"
