/*
 * Lays out the program's windows and dialogs for real and measures the result: widget sizes, tab
 * order, menu letters, window positions and progress values. Shared static helpers collect faults
 * as strings, so an empty list means a pass and a full one becomes the failure message. Windows
 * that run opens are checked from inside: a test queues callbacks in DialogAnswerer's
 * dialogActions before it calls run, and the callback also closes the window so that run can
 * return. Progress is sampled through the clock's afterWait hook, set before the command and
 * cleared after it. Tests with a matching _data function are repeated for each language row.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "DialogAnswerer.h"
#include "MainWindowSetup.h"
#include "dali/FunctionsWindowModel.h"
#include "model/DaliFunction.h"
#include "ui/AboutDialog.h"
#include "ui/DaliFunctionEditor.h"
#include "ui/EntryChooser.h"
#include "ui/FixedLevelEditor.h"
#include "ui/FunctionsChangedNotice.h"
#include "ui/FunctionsWindow.h"
#include "ui/InterfaceChooser.h"
#include "ui/ProgressDialog.h"
#include "ui/RemoveTransmitterDialog.h"
#include "ui/SimulatorWindow.h"
#include "ui/TickingDialog.h"
#include "ui/TransmitterNameDialog.h"
#include "ui/WindowPlacement.h"

// What a user sees at the size a window opens at, in either language (and, run with
// QT_SCALE_FACTOR=2, at 200 %): whole texts, menus reachable by keyboard, progress that means
// something, and file dialogs where the program keeps its files.
class WindowFitTest : public QObject {
    Q_OBJECT

private:
    // Every label, button, box and list shown smaller than it asks for, which cuts its text.
    static QStringList cutWidgets(QWidget* window) {
        // Gives one line of text per fault. The window must have been shown and laid out before,
        // as verifyWhole does, because the sizes compared here are the actual ones.
        QStringList cut;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // findChildren also reaches widgets inside child windows such as menus or popups.
            // Those have their own layout and are left out, as is whatever is hidden inside this
            // window.
            if (!widget->isVisibleTo(window) || widget->window() != window) {
                continue;
            }
            auto* label = qobject_cast<QLabel*>(widget);
            // The size hint of a wrapping label is just one of many possible shapes, so the height
            // that its text needs at the label's actual width decides instead.
            if (label && label->wordWrap()) {
                if (label->height() < label->heightForWidth(label->width())) {
                    // Both strings go in through one arg call. With two calls, a label text
                    // containing a percent sign and a digit could be taken for a place marker.
                    cut << QStringLiteral("%1 \"%2\"").arg(label->objectName(), label->text());
                }
                continue;
            }
            // QToolButton derives from QAbstractButton and so has to be excluded by name. Widgets
            // of other kinds, such as line edits and lists, are not measured here.
            const bool measured =
                label || qobject_cast<QComboBox*>(widget) || qobject_cast<QGroupBox*>(widget) ||
                (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QToolButton*>(widget));
            if (!measured) {
                continue;
            }
            // A group box's size hint is the preferred size of its contents, which a layout may
            // well undercut without cutting anything. Its minimum size hint covers the title and
            // the least the contents need.
            QSize needed = qobject_cast<QGroupBox*>(widget) ? widget->minimumSizeHint() : widget->sizeHint();
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                // Only ever raises the width, so the combo box must satisfy its own hint as well
                // as its widest item.
                needed.setWidth(std::max(needed.width(), widestItem(combo)));
            }
            // Falling short in one direction is enough: a button of 80x24 with a hint of 92x24 is
            // reported, one of 92x24 is not.
            if (widget->width() < needed.width() || widget->height() < needed.height()) {
                cut << QStringLiteral("%1 (%2) %3x%4 < %5x%6")
                           .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(needed.width())
                           .arg(needed.height());
            }
        }
        // A title bar shows the title in bold beside the window's buttons.
        QFont titleFont = window->font();
        // The font is a copy, so making it bold leaves the window itself unchanged.
        titleFont.setBold(true);
        // 100 pixels are kept free beside the title: one that is 250 wide in bold needs a window
        // at least 350 wide.
        if (window->width() < QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + 100) {
            cut << QStringLiteral("title \"%1\" in %2 px").arg(window->windowTitle()).arg(window->width());
        }
        return cut;
    }

    // The width a combo box needs for its widest item with picture, frame and arrow, whatever
    // its size hint was computed from.
    static int widestItem(QComboBox* combo) {
        // Starts at 0, so an empty combo box still gets the width of picture, frame and arrow.
        int text = 0;
        for (int i = 0; i < combo->count(); ++i) {
            text = std::max(text, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        }
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.frame = true;
        // The icon's width and a gap of 4 pixels are counted even when no item has a picture,
        // which makes the demand stricter, never looser.
        const int picture = combo->iconSize().width() + 4;
        // The current style adds its own frame and arrow to the contents, so the result follows
        // the platform's look. Just the width of the answer is used.
        return combo->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text + picture, combo->height()), combo)
            .width();
    }

    // Tab visits the controls as they stand: row by row from the top, left to right in a row.
    static QStringList tabOrderFaults(QWidget* window) {
        // The focus chain is a ring that contains widgets Tab never stops at. The walk ends when
        // it is back at the window, and keeps what is visible, enabled and takes focus by Tab. A
        // widget with a focus proxy is skipped because it hands the focus on to another widget.
        QList<QWidget*> chain;
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()) {
                chain << w;
            }
        }
        QStringList faults;
        // Compares neighbours in the chain. With fewer than two controls there is no pair and so
        // no fault.
        for (qsizetype i = 1; i < chain.size(); ++i) {
            // Positions are mapped to the window because pos() counts from the parent, and two
            // neighbours may sit in different containers.
            const QRect before(chain[i - 1]->mapTo(window, QPoint(0, 0)), chain[i - 1]->size());
            const QRect next(chain[i]->mapTo(window, QPoint(0, 0)), chain[i]->size());
            // The next control counts as lower once its top passes the middle of the one before.
            // With a control at top 10 and height 20 the middle is 19: a next one at top 20 may
            // stand anywhere, even further left, while one at top 12 shares the row and must start
            // further right.
            const bool below = next.top() > before.center().y();
            const bool sameRowToTheRight =
                next.top() <= before.bottom() && next.bottom() >= before.top() && next.left() > before.left();
            if (!below && !sameRowToTheRight) {
                faults << chain[i - 1]->objectName() + QStringLiteral(" -> ") + chain[i]->objectName();
            }
        }
        return faults;
    }

    // QVERIFY2 returns from this function and not from its caller, so a test that checks several
    // windows goes on to the next after a failure. On success the window is left hidden, and a
    // caller that still needs it must show it again.
    static void verifyWhole(QWidget* window) {
        window->show();
        // Lets the pending show and layout events take effect; before that the widgets may not
        // have their final sizes.
        QCoreApplication::processEvents();
        const QStringList cut = cutWidgets(window);
        QVERIFY2(cut.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") + cut.join(u'\n')));
        const QStringList tabs = tabOrderFaults(window);
        QVERIFY2(tabs.isEmpty(),
                 qPrintable(window->objectName() + QStringLiteral(" tab order: ") + tabs.join(u',')));
        window->hide();
    }

    // Shared by the tests whose rows differ by language alone. The column name must match the one
    // in their QFETCH.
    static void languages() {
        QTest::addColumn<int>("languageId");
        QTest::newRow("German") << int(Language::GermanId);
        QTest::newRow("English") << int(Language::EnglishId);
    }

    // Each mnemonic letter of a menu bar or menu, lower case; an item without one gives "".
    static QStringList mnemonics(const QList<QAction*>& actions) {
        // Separators are dropped, so an empty string in the result stands for a real item that
        // lacks a letter.
        QStringList letters;
        for (QAction* action : actions) {
            if (action->isSeparator()) {
                continue;
            }
            const QString text = action->text();
            const qsizetype at = text.indexOf(u'&');
            // "&Datei" gives "d". A text without an ampersand, or with one as its last character,
            // gives "". Lower case makes "&D" and "&d" collide, as they do on the keyboard.
            letters << (at >= 0 && at + 1 < text.size() ? text.mid(at + 1, 1).toLower() : QString());
        }
        return letters;
    }

    // Every title in the bar must have a menu. Each menu is checked on its own, since the same
    // letter may occur in two of them, and submenus are not entered.
    static void verifyMnemonics(QMenuBar* bar) {
        const QStringList titles = mnemonics(bar->actions());
        // removeDuplicates changes the list and returns how many entries it took out, so it works
        // on a copy: "d,b,d" gives 1 and fails, and the message still shows the full list.
        QVERIFY2(!titles.contains(QString()) && QStringList(titles).removeDuplicates() == 0,
                 qPrintable(titles.join(u',')));
        for (QAction* title : bar->actions()) {
            const QStringList items = mnemonics(title->menu()->actions());
            QVERIFY2(!items.contains(QString()) && QStringList(items).removeDuplicates() == 0,
                     qPrintable(title->text() + QStringLiteral(": ") + items.join(u',')));
        }
    }

private Q_SLOTS:
    void everyDialogShowsItsTextsWhole_data() { languages(); }
    void everyDialogShowsItsTextsWhole() {
        QFETCH(int, languageId);
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, languageId);
        const DaliFunction longest{QStringLiteral("DIMMEN 2-Tast-Bedienung Gruppe 15"), 0x00, 0x9F, 0};

        // The dialogs are measured one after the other, since verifyWhole hides each before the
        // next is shown. The arguments are picked to strain the layout, with long names.
        DaliFunctionEditor daliEditor(texts, longest);
        verifyWhole(&daliEditor);
        FixedLevelEditor levelEditor(texts, {QStringLiteral("DIMMEN 25% Alle"), 0x3E, 0xFE, 0});
        verifyWhole(&levelEditor);
        TransmitterNameDialog newName(texts, QString(), false);
        verifyWhole(&newName);
        TransmitterNameDialog rename(texts, QStringLiteral("Flur"), true);
        verifyWhole(&rename);
        // A name made of W, one of the widest letters, takes far more room than an ordinary name
        // of the same length.
        RemoveTransmitterDialog removal(texts, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 32);
        verifyWhole(&removal);
        FunctionsChangedNotice notice(texts);
        verifyWhole(&notice);
        AboutDialog about(texts);
        verifyWhole(&about);
        InterfaceChooser chooser(
            {QStringLiteral("IO-Warrior24 00001A2B"), QStringLiteral("IO-Warrior56 00002C3D"),
             QStringLiteral("IO-Warrior24 00003E4F")},
            texts.text(TextId::SelectDevice), texts.text(TextId::SelectDevicePrompt),
            texts.text(TextId::Cancel), texts.text(TextId::Select));
        verifyWhole(&chooser);
        TickingDialog learn(texts.text(TextId::NewTransmitter), texts.text(TextId::PressTransmitterKey),
                            texts.text(TextId::Cancel), 0, nullptr);
        verifyWhole(&learn);
        ProgressDialog progress;
        // Title and message arrive through setters here, so they must be set before the dialog is
        // measured.
        progress.setTitle(texts.text(TextId::PleaseWait));
        progress.setMessage(texts.text(TextId::Writing));
        verifyWhole(&progress);
        // Clock and kit are declared before the simulator window so that they are destroyed after
        // it.
        VirtualClock clock;
        SimulatedIowKit kit(clock);
        kit.addInterface(0x1501, "00001A2B", configuredGateway());
        SimulatorWindow simulator(kit, texts);
        verifyWhole(&simulator);
    }

    void theMainWindowAndTheFunctionsWindowShowTheirTextsWhole_data() { languages(); }
    void theMainWindowAndTheFunctionsWindowShowTheirTextsWhole() {
        QFETCH(int, languageId);
        MainWindowSetup s(languageId);
        s.connect();
        s.selectRow(1);
        verifyWhole(s.window.get());
        // verifyWhole has hidden the main window, so it is shown again before it opens another.
        s.window->show();
        DialogAnswerer answerer;
        // Set from within the callback and tested at the end; without it the test would pass even
        // if the functions window never opened.
        bool checked = false;
        answerer.dialogActions.push_back([&checked](QWidget* window) {
            verifyWhole(window);
            checked = true;
            // Closing the window comes last in the callback, after the measuring, and lets run
            // return.
            window->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
        });
        s.window->run(CommandSet::DaliFunctions);
        QVERIFY(checked);
    }

    // The snapshot list shows each entry whole on its line, the longest one too, without a
    // horizontal scroll bar; the chooser's label and buttons are whole as in every dialog.
    void theSnapshotListShowsEachEntryWhole_data() { languages(); }
    void theSnapshotListShowsEachEntryWhole() {
        QFETCH(int, languageId);
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, languageId);
        QStringList entries;
        for (const QString& names : {QStringLiteral("Garage, Hof"),
                                     QStringLiteral("Wohnzimmer Erdgeschoss, Schlafzimmer Obergeschoss, "
                                                    "Treppenhaus Keller, …")}) {
            // The count is the number of commas plus one: "Garage, Hof" gives 2 and the long list
            // gives 4. The names are filled in last, so no later arg call can alter a marker
            // inside them.
            entries << texts.text(TextId::SnapshotSummary)
                               .arg(QStringLiteral("01.12.2026 09:01:00"))
                               .arg(names.count(u',') + 1)
                               .arg(names) +
                           texts.text(TextId::SnapshotOtherGateway);
        }
        EntryChooser chooser(texts, texts.text(TextId::SnapshotsCaption), entries);
        verifyWhole(&chooser);
        // Shown again because verifyWhole hid it, and the item rectangles below need the list laid
        // out.
        chooser.show();
        QCoreApplication::processEvents();
        QListWidget* list = chooser.list();
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            const int needed = list->fontMetrics().horizontalAdvance(text);
            // Cut to the viewport, so that a part of the row outside the visible area does not
            // count as shown. A row scrolled out of view would give a width of 0 and fail.
            const QRect shown = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
            QVERIFY2(shown.width() >= needed,
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(text).arg(shown.width()).arg(needed)));
        }
    }

    // Rows with and without a mark stand equally high, and a capital with an accent fits.
    void listRowsHaveOneHeightThatHoldsAccentedCapitals() {
        MainWindowSetup s(Language::GermanId, TK570_LANGUAGE_DIR,
                          TestGateway(TestNamesBlock(QStringLiteral("ÄÖÜ Érker"))));
        s.connect();
        std::vector<ChannelRow> rows;
        // Of the rows 1, 4 and 8 just the 4 gets the mark, and just the 1 the accented name. The
        // marked row is the second in the list, which is why the icon is looked for at index 1.
        for (int i : {1, 4, 8}) {
            rows.push_back({i, i + 1, i == 1 ? QStringLiteral("ÄÖÜ Érker") : QStringLiteral("Bad"), i == 4});
        }
        s.window->showChannelRows(rows);
        QTreeWidget* list = s.window->channelList();
        QVERIFY(!list->topLevelItem(1)->icon(0).isNull());
        // The height of the drawn glyphs themselves; the row must leave 2 pixels beyond it.
        const int accented = list->fontMetrics().boundingRect(QStringLiteral("ÄÖÜÉ")).height();
        QSet<int> heights;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            heights << list->visualItemRect(list->topLevelItem(row)).height();
        }
        // One distinct height also proves that the list was not empty, so taking the first element
        // below is valid.
        QCOMPARE(heights.size(), 1);
        QVERIFY2(*heights.begin() >= accented + 2,
                 qPrintable(QStringLiteral("%1 < %2 + 2").arg(*heights.begin()).arg(accented)));
    }

    // The windows are placed while hidden and measured once shown, since the frame around a window
    // is known for certain only then.
    void theSimulatorWindowStandsBesideTheMainWindow() {
        MainWindowSetup s;
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, Language::GermanId);
        SimulatorWindow simulator(s.kit, texts);
        s.window->hide();
        placeSideBySide(*s.window, simulator);
        s.window->show();
        simulator.show();
        QCoreApplication::processEvents();
        const QRect area = s.window->screen()->availableGeometry();
        QVERIFY(!s.window->frameGeometry().intersects(simulator.frameGeometry()));
        // Not overlapping could also mean above or on the left; this pins the simulator to the
        // right-hand side.
        QVERIFY(simulator.frameGeometry().left() > s.window->frameGeometry().right());
        // frameGeometry includes title bar and borders, and the available area leaves out
        // taskbars, so both windows are reachable as a whole.
        QVERIFY(area.contains(s.window->frameGeometry()) && area.contains(simulator.frameGeometry()));
    }

    void theLevelSliderHasAPixelForEveryStep() {
        const TextCatalog catalog(TK570_LANGUAGE_DIR);
        const Texts texts(catalog, Language::GermanId);
        FixedLevelEditor editor(texts, {QStringLiteral("x"), 0x3E, 0xFE, 0});
        editor.show();
        QCoreApplication::processEvents();
        auto* slider = editor.findChild<QSlider*>(QStringLiteral("levelSlider"));
        // A range has one more position than its difference: 0 to 100 would need 101 pixels. With
        // fewer, some values could not be reached by dragging.
        QVERIFY(slider->width() >= slider->maximum() - slider->minimum() + 1);
    }

    void everyMenuHasAMnemonicOnEachTitleAndItemUniqueInItsMenu_data() { languages(); }
    void everyMenuHasAMnemonicOnEachTitleAndItemUniqueInItsMenu() {
        QFETCH(int, languageId);
        MainWindowSetup s(languageId);
        verifyMnemonics(s.window->menuBar());
        const Texts& texts = s.window->session().texts();
        // The two context menus hang from no menu bar, so verifyMnemonics does not reach them and
        // the same rule is applied here.
        for (QMenu* menu : {s.window->commands().rowMenu(texts, s.window.get()),
                            s.window->commands().emptySpaceMenu(texts, s.window.get())}) {
            const QStringList items = mnemonics(menu->actions());
            QVERIFY2(!items.contains(QString()) && QStringList(items).removeDuplicates() == 0,
                     qPrintable(items.join(u',')));
        }
        s.connect();
        DialogAnswerer answerer;
        bool checked = false;
        // The functions window has a menu bar of its own, which exists only while run is under
        // way, so it is checked from the callback.
        answerer.dialogActions.push_back([&checked](QWidget* window) {
            verifyMnemonics(window->findChild<QMenuBar*>());
            checked = true;
            window->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
        });
        s.window->run(CommandSet::DaliFunctions);
        QVERIFY(checked);
    }

    // The menus show a shortcut as Qt names its keys in the program's language.
    void shortcutsReadInTheProgramsLanguage_data() {
        QTest::addColumn<int>("languageId");
        QTest::addColumn<QString>("write");
        QTest::newRow("German") << int(Language::GermanId) << QStringLiteral("Strg+W");
        QTest::newRow("English") << int(Language::EnglishId) << QStringLiteral("Ctrl+W");
    }
    void shortcutsReadInTheProgramsLanguage() {
        QFETCH(int, languageId);
        QFETCH(QString, write);
        MainWindowSetup s(languageId);
        QAction* action = s.action("writeConfigurationAction");
        // A menu would also show text after a tab as a shortcut. Ruling it out makes sure that
        // what is displayed comes from the action's real key sequence.
        QCOMPARE(action->text().contains(u'\t'), false);
        QCOMPARE(action->shortcut().toString(QKeySequence::NativeText), write);
        // Switching the language switches Qt's own texts too.
        s.window->run(languageId == Language::GermanId ? CommandSet::SelectEnglish
                                                       : CommandSet::SelectGerman);
        // The expectation swaps with the language: a German start ends with "Ctrl+W", an English
        // one with "Strg+W".
        const QString other =
            languageId == Language::GermanId ? QStringLiteral("Ctrl+W") : QStringLiteral("Strg+W");
        // The action is looked up again instead of using the earlier pointer, so the check holds
        // whether or not the switch rebuilds the menus.
        QCOMPARE(s.action("writeConfigurationAction")->shortcut().toString(QKeySequence::NativeText), other);
    }

    // Positions of every progress window during a command, read after each wait.
    void theFactoryResetShowsOneBarThatOnlyMovesForwardToItsEnd() {
        MainWindowSetup s;
        // The bar is looked at after each wait: the fixed waits give one before every piece.
        s.window->session().setFixedTimingForced(true);
        s.connect();
        QList<int> positions;
        int maximum = 0;
        // The hook captures local variables by reference. It is cleared right after the command so
        // that no later wait can reach them once they are gone.
        s.clock.afterWait = [&] {
            if (auto* dialog = s.window->findChild<ProgressDialog*>(QStringLiteral("progressDialog"));
                dialog && dialog->isVisible()) {
                auto* bar = dialog->findChild<QProgressBar*>();
                positions << bar->value();
                maximum = bar->maximum();
            }
        };
        DialogAnswerer answerer;
        s.window->run(CommandSet::FactorySettings);
        s.clock.afterWait = nullptr;
        // Many samples are required so that the order check means something; it also guarantees
        // that front() and back() have an element to return.
        QVERIFY(positions.size() > 200);
        // Equal neighbours are allowed, a step back is not. Since the samples of all progress
        // windows share one list, a second bar starting over would show as 0, 50, 100, 0 and fail.
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
        QCOMPARE(positions.back(), maximum);
        // The first sample may be at most a hundredth of the way: with a maximum of 1000 that is
        // 10. The division drops the remainder, so a maximum below 100 demands 0.
        QVERIFY(positions.front() <= maximum / 100);
    }

    void theFunctionsWindowsProgressStandsCentredAboveIt() {
        GatewayState gateway = TestGateway();
        putText(gateway, 0x1C00, QStringLiteral("A1;A2;A3;A4;A5;A6;A7;A8;END"));  // the defaults differ
        MainWindowSetup s(Language::GermanId, TK570_LANGUAGE_DIR, gateway);
        s.window->session().setFixedTimingForced(true);
        s.connect();
        QWidget* parentSeen = nullptr;
        QPoint offCentre;
        QList<QList<int>> positions;  // of each progress window in turn
        ProgressDialog* last = nullptr;
        s.clock.afterWait = [&] {
            // The progress dialog's parent is not assumed: the search covers every top-level
            // window's children and records whose child the dialog turns out to be. If top-level
            // windows are nested, one dialog can be found twice in a wait, which merely repeats a
            // value and keeps the run sorted.
            const auto dialogs = QApplication::topLevelWidgets();
            for (QWidget* widget : dialogs) {
                for (auto* dialog : widget->findChildren<ProgressDialog*>()) {
                    if (dialog->isVisible()) {
                        parentSeen = dialog->parentWidget();
                        offCentre = dialog->frameGeometry().center() - parentSeen->frameGeometry().center();
                        // A different dialog than at the last sample starts a new list, so each
                        // bar is judged on its own.
                        if (dialog != last) {
                            positions.append(QList<int>());
                            last = dialog;
                        }
                        positions.back() << dialog->findChild<QProgressBar*>()->value();
                    }
                }
            }
        };
        DialogAnswerer answerer;
        QWidget* functionsWindow = nullptr;
        // The callbacks are queued in the order the windows appear: the functions window first,
        // then the notice that restoring the defaults brings up. Closing follows once the defaults
        // are restored.
        answerer.dialogActions.push_back([&functionsWindow](QWidget* window) {
            functionsWindow = window;
            window->findChild<QAction*>(QStringLiteral("factoryDefaultsAction"))->trigger();
            window->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
        });
        // Restored defaults end with the notice that the keys' functions changed.
        answerer.dialogActions.push_back([](QWidget* notice) { qobject_cast<QDialog*>(notice)->accept(); });
        s.window->run(CommandSet::DaliFunctions);
        s.clock.afterWait = nullptr;
        QVERIFY(functionsWindow);
        // The pointers are compared as addresses and not followed, since the functions window may
        // no longer exist after run.
        QCOMPARE(parentSeen, functionsWindow);
        // Two pixels are tolerated because centres are whole numbers and an odd difference in size
        // cannot be split evenly.
        QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QCOMPARE(positions.size(), 2);  // the read as the window opens, then the defaults' write
        // Each bar must move forward within its own run; the second may start low again.
        for (const QList<int>& run : positions) {
            QVERIFY(std::is_sorted(run.begin(), run.end()));
        }
    }

    void functionFileDialogsOpenInTheSettingsFolderWithTheDliFilterInTheProgramsLanguage_data() {
        QTest::addColumn<int>("languageId");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << int(Language::GermanId) << QStringLiteral("Funktionsdateien (*.dli)")
                                << QStringLiteral("Abbrechen");
        QTest::newRow("English") << int(Language::EnglishId) << QStringLiteral("Function files (*.dli)")
                                 << QStringLiteral("Cancel");
    }
    void functionFileDialogsOpenInTheSettingsFolderWithTheDliFilterInTheProgramsLanguage() {
        QFETCH(int, languageId);
        QFETCH(QString, filter);
        QFETCH(QString, cancel);
        // The folder is removed with its contents when the test ends, and being new it cannot
        // match a default folder by chance.
        QTemporaryDir folder;
        MainWindowSetup s(languageId);
        s.window->setSettingsFolder(folder.path());
        s.connect();
        DialogAnswerer answerer;
        QString seenFolder;
        QString seenFilter;
        QStringList buttons;
        QWidget* seenParent = nullptr;
        QWidget* functionsWindow = nullptr;
        // Exporting brings up the file dialog, which the second callback answers; then the
        // functions window is closed.
        answerer.dialogActions.push_back([&](QWidget* window) {
            functionsWindow = window;
            window->findChild<QAction*>(QStringLiteral("exportFunctionsAction"))->trigger();
            window->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
        });
        answerer.dialogActions.push_back([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // What matters is copied out while the dialog is open, because it may be gone when run
            // returns.
            seenFolder = dialog->directory().absolutePath();
            seenFilter = dialog->selectedNameFilter();
            seenParent = dialog->parentWidget();
            // This finds buttons only in Qt's own file dialog; a native one has no such child
            // widgets, and the list would stay empty and fail the check for the cancel text.
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                buttons << QString(button->text()).remove(u'&');  // the text without its mnemonic
            }
            // Rejecting ends the dialog without a chosen file.
            dialog->reject();
        });
        s.window->run(CommandSet::DaliFunctions);
        // Both paths go through QDir, so a difference in notation alone does not fail the
        // comparison.
        QCOMPARE(seenFolder, QDir(folder.path()).absolutePath());
        QCOMPARE(seenFilter, filter);
        QVERIFY2(buttons.contains(cancel), qPrintable(buttons.join(u',')));
        QCOMPARE(seenParent, functionsWindow);
    }
};

// Supplies main with the application object that widgets need and runs the test slots. The class
// with Q_OBJECT lives in this source file, so its generated moc code has to be included after it.
QTEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
