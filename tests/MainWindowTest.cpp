/*
 * Drives the real main window on a simulated gateway and checks what the user sees against the
 * session's records and the gateway's memory. MainWindowSetup owns kit, clock and window, while a
 * DialogAnswerer answers the modal boxes, which would otherwise block the test, and records their
 * texts. Commands run inside the call to run(), so a test acts in the middle of one through the
 * clock's hooks, which fire while the command waits. Such a hook holds references to the test's
 * locals and is cleared once the command has returned. Input meant to arrive during a command is
 * queued through the window system interface.
 */
#include <qpa/qwindowsysteminterface.h>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "CoreFixture.h"
#include "DialogAnswerer.h"
#include "DriverModel.h"
#include "MainWindowSetup.h"
#include "hardware/LinuxIowKit.h"
#include "model/ChannelTable.h"
#include "ui/MainWindow.h"
#include "ui/NameEdit.h"
#include "ui/NoticeBubble.h"
#include "ui/TransmitterNameDialog.h"

// Qt Test passes table columns as QVariant, so these two types must be declared before addColumn
// and QFETCH can use them.
Q_DECLARE_METATYPE(UserMessage::Buttons)
Q_DECLARE_METATYPE(UserAnswer)

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    using Setup = MainWindowSetup;

    // Input as the window system gives it: queued, and handled when events are next processed.
    static void postCtrlR(QWidget* window) {
        // QTest::keyClick would deliver the key at once. Asynchronous delivery leaves it in the
        // window system's queue, so it can still be waiting when a running command ends, which is
        // the situation the tests of dropped input need.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window->windowHandle(), QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window->windowHandle(), QEvent::KeyRelease, Qt::Key_R, Qt::ControlModifier);
    }
    // The event goes to the top-level window, so the target's centre is given in that window's
    // coordinates and in screen coordinates. The first button argument is the state after the
    // event: left held for the press, none for the release. The window must have been shown, since
    // it has no window handle before.
    static void postClick(QWidget* target) {
        QWidget* window = target->window();
        const QPointF local = target->mapTo(window, target->rect().center());
        const QPointF global = target->mapToGlobal(target->rect().center());
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    }
    // Enter on the box's focused button, as a user gives it. A box that ignores Enter is closed
    // with its first button, so that the test fails instead of waiting.
    static void pressEnter(QMessageBox* box) {
        // A box without a focused child takes the key itself, so there is a receiver either way.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        if (box->isVisible()) {
            box->buttons().front()->click();
        }
    }

private Q_SLOTS:
    void twoKeyFunctionOnKeyADisablesKeyBAndAOneKeyFunctionEnablesItAgain() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        // Rows count the learned channels, records count all channels from 0. Rows 0, 1 and 2 are
        // channels 02, 05 and 09, which are records 1, 4 and 8.
        s.selectRow(0);  // channel 02
        s.choose(0, 1);  // function 2: two-key
        QVERIFY(!s.combo(1)->isEnabled());
        QVERIFY(!s.window->keyPanel().nameField(1)->isEnabled());
        QCOMPARE(s.combo(1)->currentIndex(), 1);
        // Function 2 is item 1: key A's code is 1 * 2 = 2, and key B follows with 2 + 1 = 3.
        QCOMPARE(int(s.record(1).keyCodes[1]), 3);
        s.choose(0, 2);  // function 3: one-key
        QVERIFY(s.combo(1)->isEnabled());
        QCOMPARE(s.combo(1)->currentIndex(), 2);
        // Key B held the second half of the function just replaced, so it takes over key A's new
        // one: item 2, code 2 * 2 = 4, without the second-key bit.
        QCOMPARE(int(s.record(1).keyCodes[1]), 4);
    }

    void twoKeyFunctionOnKeyDIsRefusedAsNotPossible() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);
        // Key D first gets an allowed function, item 7 with code 14, so that the refusal below has
        // a known value to go back to. The single recorded text also shows that this first choice
        // raised no message.
        s.choose(3, 7);
        s.choose(3, 3);  // function 4: two-key
        QCOMPARE(
            answerer.texts,
            QStringList{QStringLiteral("Für diese Taste ist eine zwei Tasten Steuerung nicht möglich.")});
        QCOMPARE(s.combo(3)->currentIndex(), 7);
        QCOMPARE(int(s.record(1).keyCodes[3]), 14);
    }

    void selectingAChannelWhoseKeyBHoldsATwoKeyFunctionMovesItToTheFirstOneKeyFunction() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(1);  // channel 05: A = 4 (function 3), B = 3 (function 2, two-key)
        QCOMPARE(s.combo(0)->currentIndex(), 2);
        QCOMPARE(s.combo(1)->currentIndex(), 0);
        // Selecting the row is enough to change the record: code 3 belongs to a two-key function
        // that key A does not hold, so key B moves to item 0. Key B stays enabled because key A's
        // function is one-key.
        QCOMPARE(int(s.record(4).keyCodes[1]), 0);
        QVERIFY(s.combo(1)->isEnabled());
    }

    void ctrlWOfflineDoesNothingAndOnlineAsksFirst() {
        DialogAnswerer answerer;
        Setup s;
        s.activate();
        QTest::keyClick(s.window.get(), Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(answerer.texts.isEmpty());
        // The interface's log is empty, so the shortcut caused no traffic at all, not merely no
        // question.
        QVERIFY(s.kit.simInterface(0).log().empty());

        s.connect();
        s.activate();
        // Cancel ends the command at its first question, which is why just one text is recorded: a
        // completed write would add a closing notice.
        answerer.plan = {QMessageBox::Cancel};
        QTest::keyClick(s.window.get(), Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(answerer.texts[0].contains(QStringLiteral("übertragen")));
    }

    void arrowKeysSelectARowAndEnableRenameAndRemove() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        // Being online is not enough for these commands; they also need a selected row, and none
        // is selected after connecting.
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::RemoveTransmitter));
        QVERIFY(!s.window->commands().isButtonEnabled(CommandSet::RenameTransmitter));
        s.window->channelList()->setFocus();
        QTest::keyClick(s.window->channelList(), Qt::Key_Down);
        QTest::keyClick(s.window->channelList(), Qt::Key_Down);
        QVERIFY(!s.window->channelList()->selectedItems().isEmpty());
        QVERIFY(s.window->commands().isMenuEnabled(CommandSet::RemoveTransmitter));
        QVERIFY(s.window->commands().isMenuEnabled(CommandSet::RenameTransmitter));
        QVERIFY(s.window->commands().isButtonEnabled(CommandSet::RemoveTransmitter));
        QVERIFY(s.window->commands().isButtonEnabled(CommandSet::RenameTransmitter));
        QVERIFY(s.window->keyPanel().isEnabled());
    }

    // Settings › fixed waits forces the EEPROM's fixed timing; the check mark outlives a
    // language switch, which rebuilds the menus.
    void theFixedTimingItemForcesTheFixedWaits() {
        Setup s;
        QAction* item = s.action("fixedTimingAction");
        QVERIFY(item && item->isCheckable() && !item->isChecked());
        QVERIFY(s.window->session().usesFastTiming());
        item->trigger();
        QVERIFY(s.window->session().fixedTimingForced());
        QVERIFY(!s.window->session().usesFastTiming());
        s.window->run(CommandSet::SelectEnglish);
        // The action is looked up by name again, because the language switch has rebuilt the menus
        // and the pointer in item may no longer be valid.
        QVERIFY(s.action("fixedTimingAction")->isChecked());
        s.action("fixedTimingAction")->trigger();
        QVERIFY(s.window->session().usesFastTiming());
    }

    void theLanguageMenuChecksTheLanguageInUse() {
        Setup s;
        QVERIFY(s.action("selectGermanAction")->isChecked());
        QVERIFY(!s.action("selectEnglishAction")->isChecked());
        s.window->run(CommandSet::SelectEnglish);
        QVERIFY(!s.action("selectGermanAction")->isChecked());
        QVERIFY(s.action("selectEnglishAction")->isChecked());
    }

    void languageSwitchWhileOnlineKeepsConnectDisabledAndDisconnectEnabled() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.window->run(CommandSet::SelectEnglish);
        QCoreApplication::processEvents();
        QCOMPARE(s.window->menuBar()->actions().first()->text(), QStringLiteral("&File"));
        // The rebuilt menu and tool bar have to take over the online state. Both are checked for
        // both commands, since a rebuild that fell back to the offline state would offer Connect
        // during a live connection.
        QVERIFY(!s.window->commands().isButtonEnabled(CommandSet::Connect));
        QVERIFY(s.window->commands().isButtonEnabled(CommandSet::Disconnect));
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::Connect));
        QVERIFY(s.window->commands().isMenuEnabled(CommandSet::Disconnect));
        QVERIFY(s.action("connectButton") && s.action("disconnectButton"));
        QCOMPARE(s.window->statusText()->text(), QStringLiteral("Online"));
        QCOMPARE(s.window->findChild<QLabel*>("keyLabelA")->text(), QStringLiteral("Key A"));
    }

    void englishWithoutTheEnglishFileShowsEnglishMenusWithGermanTexts() {
        QTemporaryDir noLanguageFiles;
        // The folder is empty, so the window has no language file to read. The menu titles come
        // from the English texts the program carries, whereas the key label falls back to the
        // built-in German text.
        Setup s(2057, noLanguageFiles.path());
        QCOMPARE(s.window->menuBar()->actions().first()->text(), QStringLiteral("&File"));
        QCOMPARE(s.window->menuBar()->actions().at(1)->text(), QStringLiteral("&Edit"));
        QCOMPARE(s.window->menuBar()->actions().at(2)->text(), QStringLiteral("&Settings"));
        QCOMPARE(s.window->findChild<QLabel*>("keyLabelA")->text(), QStringLiteral("Taste A"));
        QCOMPARE(s.window->statusText()->text(), QStringLiteral("Offline"));
    }

    void aNumberFoundNowhereShowsQuestionMarks() {
        DialogAnswerer answerer;
        Setup s;
        // The cast makes an id that no text has, so the lookup runs through its sources and ends
        // at the question marks.
        s.window->session().messages().show({static_cast<TextId>(4242)}, TextId::NoteCaption,
                                            UserMessage::Icon::Information);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("???")});
    }

    void theWindowKeepsItsMinimumSize() {
        Setup s;
        // The bounds leave some slack: 660 - 20 = 640 wide and 500 - 40 = 460 high. The resize
        // below asks for 300 by 200, well under both, so the window has to hold its minimum.
        QVERIFY(s.window->minimumSize().width() >= 660 - 20);
        QVERIFY(s.window->minimumSize().height() >= 500 - 40);
        s.window->resize(300, 200);
        QCoreApplication::processEvents();
        QVERIFY(s.window->width() >= s.window->minimumSize().width());
        QVERIFY(s.window->height() >= s.window->minimumSize().height());
    }

    void unsavedChangesAreAskedAboutOnDisconnectAndExit() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);
        QTest::keyClicks(s.window->keyPanel().nameField(2), QStringLiteral("Neu"));
        QCOMPARE(s.record(1).keyNames[2], QStringLiteral("Neu"));

        // The two answers are used in order, one for the disconnect question and one for the
        // question on closing. With both cancelled, the connection and the window have to be as
        // before.
        answerer.plan = {QMessageBox::Cancel, QMessageBox::Cancel};
        s.window->run(CommandSet::Disconnect);
        QVERIFY(s.window->session().link().hasInterface());
        QCOMPARE(answerer.captions.last(), QStringLiteral("Verbindung trennen"));
        QVERIFY(!s.window->close());
        QCOMPARE(answerer.captions.last(), QStringLiteral("Beenden"));
        QVERIFY(answerer.texts.last().startsWith(QStringLiteral("Es wurden Änderungen vorgenommen.")));
        QVERIFY(s.window->isVisible());

        answerer.plan = {QMessageBox::Ok};
        QVERIFY(s.window->close());
        // A confirmed close also gives the interface back, so the kit holds none afterwards.
        QVERIFY(!s.kit.count());
    }

    // A factory reset cut by a pulled cable: the next program's connect says so and, answered
    // Yes, leaves the factory state.
    void aFactoryResetCutShortIsOfferedAndCompletedAtTheNextConnect() {
        DialogAnswerer answerer;
        QTemporaryDir settings;
        Setup s;
        s.window->setSettingsFolder(settings.path());
        s.connect();
        int answers = 0;
        // The hook counts the command's event runs and pulls the cable at the 600th. That number
        // depends on how often the reset waits, so a change to its waits can move the cut; the
        // checks on address 0x1C00 and channel 2 below confirm where it fell.
        s.clock.onEventsRun = [&] {
            if (++answers == 600) {
                s.kit.unplug(0);  // inside the clearing of the memory
            }
        };
        s.window->run(CommandSet::FactorySettings);
        s.clock.onEventsRun = nullptr;
        // The loss is handled after the reset has returned, when deviceChanged reports it; the
        // program then ends with status 1.
        s.window->deviceChanged();
        QCOMPARE(s.endedWith, 1);
        // The cut has to fall between two steps: channel 2 is already forgotten, but the clearing
        // has not reached 0x1C00. A cut outside that range would leave a different half-finished
        // state, and the test would no longer cover this one.
        QVERIFY(s.gateway().eeprom[0x1C00] != '0');
        QVERIFY(!s.gateway().channels[1].learned);
        s.kit.plug(0);

        // The second window stands for the next start of the program. It shares the kit, and so
        // the half-cleared gateway, and it needs the same settings folder, set before Connect,
        // because the note about the unfinished reset is kept there.
        MainWindow next(s.kit, s.clock, s.texts, s.log, Language::GermanId);
        next.setSettingsFolder(settings.path());
        next.show();
        // The texts of the first run are dropped, so that the first one recorded from here is the
        // new window's question.
        answerer.texts.clear();
        next.run(CommandSet::Connect);  // the question is answered Yes
        QCoreApplication::processEvents();
        QVERIFY(!answerer.texts.isEmpty());
        QVERIFY(answerer.texts.first().startsWith(QStringLiteral(
            "Das Zurücksetzen dieses TK570 auf die Werkseinstellungen wurde nicht abgeschlossen")));
        QVERIFY(answerer.texts.contains(QStringLiteral("Die Werkseinstellungen wurden wiederhergestellt.")));
        // The finished state is 0x1C00 characters '0' from address 0, followed at 0x1C00 by the
        // default names block.
        QCOMPARE(textAt(s.gateway(), 0, 0x1C00), QString(0x1C00, u'0'));
        QCOMPARE(textAt(s.gateway(), 0x1C00, static_cast<int>(defaultGermanNamesBlock().size())),
                 defaultGermanNamesBlock());
        for (const TransceiverChannel& channel : s.gateway().channels) {
            QVERIFY(!channel.learned);
        }
        // The note carries the interface's serial number in its file name. It has to be gone after
        // the completed reset, or the next connect would ask again.
        QVERIFY(!QFile::exists(settings.filePath(QStringLiteral("unfinished-transfer-00001A2B.txt"))));
    }

    void losingTheInterfaceSaysTheConnectionWasInterruptedAndEndsWithStatusOne() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.kit.unplug(0);
        // The test reports the change itself, where a running program is told by the system.
        // Pulling the interface from the kit just takes it away; the window's reaction starts with
        // this call.
        s.window->deviceChanged();
        QCOMPARE(answerer.captions.last(), QStringLiteral("Verbindung verloren"));
        QVERIFY(answerer.texts.last().startsWith(QStringLiteral("Die Verbindung wurde unterbrochen.")));
        QCOMPARE(s.endedWith, 1);
    }

    // Through the Linux backend, over a driver whose nodes refuse the user: the box keeps its
    // text and shows why behind its details button.
    void aConnectWithoutAccessToTheInterfaceShowsWhyInTheBoxDetails() {
        DialogAnswerer answerer;
        // The setup is built by hand here because MainWindowSetup brings a simulated kit, while
        // this test needs the Linux backend on a driver model.
        VirtualClock clock;
        DriverModel driver(clock);
        driver.addChip("00001A2B", 0x1501);
        driver.addNode("00001A2B", 0);
        driver.addNode("00001A2B", 1);
        driver.denyAccess("00001A2B");
        LinuxIowKit kit(driver);
        TextCatalog texts(QStringLiteral(TK570_LANGUAGE_DIR));
        LogFile log;
        MainWindow window(kit, clock, texts, log, Language::GermanId);
        window.show();
        window.run(CommandSet::Connect);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Es konnte keine Verbindung aufgebaut werden.")});
        QCOMPARE(answerer.details.size(), 1);
        // Only the start is compared, because advice follows the cause and the system's words: the
        // name of the rules file and the README section, checked below.
        QVERIFY2(answerer.details[0].startsWith(QStringLiteral("Ursache: USB-Interface: Zugriff verweigert.\n"
                                                               "Das System meldet: /dev/usb/iowarrior0: "
                                                               "Permission denied\n")),
                 qPrintable(answerer.details[0]));
        QVERIFY(answerer.details[0].contains(QStringLiteral("60-tk570-iowarrior.rules")));
        QVERIFY(answerer.details[0].contains(QStringLiteral("README, Abschnitt „Real hardware“")));
    }

    void nameFieldsRefuseSeparatorsAlsoWhenPastedOrSet() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);
        NameEdit* field = s.window->keyPanel().nameField(0);
        field->clear();
        // The semicolon and the backslash divide the fields and channels of the names block in the
        // gateway, so one inside a name would shift what follows when the block is read back. They
        // are dropped whether typed or set.
        QTest::keyClicks(field, QStringLiteral("a;b\\c"));
        QCOMPARE(field->text(), QStringLiteral("abc"));
        field->setText(QStringLiteral("Licht;Aus\\1 €"));
        // The euro sign goes as well, while the blank before it stays in the field. The record
        // already holds the name without that blank.
        QCOMPARE(field->text(), QStringLiteral("LichtAus1 "));
        QCOMPARE(s.record(1).keyNames[0], QStringLiteral("LichtAus1"));  // the blank after it is not kept
        QVERIFY(!field->lastNotice().isEmpty());
        QCOMPARE(field->maxLength(), 32);
    }

    // A tab or line break pasted into a name is removed, and the user is told beside the field,
    // briefly, by a notice a click goes through; blanks around an entered name are dropped.
    void namesRefuseControlCharactersAndLoseTheBlanksAroundThem() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);
        NameEdit* field = s.window->keyPanel().nameField(0);
        field->setFocus();
        field->setText(QStringLiteral("  Licht\tan\n "));
        QCOMPARE(field->text(), QStringLiteral("  Lichtan "));
        QCOMPARE(s.record(1).keyNames[0], QStringLiteral("Lichtan"));
        // Until editing ends, the field keeps the blanks and just the record is trimmed. Trimming
        // the field at each keystroke would make it impossible to type a blank between two words.
        // The signal is emitted by hand, in place of leaving the field.
        Q_EMIT field->editingFinished();
        QCOMPARE(field->text(), QStringLiteral("Lichtan"));

        NoticeBubble* notice = field->notice();
        QVERIFY(notice && notice->isVisible());
        // With this flag clicks pass through to what lies beneath, so the notice cannot block the
        // user in the seconds it is shown.
        QVERIFY(notice->windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(notice->hideTimer().isActive() && notice->hideTimer().interval() <= 3000);
        const QRect fieldArea(field->mapToGlobal(QPoint(0, 0)), field->size());
        // The notice stands to the right of its field, and the loop checks that it covers none of
        // the other three name fields.
        QVERIFY(notice->geometry().left() >= fieldArea.right());
        for (int k = 1; k < 4; ++k) {
            NameEdit* other = s.window->keyPanel().nameField(k);
            QVERIFY(!notice->geometry().intersects(QRect(other->mapToGlobal(QPoint(0, 0)), other->size())));
        }
    }

    // The search marks the found key's name; showing another transmitter takes the mark away,
    // also when that transmitter's name for the key is the same text.
    void theSearchMarkGoesWhenAnotherTransmitterIsShown() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.window->showFoundKey(4, 1);  // channel 5, key B: no name, as channel 9's key B
        NameEdit* field = s.window->keyPanel().nameField(1);
        QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), QColor(0x79, 0xCD, 0xCD));
        // Channels 5 and 9 both have no name for key B, so the field's text stays empty and
        // QLineEdit sends no change signal. The mark therefore has to be taken away by the switch
        // of channel itself.
        s.selectRow(2);
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    }

    void clickingEmptySpaceOfTheListClearsTheKeyPanel() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(2);
        QVERIFY(s.window->keyPanel().isEnabled());
        // The click lands five pixels above the lower edge of the viewport, below the three rows.
        // It goes to the viewport because that widget receives the mouse events of a tree widget.
        QTest::mouseClick(s.window->channelList()->viewport(), Qt::LeftButton, {},
                          QPoint(10, s.window->channelList()->viewport()->height() - 5));
        QVERIFY(!s.window->keyPanel().isEnabled());
        // The value -1 means that no channel is shown. Clearing the panel but leaving the old
        // index would keep later commands tied to a channel the user has left.
        QCOMPARE(s.window->session().model().currentChannel, -1);
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::RenameTransmitter));
    }

    void namesLongerThan32CharactersFromTheGatewayShowWholeAndStayUnchanged() {
        const QString transmitterName = QStringLiteral("Treppenhaus Nord Erdgeschoss links 1234");
        const QString keyName = QStringLiteral("Deckenlicht Flur und Treppe bis Keller!");
        // Both names are 39 characters long, over the field's limit of 32. The sizes are checked
        // so that a reworded name cannot slip under the limit and leave the test without its
        // point.
        QCOMPARE(transmitterName.size(), 39);
        QCOMPARE(keyName.size(), 39);
        DialogAnswerer answerer;
        Setup s(Language::GermanId, TK570_LANGUAGE_DIR,
                TestGateway(TestNamesBlock(transmitterName, keyName)));
        s.connect();
        s.selectRow(0);
        NameEdit* field = s.window->keyPanel().nameField(0);
        QCOMPARE(field->text(), keyName);
        QCOMPARE(s.window->channelList()->topLevelItem(0)->text(2), transmitterName);
        // Showing a long name must not count as an edit: if the field cut it to 32 characters and
        // the record followed, a change would appear here that the user had not made.
        QCOMPARE(countUnsavedChanges(s.window->session().model().channels,
                                     s.window->session().model().savedChannels),
                 0);

        field->setFocus();
        // The cursor goes to the end with nothing selected, so the typed letters would be appended
        // and not replace a selection.
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("xy"));
        QCOMPARE(field->text(), keyName);
        // The Backspace leaves 38 characters, still above 32, so the following "z" is refused: a
        // name over the limit may shrink but not grow.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QStringLiteral("z"));  // shortened, it may not grow again
        QCOMPARE(field->text(), keyName.chopped(1));
        QCOMPARE(s.record(1).keyNames[0], keyName.chopped(1));

        QString renameStart;
        // The action notes the text the dialog starts with and then rejects it, so this look at
        // the long transmitter name adds no edit of its own.
        answerer.dialogActions = {[&renameStart](QWidget* dialog) {
            renameStart = qobject_cast<TransmitterNameDialog*>(dialog)->field()->text();
            qobject_cast<QDialog*>(dialog)->reject();
        }};
        s.window->run(CommandSet::RenameTransmitter);
        QCOMPARE(renameStart, transmitterName);

        s.window->run(CommandSet::WriteConfiguration);  // the question and the notice answered with OK
        const QString written = textAt(s.gateway(), 0x0000, 200);
        // The memory holds the transmitter name at its full 39 characters and the key name at the
        // 38 left after the Backspace, so the limit of the field cuts nothing on the way to the
        // gateway either.
        QVERIFY2(written.contains(QStringLiteral("2;%1;%2;").arg(transmitterName, keyName.chopped(1))),
                 qPrintable(written));
    }

    void writingTheConfigurationKeepsTheShownChannelSelected() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(1);  // channel 05
        QTest::keyClicks(s.window->keyPanel().nameField(2), QStringLiteral("Neu"));
        s.window->run(CommandSet::WriteConfiguration);
        // The two recorded texts show that the write ran to its end; with the question alone, the
        // selection would have survived trivially.
        QCOMPARE(answerer.texts.size(), 2);  // the question and the notice, both with OK

        const QList<QTreeWidgetItem*> selected = s.window->channelList()->selectedItems();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front()->text(1), QStringLiteral("05"));
        // The shown channel is held twice, as row 1 of the list and as record 4. Both must still
        // point at channel 05, or the panel and the list would speak of different transmitters.
        QCOMPARE(s.window->session().model().selectedRow, 1);
        QCOMPARE(s.window->session().model().currentChannel, 4);
        QVERIFY(s.window->keyPanel().isEnabled());
        QCOMPARE(s.window->keyPanel().nameField(2)->text(), QStringLiteral("Neu"));
        for (auto command : {CommandSet::RenameTransmitter, CommandSet::RemoveTransmitter}) {
            QVERIFY(s.window->commands().isMenuEnabled(command));
            QVERIFY(s.window->commands().isButtonEnabled(command));
        }
    }

    void aListWithoutTheShownChannelLeavesNothingSelectedAndRenameAndRemoveOff() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(1);
        std::vector<ChannelRow> rows = s.window->session().model().rows();
        // The row taken out is that of channel 05, the channel shown. Row 1 now belongs to channel
        // 09, so restoring the selection by row number would silently show another transmitter.
        rows.erase(rows.begin() + 1);
        s.window->showChannelRows(rows);
        QVERIFY(s.window->channelList()->selectedItems().isEmpty());
        QCOMPARE(s.window->session().model().selectedRow, -1);
        QCOMPARE(s.window->session().model().currentChannel, -1);
        QVERIFY(!s.window->keyPanel().isEnabled());
        QVERIFY(s.window->keyPanel().nameField(0)->text().isEmpty());
        for (auto command : {CommandSet::RenameTransmitter, CommandSet::RemoveTransmitter}) {
            QVERIFY(!s.window->commands().isMenuEnabled(command));
            QVERIFY(!s.window->commands().isButtonEnabled(command));
        }
    }

    void enterAnswersAQuestionWithItsSafeChoice_data() {
        QTest::addColumn<UserMessage::Buttons>("buttons");
        // The answers follow one rule: Enter takes Cancel where there is one, otherwise No, and Ok
        // when it is the sole button. Enter pressed without reading can thus not confirm a
        // question.
        QTest::addColumn<UserAnswer>("answer");
        QTest::newRow("notice") << UserMessage::Buttons::Ok << UserAnswer::Ok;
        QTest::newRow("ok or cancel") << UserMessage::Buttons::OkCancel << UserAnswer::Cancel;
        QTest::newRow("yes or no") << UserMessage::Buttons::YesNo << UserAnswer::No;
        QTest::newRow("yes, no or cancel") << UserMessage::Buttons::YesNoCancel << UserAnswer::Cancel;
    }

    void enterAnswersAQuestionWithItsSafeChoice() {
        QFETCH(UserMessage::Buttons, buttons);
        QFETCH(UserAnswer, answer);
        DialogAnswerer answerer;
        // The action replaces the planned answer with a real key press, so the result depends on
        // the button the box itself has focused.
        answerer.boxActions = {pressEnter};
        Setup s;
        UserMessage question;
        question.text = QStringLiteral("?");
        question.icon = UserMessage::Icon::Question;
        question.buttons = buttons;
        QCOMPARE(s.window->showMessage(question), answer);
    }

    void enterOnTheDisconnectQuestionKeepsTheConnectionAndTheChanges() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);
        QTest::keyClicks(s.window->keyPanel().nameField(2), QStringLiteral("Neu"));
        // No answer is planned for the question; Enter reaches its default button, Cancel, and so
        // both the connection and the typed name have to remain.
        answerer.boxActions = {pressEnter};
        s.window->run(CommandSet::Disconnect);
        QCOMPARE(answerer.captions.last(), QStringLiteral("Verbindung trennen"));
        QVERIFY(s.window->session().link().hasInterface());
        QCOMPARE(s.record(1).keyNames[2], QStringLiteral("Neu"));
    }

    void inputGivenWhileAReadRunsIsDroppedNotReplayed_data() {
        QTest::addColumn<bool>("clicks");
        QTest::newRow("Ctrl+R") << false;
        QTest::newRow("clicks on the read button") << true;
    }

    void inputGivenWhileAReadRunsIsDroppedNotReplayed() {
        QFETCH(bool, clicks);
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.activate();
        // A first read without disturbance gives the measure: the number of waits that one read
        // takes. Earlier waits, such as those of the connect, are cleared so that they do not
        // count.
        s.clock.clearWaits();
        s.window->run(CommandSet::ReadConfiguration);
        QCoreApplication::processEvents();
        const std::vector<int> oneRead = s.clock.waits();
        QVERIFY(!oneRead.empty());

        s.clock.clearWaits();
        // The tool bar button is an action of its own, apart from the menu's. A click needs the
        // widget that shows it, which the tool bar gives for the action.
        QWidget* readButton =
            s.window->commands().toolBar()->widgetForAction(s.action("readConfigurationButton"));
        QVERIFY(readButton);
        int given = 0;
        // The hook runs after each wait of the read and posts one input at each of the first
        // three, so that they arrive while the read is under way.
        s.clock.afterWait = [&] {
            if (given < 3) {
                ++given;
                clicks ? postClick(readButton) : postCtrlR(s.window.get());
            }
        };
        s.window->run(CommandSet::ReadConfiguration);
        s.clock.afterWait = nullptr;
        s.activate();  // the progress window took the activation, and shortcuts need it back
        // Input that survived the read would be handled in these rounds. Without them a replay
        // could stay in the queue and go unseen.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
        QCOMPARE(given, 3);
        // A replayed read would add its own waits, so an equal number shows that a single read
        // ran. The count of three above makes sure that there was input to drop.
        QCOMPARE(s.clock.waits().size(), oneRead.size());  // one read ran, none was replayed
        QVERIFY(answerer.texts.isEmpty());
    }

    // While a command runs, the window's fields and commands are disabled and look it: a
    // shortcut given meanwhile starts nothing, then or afterwards. Outside a command it works.
    void whileACommandRunsTheWindowsFieldsAndCommandsAreDisabled() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.activate();
        int reads = 0;
        // What is counted is the action being triggered, not a read being done. A shortcut that
        // got through and was then turned away by the runner would still raise the count.
        connect(s.action("readConfigurationAction"), &QAction::triggered, [&reads] { ++reads; });
        // The checks run as a command of their own, without gateway traffic. A failed QVERIFY in
        // the function leaves just that function, and Qt Test still marks the test as failed.
        bool ran = s.window->runner().run([&] {
            QVERIFY(!s.window->channelList()->isEnabled());
            QVERIFY(!s.window->keyPanel().nameField(0)->isEnabled());
            QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::ReadConfiguration));
            QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::About));
            postCtrlR(s.window.get());
            QCoreApplication::processEvents();
        });
        QVERIFY(ran);
        QCoreApplication::processEvents();
        QCOMPARE(reads, 0);
        QVERIFY(s.window->channelList()->isEnabled());
        QVERIFY(s.window->commands().isMenuEnabled(CommandSet::ReadConfiguration));
        // The counter-check: the same key now triggers once, so the zero above came from the
        // running command and not from a shortcut that does not reach the window.
        postCtrlR(s.window.get());  // outside a command, the key works
        QCoreApplication::processEvents();
        QCOMPARE(reads, 1);
    }

    // Every way in to the gateway goes through one door: closing the window, a device change
    // and a second shortcut given while a read runs start nothing inside it; the device change
    // is looked at once the read is over. Closing runs the leave sequence through the same
    // door, so a shortcut given during it starts no read either.
    void noSecondCommandStartsWhileOneRuns() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.activate();
        s.window->show();
        int started = 0;
        // The signal comes at the start and the end of a command. Adding the bool counts 1 for a
        // start and 0 for an end, so the total is the number of commands started.
        connect(&s.window->runner(), &CommandRunner::busyChanged, [&started](bool busy) { started += busy; });
        bool given = false;
        s.clock.afterWait = [&] {
            if (!given) {
                // The flag is set before the actions, because they process events and could bring
                // the hook in again; the inputs are to be given once.
                given = true;
                QVERIFY(!s.window->close());
                // Given during the read, the change is remembered and looked at afterwards, which
                // accounts for the second start counted below. The refused close and the shortcut
                // add none.
                s.window->deviceChanged();
                postCtrlR(s.window.get());
                QCoreApplication::processEvents();
            }
        };
        s.window->run(CommandSet::ReadConfiguration);
        s.clock.afterWait = nullptr;
        QVERIFY(given);
        QCOMPARE(started, 2);  // the read, then the device change's look once it was over
        QVERIFY(s.window->isVisible());
        QVERIFY(answerer.texts.isEmpty());

        // The counters start afresh for the second half, where closing is the running command and
        // the inputs arrive during its waits.
        started = 0;
        given = false;
        s.clock.afterWait = [&] {
            if (!given) {
                given = true;
                postCtrlR(s.window.get());
                // A second close, as the window manager's close button gives it.
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    s.window->windowHandle());
                QCoreApplication::processEvents();
            }
        };
        QVERIFY(s.window->close());
        s.clock.afterWait = nullptr;
        QVERIFY(given);
        // Closing counts as one command. Neither the shortcut nor the second close, both handled
        // while it ran, started another.
        QCOMPARE(started, 1);
        QVERIFY(!s.window->session().link().hasInterface());
    }

    // An interface pulled while a command runs is shown in the status line at once; the loss's
    // reaction (its message, the window offline) follows once the command is over.
    void anInterfacePulledDuringACommandIsShownAtOnce() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        QString shownDuring;
        bool pulled = false;
        s.clock.afterWait = [&] {
            if (!pulled) {
                pulled = true;
                // The interface has to be gone before deviceChanged is called, since the window
                // then looks at what is still there.
                s.kit.unplug(0);
                s.window->deviceChanged();
                // The status text is copied inside the hook. Read after the command, it would be
                // "Offline" in either case and would not show when the change appeared.
                shownDuring = s.window->statusText()->text();
            }
        };
        s.window->run(CommandSet::ReadConfiguration);
        s.clock.afterWait = nullptr;
        QCOMPARE(shownDuring, QStringLiteral("Offline"));
        QVERIFY(!s.window->session().link().hasInterface());
        QCOMPARE(s.window->statusText()->text(), QStringLiteral("Offline"));
    }

    // Edits since the last transfer are shown (a "*" in the title, their number in the status
    // line, the channel's row bold) and undone and redone one by one: typing a name is one step,
    // a function with its two-key partner one, a rename one. A transfer ends the history.
    void editsAreShownUndoneAndRedoneUntilATransfer() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.activate();
        s.selectRow(0);  // channel 02
        // A copy, not a reference: the record itself changes with the edits below, and the undone
        // state is compared with this one.
        const ChannelRecord read = s.record(1);
        auto* unsaved = s.window->findChild<QLabel*>(QStringLiteral("unsavedChanges"));
        // The row is fetched at each call, so the check does not hold on to an item from before
        // the list was filled again.
        auto rowBold = [&] { return s.window->channelList()->topLevelItem(0)->font(2).bold(); };
        auto keyBold = [&](int key) {
            return s.window->findChild<QLabel*>(QStringLiteral("keyLabel") + QChar(u'A' + key))
                ->font()
                .bold();
        };
        QVERIFY(!s.window->isWindowModified() && unsaved->text().isEmpty() && !rowBold());
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::Undo));

        NameEdit* field = s.window->keyPanel().nameField(2);
        field->setFocus();
        // The first of three edits. The three letters belong to one visit to the field and make
        // one step, so the total below is 3 and not 5.
        QTest::keyClicks(field, QStringLiteral("Neu"));
        s.choose(0, 1);  // function 2, two-key: key B follows
        // The action is set before the command, because run() does not return until the name
        // dialog is closed. Return in the field accepts the new name, which is the third edit.
        answerer.dialogActions = {[](QWidget* dialog) {
            auto* names = qobject_cast<TransmitterNameDialog*>(dialog);
            names->field()->setText(QStringLiteral("Diele"));
            QTest::keyClick(names->field(), Qt::Key_Return);
        }};
        s.window->run(CommandSet::RenameTransmitter);
        const ChannelRecord edited = s.record(1);
        QCOMPARE(edited.keyNames[2], read.keyNames[2] + QStringLiteral("Neu"));
        QCOMPARE(edited.transmitterName, QStringLiteral("Diele"));
        QVERIFY(s.window->isWindowModified());
        QCOMPARE(unsaved->text(), QStringLiteral("3 Änderungen nicht übertragen"));
        QVERIFY(rowBold());
        QVERIFY(keyBold(0) && keyBold(1) && keyBold(2) && !keyBold(3));  // B follows A's two-key function

        // Ctrl+Z in a name field is the window's undo, not the field's own.
        s.activate();  // the name dialog took the activation, and shortcuts need it back
        s.window->keyPanel().nameField(2)->setFocus();
        QTest::keyClick(s.window->keyPanel().nameField(2), Qt::Key_Z, Qt::ControlModifier);
        // Undo goes backwards: the rename first, with the key codes untouched, then the function
        // together with key B's code, then the typed name. After each of the first two, the checks
        // confirm that the earlier edits are still in place.
        QCOMPARE(s.record(1).transmitterName, read.transmitterName);
        QCOMPARE(s.window->channelList()->topLevelItem(0)->text(2), read.transmitterName);
        QCOMPARE(s.record(1).keyCodes, edited.keyCodes);
        s.window->run(CommandSet::Undo);
        QCOMPARE(s.record(1).keyCodes, read.keyCodes);
        QVERIFY(s.combo(1)->isEnabled());
        QCOMPARE(s.record(1).keyNames[2], edited.keyNames[2]);
        s.window->run(CommandSet::Undo);
        // The whole record is compared, so a leftover in a field the test does not name would show
        // too. With nothing changed, the title, the count and the bold type go back as well.
        QVERIFY(s.record(1) == read);
        QCOMPARE(field->text(), read.keyNames[2]);
        QVERIFY(!s.window->isWindowModified() && unsaved->text().isEmpty() && !rowBold());
        QVERIFY(!keyBold(0) && !keyBold(1) && !keyBold(2));
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::Undo));

        // Three redos repeat the three steps from the oldest on, which brings back the edited
        // record and the count of 3.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(s.window.get(), Qt::Key_Y, Qt::ControlModifier);
        }
        QVERIFY(s.record(1) == edited);
        QCOMPARE(s.window->channelList()->topLevelItem(0)->text(2), QStringLiteral("Diele"));
        QCOMPARE(unsaved->text(), QStringLiteral("3 Änderungen nicht übertragen"));

        // After the transfer the gateway's content is the new starting point. Both directions of
        // the history are emptied, for an undo across it would bring back values that differ from
        // what the gateway holds.
        s.window->run(CommandSet::WriteConfiguration);  // the question and the notice answered with OK
        QVERIFY(!s.window->isWindowModified() && unsaved->text().isEmpty() && !rowBold());
        QVERIFY(!keyBold(0) && !keyBold(1) && !keyBold(2));
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::Undo));
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::Redo));
        QVERIFY(textAt(s.gateway(), 0x0000, 200).contains(QStringLiteral("2;Diele;")));
    }

    // The remove question names the transmitter and its channel; Cancel keeps it.
    void theRemoveQuestionNamesTheTransmitterAndItsChannel_data() {
        QTest::addColumn<int>("languageId");
        QTest::addColumn<QString>("question");
        QTest::newRow("German") << int(Language::GermanId)
                                << QStringLiteral(
                                       "Der Sender „Küche“ in Kanal 05 wird entfernt.\n"
                                       "Wollen Sie fortfahren?");
        QTest::newRow("English") << int(Language::EnglishId)
                                 << QStringLiteral(
                                        "The transmitter \"Küche\" in channel 05 will be removed.\n"
                                        "Do you want to continue?");
    }
    void theRemoveQuestionNamesTheTransmitterAndItsChannel() {
        QFETCH(int, languageId);
        QFETCH(QString, question);
        Setup s(languageId);
        s.connect();
        s.selectRow(1);
        DialogAnswerer answerer;
        QString shown;
        // This question is a dialog with its own object name, not a message box, so it is answered
        // through dialogActions. The text is noted before Cancel is clicked, while the dialog and
        // its label still exist.
        answerer.dialogActions.push_back([&shown](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("removeTransmitterDialog"));
            shown = dialog->findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
            dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        });
        s.window->run(CommandSet::RemoveTransmitter);
        QCOMPARE(shown, question);
        // The list still has its three rows, so Cancel removed nothing.
        QCOMPARE(s.window->channelList()->topLevelItemCount(), 3);
    }

    // The About box gives the version `tk570 --version`, the files and the handover sheet give,
    // and the license: the GNU GPL, version 3 or later.
    void theAboutBoxGivesTheProjectsVersionAndLicense() {
        Setup s;
        DialogAnswerer answerer;
        QString shown;
        QString license;
        // The labels are read while the dialog is open, and accepting it lets run() return; the
        // comparisons follow on the copies.
        answerer.dialogActions.push_back([&shown, &license](QWidget* dialog) {
            shown = dialog->findChild<QLabel*>(QStringLiteral("versionLabel"))->text();
            license = dialog->findChild<QLabel*>(QStringLiteral("licenseLabel"))->text();
            qobject_cast<QDialog*>(dialog)->accept();
        });
        s.window->run(CommandSet::About);
        // TK570_VERSION is a string literal that the compiler joins to the text before it, so the
        // expected line follows the version the build is given.
        QCOMPARE(shown, QStringLiteral("TK570 Konfigurator, Version " TK570_VERSION));
        QVERIFY2(license.contains(QStringLiteral("GNU General Public License")) &&
                     license.contains(QStringLiteral("Version 3"), Qt::CaseInsensitive),
                 qPrintable(license));
    }
};

// The macro supplies main(), which creates the application object and runs the private slots as
// tests, using a _data slot as the table of the test it is named after. As the class is declared
// in a source file, the moc output is included after it, where the class is complete.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
