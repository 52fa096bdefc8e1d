#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "CoreFixture.h"
#include "DialogAnswerer.h"
#include "app/CSonkariNodeDlg.h"
#include "ui/CBitmapPickerCombo.h"
#include "ui/CMyEdit.h"
#include "ui/KeyPanel.h"

namespace {

// Channels 2, 5 and 9 learned; channel 5's key B holds the two-key function 2 while its key A
// holds function 3 (one-key).
GatewayState TestGateway() {
    GatewayState state = ConfiguredGateway();
    LearnChannel(state, 2, 0x00, 0x00);
    LearnChannel(state, 5, 0x34, 0x00);
    LearnChannel(state, 9, 0x00, 0x00);
    PutText(
        state, 0x0000,
        QStringLiteral(
            "1;;;;;\\2;Flur;Licht;;;\\3;;;;;\\4;;;;;\\5;Küche;;;;\\6;;;;;\\7;;;;;\\8;;;;;\\9;Bad;;;;\\END"));
    return state;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    struct Setup {
        explicit Setup(int languageId = Language::GermanId,
                       const QString& languageFolder = TK570_LANGUAGE_DIR)
            : texts(languageFolder) {
            kit.addInterface(0x1501, "00001A2B", TestGateway());
            window = std::make_unique<CSonkariNodeDlg>(kit, clock, texts, log, languageId);
            window->setProgramEnd([this](int status) { endedWith = status; });
            window->show();
            window->activateWindow();
            QApplication::setActiveWindow(window.get());
            QCoreApplication::processEvents();
        }
        void connect() {
            window->run(CommandSet::Connect);
            QCoreApplication::processEvents();
        }
        // Accelerators reach only the active window; message boxes take the activation with them.
        void activate() {
            QApplication::setActiveWindow(window.get());
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        }
        void selectRow(int row) {
            window->channelList()->setCurrentItem(window->channelList()->topLevelItem(row));
        }
        CBitmapPickerCombo* combo(int key) { return window->keyPanel().combo(key); }
        void choose(int key, int item) {
            combo(key)->setCurrentIndex(item);
            Q_EMIT combo(key)->activated(item);
        }
        ChannelRecord& record(int index) {
            return window->session().channels[static_cast<std::size_t>(index)];
        }
        QAction* action(const char* number) {
            return window->findChild<QAction*>(QString::fromLatin1(number));
        }

        VirtualClock clock;
        SimulatedIowKit kit{clock};
        TextCatalog texts;
        CLogFile log;
        std::unique_ptr<CSonkariNodeDlg> window;
        int endedWith = -1;
    };

private Q_SLOTS:
    void twoKeyFunctionOnKeyADisablesKeyBAndAOneKeyFunctionEnablesItAgain() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);  // channel 02
        s.choose(0, 1);  // function 2: two-key
        QVERIFY(!s.combo(1)->isEnabled());
        QVERIFY(!s.window->keyPanel().nameField(1)->isEnabled());
        QCOMPARE(s.combo(1)->currentIndex(), 1);
        QCOMPARE(int(s.record(1).keyCodes[1]), 3);
        s.choose(0, 2);  // function 3: one-key
        QVERIFY(s.combo(1)->isEnabled());
        QCOMPARE(s.combo(1)->currentIndex(), 2);
        QCOMPARE(int(s.record(1).keyCodes[1]), 4);
    }

    void twoKeyFunctionOnKeyDIsRefusedWithText177() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);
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
        QVERIFY(s.kit.simInterface(0).log().empty());

        s.connect();
        s.activate();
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

    void languageSwitchWhileOnlineKeepsConnectDisabledAndDisconnectEnabled() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.window->run(CommandSet::SelectEnglish);
        QCoreApplication::processEvents();
        QCOMPARE(s.window->menuBar()->actions().first()->text(), QStringLiteral("File"));
        QVERIFY(!s.window->commands().isButtonEnabled(CommandSet::Connect));
        QVERIFY(s.window->commands().isButtonEnabled(CommandSet::Disconnect));
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::Connect));
        QVERIFY(s.window->commands().isMenuEnabled(CommandSet::Disconnect));
        QVERIFY(s.action("32841") && s.action("32870"));
        QCOMPARE(s.window->statusText()->text(), QStringLiteral("Online"));
        QCOMPARE(s.window->findChild<QLabel*>("1071")->text(), QStringLiteral("Key A"));
    }

    void englishWithoutTheEnglishFileShowsEnglishMenusWithGermanTexts() {
        QTemporaryDir noLanguageFiles;
        Setup s(2057, noLanguageFiles.path());
        QCOMPARE(s.window->menuBar()->actions().first()->text(), QStringLiteral("File"));
        QCOMPARE(s.window->menuBar()->actions().at(1)->text(), QStringLiteral("Settings"));
        QCOMPARE(s.window->findChild<QLabel*>("1071")->text(), QStringLiteral("Taste A"));
        QCOMPARE(s.window->statusText()->text(), QStringLiteral("Offline"));
    }

    void aNumberFoundNowhereShowsQuestionMarks() {
        DialogAnswerer answerer;
        Setup s;
        s.window->session().message({4242}, 113, UserMessage::Icon::Information);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("???")});
    }

    void theWindowKeepsItsMinimumSize() {
        Setup s;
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

        answerer.plan = {QMessageBox::Cancel, QMessageBox::Cancel};
        s.window->run(CommandSet::Disconnect);
        QVERIFY(s.window->session().activeHandle);
        QCOMPARE(answerer.captions.last(), QStringLiteral("Verbindung trennen"));
        QVERIFY(!s.window->close());
        QCOMPARE(answerer.captions.last(), QStringLiteral("Beenden"));
        QVERIFY(answerer.texts.last().startsWith(QStringLiteral("Es wurden Änderungen vorgenommen.")));
        QVERIFY(s.window->isVisible());

        answerer.plan = {QMessageBox::Ok};
        QVERIFY(s.window->close());
        QVERIFY(!s.kit.count());
    }

    void losingTheInterfaceShowsText185AndEndsWithStatusOne() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.kit.unplug(0);
        s.window->deviceChanged();
        QCOMPARE(answerer.captions.last(), QStringLiteral("Verbindung verloren"));
        QVERIFY(answerer.texts.last().startsWith(QStringLiteral("Die Verbindung wurde unterbrochen.")));
        QCOMPARE(s.endedWith, 1);
    }

    void nameFieldsRefuseSeparatorsAlsoWhenPastedOrSet() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);
        CMyEdit* field = s.window->keyPanel().nameField(0);
        field->clear();
        QTest::keyClicks(field, QStringLiteral("a;b\\c"));
        QCOMPARE(field->text(), QStringLiteral("abc"));
        field->setText(QStringLiteral("Licht;Aus\\1 €"));
        QCOMPARE(field->text(), QStringLiteral("LichtAus1 "));
        QCOMPARE(s.record(1).keyNames[0], QStringLiteral("LichtAus1 "));
        QVERIFY(!field->lastNotice().isEmpty());
        QCOMPARE(field->maxLength(), 32);
    }

    void clickingEmptySpaceOfTheListClearsTheKeyPanel() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(2);
        QVERIFY(s.window->keyPanel().isEnabled());
        QTest::mouseClick(s.window->channelList()->viewport(), Qt::LeftButton, {},
                          QPoint(10, s.window->channelList()->viewport()->height() - 5));
        QVERIFY(!s.window->keyPanel().isEnabled());
        QCOMPARE(s.window->session().currentChannel, -1);
        QVERIFY(!s.window->commands().isMenuEnabled(CommandSet::RenameTransmitter));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
