/*
 * Drives the transmitter dialogs as a user would, with simulated keys, clicks and pasted text, and
 * checks what the widgets and the simulated gateway hold afterwards. One group of tests runs whole
 * commands in a MainWindow: Setup connects it to a simulated interface, the test queues actions in
 * a DialogAnswerer, and run() comes back once the dialogs those actions answer are done. The other
 * group builds a single dialog from the German texts and needs neither window nor gateway. Widgets
 * are mostly looked up by object name, so those names are part of what the tests depend on.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "CoreFixture.h"
#include "DialogAnswerer.h"
#include "device/Waits.h"
#include "ui/KeyPanel.h"
#include "ui/MainWindow.h"
#include "ui/NameEdit.h"
#include "ui/RemoveTransmitterDialog.h"
#include "ui/SimulatorWindow.h"
#include "ui/TransmitterNameDialog.h"

// Qt Test runs each private slot as a test of its own, apart from the one ending in _data. Setup
// and the dialogs are local to a test, so only application-wide state such as the clipboard passes
// from one test to the next.
class TransmitterDialogsTest : public QObject {
    Q_OBJECT

private:
    struct Setup {
        Setup() : texts(TK570_LANGUAGE_DIR) {
            // With 1, 2 and 5 learned, channel 3 is the first free one, which the learn tests
            // expect to be filled, and channel 5 stands in the third row, so row and channel
            // number cannot be confused.
            GatewayState state = configuredGateway();
            for (int channel : {1, 2, 5}) {
                learnChannel(state, channel);
            }
            kit.addInterface(0x1501, "00001A2B", state);
            window = std::make_unique<MainWindow>(kit, clock, texts, log, Language::GermanId);
            window->setDialogTickMs(0);
            window->show();
            QApplication::setActiveWindow(window.get());
            window->run(CommandSet::Connect);
        }
        // The order of these members matters: kit is built from clock, and window, declared last,
        // is destroyed first, while the kit, clock, texts and log it was given still exist.
        VirtualClock clock;
        SimulatedIowKit kit{clock};
        TextCatalog texts;
        LogFile log;
        std::unique_ptr<MainWindow> window;
    };

    // Dereferences the lookup unchecked: if the label's object name changes, the test crashes
    // instead of failing with a message.
    static QString counterOf(TransmitterNameDialog& dialog) {
        return dialog.findChild<QLabel*>("characterCounter")->text();
    }

private Q_SLOTS:
    void searchingKeyCOfChannelFiveSelectsRow05AndHighlightsTheKeyCNameField() {
        // Made before Setup so that it already exists while Setup connects, and is destroyed only
        // after the window.
        DialogAnswerer answerer;
        Setup s;
        // 0xA005 is the id of channel 5's transmitter and key index 2 is key C.
        answerer.dialogActions = {[&s](QWidget*) { s.kit.pressKey(0xA005, 2); }};
        s.window->run(CommandSet::SearchTransmitter);
        QTreeWidgetItem* current = s.window->channelList()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(1), QStringLiteral("05"));
        NameEdit* field = s.window->keyPanel().nameField(2);
        QCOMPARE(field->objectName(), QStringLiteral("keyNameC"));
        QCOMPARE(s.window->focusWidget(), field);
        QCOMPARE(field->palette().color(QPalette::Base), QColor(0x79, 0xCD, 0xCD));
        QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::white));
        // Another key's field must stay white: only the key that was pressed is highlighted.
        QCOMPARE(s.window->keyPanel().nameField(0)->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(s.window->keyPanel().isEnabled());
    }

    void learningThroughTheWindowNamesTheNewTransmitter() {
        DialogAnswerer answerer;
        Setup s;
        // One action per dialog, in the order they open: the learn dialog gets the key press, then
        // the name dialog gets its text and the click.
        answerer.dialogActions = {
            [&s](QWidget*) { s.kit.pressKey(0xBEEF, 0); },
            [](QWidget* dialog) {
                dialog->findChild<NameEdit*>("nameEdit")->setText(QStringLiteral("Garage"));
                dialog->findChild<QPushButton*>("applyButton")->click();
            }};
        s.window->run(CommandSet::AddTransmitter);
        // Three learned channels plus the new one; channel 3 is index 2 in the gateway's state.
        QCOMPARE(s.window->channelList()->topLevelItemCount(), 4);
        QCOMPARE(s.window->channelList()->currentItem()->text(1), QStringLiteral("03"));
        QCOMPARE(s.window->channelList()->currentItem()->text(2), QStringLiteral("Garage"));
        QVERIFY(s.kit.simInterface(0).gateway()->state().channels[2].learned);
    }

    // The learn dialog blocks only the main window: the simulator's keys can still be pressed.
    void theSimulatorWindowStaysUsableWhileTheLearnDialogWaits() {
        DialogAnswerer answerer;
        Setup s;
        SimulatorWindow simulator(s.kit, s.window->session().texts());
        simulator.show();
        simulator.findChild<QPushButton*>("newTransmitterButton")->click();
        // The click has to come from within the action, because run() below does not return while
        // the learn dialog waits.
        answerer.dialogActions = {
            [&simulator](QWidget*) {
                QTest::mouseClick(simulator.findChild<QPushButton*>("pressRow0Key0"), Qt::LeftButton);
            },
            [](QWidget* dialog) {
                dialog->findChild<NameEdit*>("nameEdit")->setText(QStringLiteral("Neu"));
                dialog->findChild<QPushButton*>("applyButton")->click();
            }};
        s.window->run(CommandSet::AddTransmitter);
        QVERIFY(answerer.texts.isEmpty());  // no time-out
        QVERIFY(s.kit.simInterface(0).gateway()->state().channels[2].learned);
    }

    // With the switch on, each report takes the interface's latency on the clock; off, a
    // transfer takes only the program's own waits.
    void theSimulatorsLatencySwitchDecidesWhetherReportsTakeTime() {
        DialogAnswerer answerer;
        Setup s;
        SimulatorWindow simulator(s.kit, s.window->session().texts());
        auto* latency = simulator.findChild<QCheckBox*>(QStringLiteral("latencyCheckBox"));
        QVERIFY(latency->isChecked());
        SimInterface& device = s.kit.simInterface(0);
        // Gives the clock time that the recorded waits do not explain, and the number of reports
        // in both directions. If the clock advances 900 ms and 300 ms of that are recorded waits,
        // 600 ms are left for the reports. Clearing the waits first keeps those of earlier runs
        // out of the difference.
        auto readTakes = [&s, &device] {
            const std::int64_t start = s.clock.nowMs();
            s.clock.clearWaits();
            const std::size_t reports = device.reportsSent() + device.reportsReceived();
            s.window->run(CommandSet::Connect);
            s.window->run(CommandSet::Disconnect);
            const std::int64_t reportTime = s.clock.nowMs() - start - s.clock.totalWaitMs();
            return std::pair{reportTime, device.reportsSent() + device.reportsReceived() - reports};
        };
        const auto [withLatency, reports] = readTakes();
        // Makes sure there was real traffic; with hardly any reports the comparison below would
        // prove little.
        QVERIFY(reports > 100);
        // Besides the reports, the connect's one look for answers a program before left behind.
        QCOMPARE(withLatency, std::int64_t(reports) * device.reportLatencyMs() + Waits::StaleAnswerTimeoutMs);
        latency->click();
        QVERIFY(!s.kit.isLatencyOn() && !device.isLatencyOn());
        QCOMPARE(readTakes().first, std::int64_t(Waits::StaleAnswerTimeoutMs));  // that look alone
    }

    void namesNeedThreeCharactersAfterTrimmingAndAreStoredTrimmed() {
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, Language::GermanId);
        TransmitterNameDialog dialog(texts, QString(), true);
        QList<int> errors;
        // Collects the error ids in place of showing them, so the test can compare them as
        // numbers.
        dialog.showError = [&errors](TextId text, TextId) { errors << static_cast<int>(text); };
        QPushButton* apply = dialog.findChild<QPushButton*>("applyButton");
        // Six characters typed, but two after trimming, which is below three: the error is
        // reported and the dialog stays unfinished.
        dialog.field()->setText(QStringLiteral("  ab  "));
        apply->click();
        QCOMPARE(errors, QList<int>{158});
        QCOMPARE(dialog.result(), 0);
        dialog.field()->setText(QStringLiteral(" abc "));
        // The counter counts the text as typed, spaces included (5), while the name handed out is
        // trimmed (3).
        QCOMPARE(counterOf(dialog), QStringLiteral("Zeichen: 5/32"));
        apply->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.name(), QStringLiteral("abc"));
    }

    void theNameFieldRefusesSeparatorsAndStopsAt32Characters() {
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, Language::GermanId);
        TransmitterNameDialog dialog(texts, QString(), false);
        dialog.show();
        // The semicolon and backslash separate fields and channels in the stored name block. They
        // are dropped without using up room: "ab" plus 30 of the 40 x make 32.
        QTest::keyClicks(dialog.field(), QStringLiteral("a;b\\") + QString(40, u'x'));
        QCOMPARE(dialog.field()->text(), QStringLiteral("ab") + QString(30, u'x'));
        QCOMPARE(counterOf(dialog), QStringLiteral("Zeichen: 32/32"));
        // The field is full at this point; without clearing it the paste would have no room.
        dialog.field()->clear();
        QApplication::clipboard()->setText(QStringLiteral("Flur;1"));
        dialog.field()->paste();
        QCOMPARE(dialog.field()->text(), QStringLiteral("Flur1"));
    }

    void escapeCancelsOnlyTheRenameForm() {
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, Language::GermanId);
        // The last argument selects the form: false for a newly learned transmitter, true for a
        // rename. The new form ignores Escape and has its cancel button disabled.
        TransmitterNameDialog newForm(texts, QString(), false);
        newForm.show();
        QTest::keyClick(&newForm, Qt::Key_Escape);
        QVERIFY(newForm.isVisible());
        QVERIFY(!newForm.findChild<QPushButton*>("cancelButton")->isEnabled());

        TransmitterNameDialog renameForm(texts, QStringLiteral("Flur"), true);
        renameForm.show();
        QTest::keyClick(&renameForm, Qt::Key_Escape);
        // Rejected is 0, the same as the result of a dialog that has not finished, so the
        // visibility check is what shows that Escape closed it.
        QVERIFY(!renameForm.isVisible());
        QCOMPARE(renameForm.result(), int(QDialog::Rejected));
    }

    // Typed and pasted text stops at 32 characters; a longer start text is shown whole and can be
    // shortened, but not lengthened.
    void theNameFieldLimitsOnlyWhatIsTypedOrPasted_data() {
        // Qt Test finds this table by the _data suffix and runs the test once per row. Names and
        // types of the columns must match the QFETCH lines.
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        const QString long40 = QStringLiteral("Treppenhaus Nord Erdgeschoss links 1234X");
        const QString short30 = QString(30, u'a');
        QTest::newRow("long start, typed") << long40 << 0 << QStringLiteral("yz") << QString() << long40;
        QTest::newRow("long start, pasted") << long40 << 0 << QString() << QStringLiteral("yz") << long40;
        // One backspace leaves 39 characters, still above 32, so the typed text is refused.
        QTest::newRow("long start shortened, typed")
            << long40 << 1 << QStringLiteral("yz") << QString() << long40.chopped(1);
        // Two places are left, so "wxyz" is cut to "wx" rather than refused whole; pasting does
        // the same.
        QTest::newRow("30, typed") << short30 << 0 << QStringLiteral("wxyz") << QString() << short30 + "wx";
        QTest::newRow("30, pasted") << short30 << 0 << QString() << QStringLiteral("wxyz") << short30 + "wx";
    }

    void theNameFieldLimitsOnlyWhatIsTypedOrPasted() {
        QFETCH(QString, start);
        QFETCH(int, backspaces);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, Language::GermanId);
        TransmitterNameDialog dialog(texts, start, true);
        dialog.show();
        QCOMPARE(dialog.field()->text(), start);
        // Puts the cursor behind the text and drops any selection, which the first key would
        // otherwise replace.
        dialog.field()->end(false);
        for (int i = 0; i < backspaces; ++i) {
            QTest::keyClick(dialog.field(), Qt::Key_Backspace);
        }
        QTest::keyClicks(dialog.field(), typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            dialog.field()->paste();
        }
        QCOMPARE(dialog.field()->text(), expected);
        // The counter may exceed its limit: an untouched long start text shows 40/32.
        QCOMPARE(counterOf(dialog), QStringLiteral("Zeichen: %1/32").arg(expected.size()));
    }

    void enterInTheRemoveDialogCancels() {
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, Language::GermanId);
        RemoveTransmitterDialog dialog(texts, QStringLiteral("Flur"), 2);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Keyboard focus is settled only once the window is active, and the key below goes to
        // whichever widget holds it, as a user's Enter would.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(dialog.focusWidget());
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

// Supplies main() with the application object. The moc file is included because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TransmitterDialogsTest)
#include "TransmitterDialogsTest.moc"
