/*
 * Drives the two function editors and the functions window through their real widgets under Qt
 * Test. The editor cases open a dialog on a name, a value byte and an address byte, operate child
 * widgets found by object name, click OK and read the outcome back from the editor. The last case
 * runs the whole command from a connected main window on a simulated gateway. Its dialogs are
 * modal, so the actions and answers have to be queued before the command starts.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "CoreFixture.h"
#include "DialogAnswerer.h"
#include "dali/FunctionsWindowModel.h"
#include "ui/DaliFunctionEditor.h"
#include "ui/FixedLevelEditor.h"
#include "ui/FunctionsWindow.h"
#include "ui/MainWindow.h"
#include "ui/NameEdit.h"
#include "ui/PictureComboBox.h"

class FunctionDialogsTest : public QObject {
    Q_OBJECT

private:
    // Has to stay above the two Texts: members are initialised in declaration order, and both are
    // built from it.
    const TextCatalog catalog{TK570_LANGUAGE_DIR};
    const Texts texts{catalog, Language::GermanId};
    const Texts englishTexts{catalog, Language::EnglishId};

private Q_SLOTS:
    void daliEditorOpensAFixedLevelAsModeSixAndStoresADaliFunction() {
        // Bit 0 of the address byte separates the two kinds of function. It is clear in 0xFE, so
        // 0x3E is a fixed level, which this editor shows as mode 6. OK alone already converts the
        // entry, to value 0x06 with the bit set in 0xFF.
        DaliFunctionEditor editor(texts, {QStringLiteral("DIMMEN 25% Alle"), 0x3E, 0xFE, 0});
        QCOMPARE(editor.modeList()->currentIndex(), 6);
        QVERIFY(!editor.sceneList()->isEnabled());
        QVERIFY(editor.findChild<QRadioButton*>("allButton")->isChecked());
        QVERIFY(!editor.findChild<QComboBox*>("deviceList")->isEnabled());
        editor.findChild<QPushButton*>("okButton")->click();
        QCOMPARE(editor.result().addressByte, std::uint8_t(0xFF));
        QCOMPARE(editor.result().valueByte, std::uint8_t(0x06));
        QCOMPARE(editor.result().name, QStringLiteral("DIMMEN 25% Alle"));
    }

    void daliEditorSceneListFollowsTheMode() {
        // 0xF5 splits into scene digit 15 and mode 5. 0x9F is the group flag 0x80, group 15
        // shifted left by one, and bit 0.
        DaliFunctionEditor editor(englishTexts, {QStringLiteral("Scene"), 0xF5, 0x9F, 0});
        QCOMPARE(editor.sceneList()->currentText(), QStringLiteral("From 0 to 15"));
        QVERIFY(editor.findChild<QRadioButton*>("groupButton")->isChecked());
        QCOMPARE(editor.findChild<QComboBox*>("groupList")->currentIndex(), 15);
        editor.modeList()->setCurrentIndex(4);
        QCOMPARE(editor.sceneList()->count(), 16);
        QVERIFY(editor.sceneList()->isEnabled());
        editor.sceneList()->setCurrentIndex(15);
        editor.findChild<QPushButton*>("okButton")->click();
        // In mode 4 the item number goes into the high digit as it is: 15 << 4 | 4 is 0xF4.
        QCOMPARE(editor.result().valueByte, std::uint8_t(0xF4));
        QCOMPARE(editor.result().addressByte, std::uint8_t(0x9F));
    }

    void editorsRefuseShortNamesAndTypedSemicolons() {
        DaliFunctionEditor editor(texts, {QString(), 0x03, 0xFF, 0});
        QList<int> errors;
        editor.showError = [&errors](TextId text, TextId) { errors << static_cast<int>(text); };
        editor.show();
        QCOMPARE(editor.findChild<QLabel*>("characterCounter")->text(), QStringLiteral("Zeichen: 0/32"));
        QTest::keyClicks(editor.nameField(), QStringLiteral(" a;b "));
        QCOMPARE(editor.nameField()->text(), QStringLiteral(" ab "));
        // The field holds four characters, but only two of them are not blanks. OK is refused with
        // one error, and the editor stays open for a correction.
        editor.findChild<QPushButton*>("okButton")->click();
        QCOMPARE(errors, QList<int>{158});
        QVERIFY(editor.isVisible());
    }

    void levelEditorShowsPercentAndStoresEvenLevels() {
        // 245 of 255 is 96.08 percent, shown as 96. 0x8A is the group flag with group 5 shifted
        // left by one, and its clear bit 0 marks a fixed level.
        FixedLevelEditor editor(texts, {QStringLiteral("Wohnen"), 0xF5, 0x8A, 0});
        QCOMPARE(editor.slider()->value(), 245);
        QCOMPARE(editor.percentText(), QStringLiteral("96 %"));
        QVERIFY(editor.findChild<QRadioButton*>("groupButton")->isChecked());
        editor.slider()->setValue(255);
        QCOMPARE(editor.percentText(), QStringLiteral("100 %"));
        editor.findChild<QPushButton*>("okButton")->click();
        // Bit 0 of the slider position is dropped, so 255 is stored as 254 although the label
        // reads 100 %.
        QCOMPARE(editor.result().valueByte, std::uint8_t(0xFE));
        QCOMPARE(editor.result().addressByte, std::uint8_t(0x8A));
        QCOMPARE(editor.result().keyKind, 0);
    }

    void restoringDefaultsInTheFunctionsWindowEndsWithTheNotice() {
        DialogAnswerer answerer;
        VirtualClock clock;
        SimulatedIowKit kit{clock};
        kit.addInterface(0x1501, "00001A2B", configuredGateway());
        LogFile log;
        MainWindow window(kit, clock, catalog, log, Language::GermanId);
        window.show();
        window.run(CommandSet::Connect);
        const FunctionList before = window.session().model().functions;
        // One action per modal dialog, in the order in which they appear. A failing QVERIFY or
        // QCOMPARE returns from its lambda only, so the rest of that action is skipped while the
        // test function itself runs on.
        answerer.dialogActions = {[](QWidget* modal) {
                                      auto* functions = qobject_cast<FunctionsWindow*>(modal);
                                      QVERIFY(functions);
                                      QCOMPARE(functions->list()->topLevelItemCount(), 8);
                                      QCOMPARE(functions->list()->topLevelItem(0)->text(1),
                                               QStringLiteral("EIN/AUS 1-Tast-Bedienung Alle"));
                                      // Escape would close an ordinary QDialog; here the window
                                      // has to survive it, and the steps below need it open.
                                      QTest::keyClick(functions, Qt::Key_Escape);
                                      QVERIFY(functions->isVisible());
                                      functions->findChild<QAction*>("factoryDefaultsAction")
                                          ->trigger();  // factory defaults: question 190, then 194
                                      functions->tryClose();
                                  },
                                  [](QWidget* notice) {  // defaults restored: the notice to transfer
                                      QCOMPARE(notice->objectName(),
                                               QStringLiteral("functionsChangedNotice"));
                                      notice->findChild<QPushButton*>("okButton")->click();
                                  }};
        answerer.plan = {QMessageBox::Ok, QMessageBox::Ok};
        window.run(CommandSet::DaliFunctions);
        // 127 at connect (no transmitter), 190 and 194 in the window, nothing modified so no question
        // on close, then 127 again as the list is refreshed after the notice.
        QCOMPARE(answerer.texts.size(), 4);
        QVERIFY(answerer.texts[1].startsWith(QStringLiteral("Funktionen werden auf die Werkseinstellungen")));
        QVERIFY(answerer.texts[2].startsWith(QStringLiteral("Die Werkseinstellungen wurden")));
        // The gateway already held the default table at connect, so restoring it leaves the main
        // window's list equal to the earlier copy.
        QCOMPARE(window.session().model().functions, before);
        // Empty only when both dialogs came up and used their action; without this, a notice that
        // never appeared would go unnoticed.
        QVERIFY(answerer.dialogActions.empty());
        QCOMPARE(kit.simInterface(0).gateway()->transceiver().mode(), std::uint8_t(2));
    }
};

// Supplies main() and the application object. The moc include after it is needed because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(FunctionDialogsTest)
#include "FunctionDialogsTest.moc"
