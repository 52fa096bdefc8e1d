// The command shortcuts on a real X11 display, run under Xvfb. There a line edit takes Ctrl+U,
// Ctrl+D and others for key bindings of its own, which the offscreen platform does not.
#include <QAction>
#include <QDialog>
#include <QProcess>
#include <QTreeWidget>
#include <QtTest>

#include "DialogAnswerer.h"
#include "MainWindowSetup.h"
#include "ui/FunctionsWindow.h"
#include "ui/NameEdit.h"

namespace {

// Counts and swallows the shortcut events of the actions it watches: the test sees that a
// shortcut reached its command without running the command.
class ShortcutCatcher : public QObject {
public:
    QStringList caught;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) {
            return false;
        }
        caught << watched->objectName();
        return true;
    }
};

// Presses every shortcut of the window's actions on the focused widget. Gives one line per
// shortcut that missed its enabled command, reached a disabled one, or changed the name.
QStringList pressEveryShortcut(QWidget* window, QWidget* focused, NameEdit* name) {
    const QString nameBefore = name ? name->text() : QString();
    QStringList faults;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->shortcut().isEmpty()) {
            continue;
        }
        // Without a window manager the X server may give the focus back to the main window late;
        // shortcuts reach only the active window, so the window is made active as the main
        // window's tests do (MainWindowSetup::activate).
        if (QApplication::activeWindow() != window) {
            QApplication::setActiveWindow(window);
        }
        ShortcutCatcher catcher;
        action->installEventFilter(&catcher);
        const QKeyCombination keys = action->shortcut()[0];
        QTest::keyClick(focused, keys.key(), keys.keyboardModifiers());
        action->removeEventFilter(&catcher);
        const QString pressed = action->shortcut().toString();
        if (catcher.caught.size() != (action->isEnabled() ? 1 : 0)) {
            faults << QStringLiteral("%1 reached %2 %3 times")
                          .arg(pressed, action->text())
                          .arg(catcher.caught.size());
        }
        if (name && name->text() != nameBefore) {
            faults << QStringLiteral("%1 changed the name to \"%2\"").arg(pressed, name->text());
            name->setText(nameBefore);
        }
    }
    return faults;
}

}  // namespace

class DesktopKeysTest : public QObject {
    Q_OBJECT

private:
    using Setup = MainWindowSetup;

    static void focus(QWidget* widget) {
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void ctrlUInAKeyNameFieldOpensRenameAndKeepsTheName_data() {
        QTest::addColumn<bool>("throughXServer");
        QTest::newRow("Qt Test key click") << false;
        QTest::newRow("X server key press (xdotool)") << true;
    }

    void ctrlUInAKeyNameFieldOpensRenameAndKeepsTheName() {
        QFETCH(bool, throughXServer);
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);  // channel 02, key A "Licht"
        s.activate();
        NameEdit* field = s.window->keyPanel().nameField(0);
        focus(field);
        QString opened;
        answerer.dialogActions = {[&opened](QWidget* dialog) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            qobject_cast<QDialog*>(dialog)->reject();
        }};
        if (throughXServer) {
            QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                       {QStringLiteral("key"), QStringLiteral("ctrl+u")}),
                     0);
        } else {
            QTest::keyClick(field, Qt::Key_U, Qt::ControlModifier);
        }
        QTRY_COMPARE(opened, QStringLiteral("TransmitterNameDialog"));
        QCOMPARE(field->text(), QStringLiteral("Licht"));
        QCOMPARE(s.record(1).keyNames[0], QStringLiteral("Licht"));
    }

    void everyShortcutOfTheMainWindowReachesItsCommand_data() {
        QTest::addColumn<QString>("focused");
        QTest::newRow("key name field") << QStringLiteral("keyNameA");
        QTest::newRow("function combo") << QStringLiteral("keyFunctionA");
        QTest::newRow("channel list") << QStringLiteral("transmitterList");
    }

    void everyShortcutOfTheMainWindowReachesItsCommand() {
        QFETCH(QString, focused);
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        s.selectRow(0);
        s.activate();
        auto* widget = s.window->findChild<QWidget*>(focused);
        QVERIFY(widget);
        focus(widget);
        const QStringList faults =
            pressEveryShortcut(s.window.get(), widget, s.window->keyPanel().nameField(0));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    void everyShortcutOfTheFunctionsWindowReachesItsCommand() {
        DialogAnswerer answerer;
        Setup s;
        s.connect();
        QStringList faults;
        bool shown = false;
        answerer.dialogActions = {[&faults, &shown](QWidget* dialog) {
            auto* functions = qobject_cast<FunctionsWindow*>(dialog);
            shown = functions && QTest::qWaitForWindowActive(functions);
            if (shown) {
                functions->list()->setFocus();
                faults = pressEveryShortcut(functions, functions->list(), nullptr);
            }
            functions->tryClose();
        }};
        s.window->run(CommandSet::DaliFunctions);
        QVERIFY(shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(DesktopKeysTest)
#include "DesktopKeysTest.moc"
