// The running program as a hand uses it, on a real X11 display under Xvfb: the main window and
// the simulator window on the simulated gateway with its report latency on, clicked and typed at
// through the X server (xdotool), each press held 120 ms. Counts successes out of 20 on both
// interface classes. This suite runs on the wall clock by nature: it measures what a user meets.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "../CoreFixture.h"
#include "ui/EventPumpingClock.h"
#include "ui/KeyPanel.h"
#include "ui/MainWindow.h"
#include "ui/NameEdit.h"
#include "ui/SimulatorWindow.h"
#include "ui/WindowPlacement.h"

namespace {

// Each function counts 20 tries of things that take real time; under the sanitizers longer than
// Qt Test's five minutes.
const bool functionTimeout = qputenv("QTEST_FUNCTION_TIMEOUT", "1200000");

// Twenty tries each in the plain build, where a sign of life must come within the 100 ms a hand
// notices. The sanitizer build, several times slower at every allocation (a message box's first
// paint among them), checks the same paths five times each for memory faults, against a budget
// scaled as its slowdown.
#if defined(__SANITIZE_ADDRESS__)
constexpr int DefaultTries = 5;
constexpr qint64 SignBudgetMs = 300;
#else
constexpr int DefaultTries = 20;
constexpr qint64 SignBudgetMs = 100;
#endif
// The signs of life are measured half as often: a hundred and more presses of eleven commands on
// two interface classes, each try a whole command. The switches are proven in fewer rounds still:
// each takes a learn, a search and a replug.
constexpr int SignRounds = DefaultTries / 2;
constexpr int SwitchRounds = DefaultTries / 4 + 1;
const int Tries = qEnvironmentVariableIntValue("HAND_TRIES") > 0 ? qEnvironmentVariableIntValue("HAND_TRIES")
                                                                 : DefaultTries;
constexpr int HeldMs = 120;

// Lets events run for the time, on the wall clock.
void spend(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Runs events until the condition holds or the time is up; true when it held. Only for what
// happens outside a command: a command runs its own event loops, which this one would sit under.
bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// What the hand does while a command runs: steps taken one after the other from a timer, which
// also fires inside the command's own event loops (its waits and its dialogs). A step gives true
// once it is done.
class Hand : public QObject {
public:
    Hand() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            while (!steps_.empty() && steps_.front()()) {
                steps_.pop_front();
            }
        });
        timer_.start();
    }
    void then(std::function<bool()> step) { steps_.push_back(std::move(step)); }
    void clear() { steps_.clear(); }

private:
    QTimer timer_;
    std::deque<std::function<bool()>> steps_;
};

// xdotool runs beside the program, so that the program's events keep running while it presses.
void xdotool(const QStringList& arguments) {
    QProcess::startDetached(QStringLiteral("xdotool"), arguments);
}

void clickAtHandSpeed(QWidget* widget) {
    QPoint inside = widget->rect().center();
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {  // a check box takes clicks on its box and text only
        QStyleOptionButton option;
        option.initFrom(box);
        inside = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }
    const QPoint at = widget->mapToGlobal(inside);
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1", "sleep",
             QString::number(HeldMs / 1000.0), "mouseup", "1"});
}

void pressKeysAtHandSpeed(const QString& keys) {
    xdotool({"keydown", keys, "sleep", QString::number(HeldMs / 1000.0), "keyup", keys});
}

void pressEscapeAtHandSpeed() {
    xdotool({"keydown", "Escape", "sleep", QString::number(HeldMs / 1000.0), "keyup", "Escape"});
}

// A gateway with channel 1 learned and one hand transmitter at hand that it does not know.
// Without the channel, a connect reads no channel names: quick enough to connect 20 times.
SimulatorState handGateway(std::uint16_t productId, bool learned = true) {
    SimulatorState state;
    state.productId = productId;
    state.gateway = configuredGateway();
    if (learned) {
        learnChannel(state.gateway, 1, 0x00, 0x00);
        putText(state.gateway, 0x0000, QStringLiteral("1;Flur;;;;\\END"));
    }
    state.transmitters = {{0x00A10001, "Handsender 1"}};
    return state;
}

// The program as it runs: real time, the simulator window beside the main window.
struct RunningProgram {
    explicit RunningProgram(std::uint16_t productId, bool learned = true) : texts(TK570_LANGUAGE_DIR) {
        kit.addInterface(handGateway(productId, learned));
        window = std::make_unique<MainWindow>(kit, clock, texts, log, Language::GermanId);
        window->setProgramEnd([this](int status) { endedWith = status; });
        simulator = std::make_unique<SimulatorWindow>(kit, window->session().texts());
        QObject::connect(simulator.get(), &SimulatorWindow::devicesChanged, window.get(),
                         &MainWindow::deviceChanged);
        placeSideBySide(*window, *simulator);
        window->show();
        simulator->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(QTest::qWaitForWindowExposed(simulator.get()));
    }
    bool connect() {
        Hand hand;  // a gateway without transmitters says so in a box after the connect
        hand.then([] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
            }
            return false;
        });
        window->run(CommandSet::Connect);
        return window->session().link().hasInterface();
    }
    QWidget* modal() const { return QApplication::activeModalWidget(); }
    QDialog* learnOrSearchDialog() const {
        auto* dialog = qobject_cast<QDialog*>(modal());
        return dialog && (dialog->objectName() == QStringLiteral("learnDialog") ||
                          dialog->objectName() == QStringLiteral("searchDialog"))
                   ? dialog
                   : nullptr;
    }

    EventPumpingClock clock;
    SimulatedIowKit kit{clock};
    TextCatalog texts;
    LogFile log;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<SimulatorWindow> simulator;
    int endedWith = -1;
};

// Accepts whatever box or name dialog the command opens after the learn or search dialog, as
// the user would; never done, it ends with the command.
std::function<bool()> acceptWhatOpens(RunningProgram& program) {
    return [&program] {
        QWidget* modal = program.modal();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* ok =
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok) : box->button(QMessageBox::Yes);
            if (ok) {
                ok->click();
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && !program.learnOrSearchDialog()) {
            dialog->accept();
        }
        return false;
    };
}

// Ends whatever the command opens, as a user who changed his mind: questions answered with
// their escape button, dialogs cancelled, other windows closed. Never done, it ends with the
// command.
std::function<bool()> dismissWhatOpens(RunningProgram& program) {
    return [&program] {
        if (QWidget* modal = program.modal()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->escapeButton()) {
                box->escapeButton()->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
            return false;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window != program.window.get() && window != program.simulator.get() &&
                window->objectName() == QStringLiteral("functionsWindow")) {
                window->close();
            }
        }
        return false;
    };
}

// Starts the timer when the first press of the key reaches the program.
struct KeyPressWatch : QObject {
    explicit KeyPressWatch(int key) : key_(key) { qApp->installEventFilter(this); }
    ~KeyPressWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent*>(event)->key() == key_ && !since.isValid()) {
            since.start();
        }
        return false;
    }
    int key_;
    QElapsedTimer since;
};

}  // namespace

class HandSpeedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void interfaceClasses_data() {
        QTest::addColumn<int>("productId");
        QTest::newRow("IoWarrior24") << 0x1501;
        QTest::newRow("IoWarrior56") << 0x1503;
    }

    // The learn and search dialogs' Cancel, clicked and by Escape, while they poll the gateway.
    void cancelEndsTheDialogsAtTheFirstClickAndKey_data() { interfaceClasses_data(); }
    void cancelEndsTheDialogsAtTheFirstClickAndKey() {
        QFETCH(int, productId);
        RunningProgram program(static_cast<std::uint16_t>(productId));
        QVERIFY(program.connect());
        struct Case {
            const char* what;
            CommandSet::Command command;
            bool byKey;
        };
        for (const Case& c : {Case{"learn, click", CommandSet::AddTransmitter, false},
                              Case{"learn, Escape", CommandSet::AddTransmitter, true},
                              Case{"search, click", CommandSet::SearchTransmitter, false},
                              Case{"search, Escape", CommandSet::SearchTransmitter, true}}) {
            int cancelled = 0;
            for (int i = 0; i < Tries; ++i) {
                Hand hand;
                QElapsedTimer since;
                bool ended = false;
                hand.then([&] {
                    if (QDialog* dialog = program.learnOrSearchDialog()) {
                        dialog->activateWindow();
                        since.start();
                        return true;
                    }
                    return false;
                });
                hand.then([&] {
                    if (since.elapsed() < 150) {
                        return false;  // the dialog is polling the gateway now
                    }
                    QDialog* dialog = program.learnOrSearchDialog();
                    if (!dialog) {
                        qWarning("%s %d: the dialog ended before the hand came", c.what, i + 1);
                        return true;
                    }
                    if (c.byKey) {
                        pressEscapeAtHandSpeed();
                    } else {
                        clickAtHandSpeed(dialog->findChild<QAbstractButton*>(QStringLiteral("cancelButton")));
                    }
                    since.start();
                    return true;
                });
                // The press is held 120 ms; a poll of the gateway may take as long again.
                hand.then([&] {
                    if (program.learnOrSearchDialog() == nullptr) {
                        ended = since.elapsed() < 1500;
                        qInfo("%s %d: ended %lld ms after the press began", c.what, i + 1, since.elapsed());
                        return true;
                    }
                    if (since.elapsed() > 3000) {
                        qInfo("%s %d: still open 3 s after the press began", c.what, i + 1);
                        program.learnOrSearchDialog()->reject();  // missed: end it by hand
                        return true;
                    }
                    return false;
                });
                hand.then(acceptWhatOpens(program));
                program.window->run(c.command);
                cancelled += ended ? 1 : 0;
            }
            qInfo("%s: %d of %d cancelled", c.what, cancelled, Tries);
            QCOMPARE(cancelled, Tries);
        }
    }

    // A hand transmitter's key pressed in the simulator window while the program learns or
    // searches reaches the gateway: learnt (or already known) and found, every time.
    void theSimulatorsHandTransmittersReachTheProgram_data() { interfaceClasses_data(); }
    void theSimulatorsHandTransmittersReachTheProgram() {
        QFETCH(int, productId);
        RunningProgram program(static_cast<std::uint16_t>(productId));
        QVERIFY(program.connect());
        for (CommandSet::Command command : {CommandSet::AddTransmitter, CommandSet::SearchTransmitter}) {
            int reached = 0;
            for (int i = 0; i < Tries; ++i) {
                Hand hand;
                QElapsedTimer since;
                bool ended = false;
                hand.then([&] {
                    if (program.learnOrSearchDialog()) {
                        since.start();
                        return true;
                    }
                    return false;
                });
                hand.then([&] {
                    if (since.elapsed() < 150) {
                        return false;
                    }
                    clickAtHandSpeed(
                        program.simulator->findChild<QAbstractButton*>(QStringLiteral("pressRow0Key1")));
                    since.start();
                    return true;
                });
                // Reached: the dialog ends with what the gateway reported, long before its time-out.
                hand.then([&] {
                    if (program.learnOrSearchDialog() == nullptr) {
                        ended = since.elapsed() < 3000;
                        qInfo("%d: the dialog ended %lld ms after the press began", i + 1, since.elapsed());
                        return true;
                    }
                    return false;
                });
                hand.then(acceptWhatOpens(program));
                program.window->run(command);
                reached += ended ? 1 : 0;
            }
            qInfo("%s: %d of %d key presses reached the program",
                  command == CommandSet::AddTransmitter ? "learn" : "search", reached, Tries);
            QCOMPARE(reached, Tries);
        }
    }

    // Connect shows a sign of life within 100 ms of the click: the status line says it connects
    // or the wait cursor shows.
    void connectShowsASignOfLifeAtOnce_data() { interfaceClasses_data(); }
    void connectShowsASignOfLifeAtOnce() {
        QFETCH(int, productId);
        RunningProgram program(static_cast<std::uint16_t>(productId), false);
        auto* state = program.window->findChild<QLabel*>(QStringLiteral("connectionState"));
        QWidget* connectButton = nullptr;
        auto* action = program.window->findChild<QAction*>(QStringLiteral("connectButton"));
        for (QToolBar* toolbar : program.window->findChildren<QToolBar*>()) {
            if (QWidget* button = action ? toolbar->widgetForAction(action) : nullptr;
                button && button->isVisible()) {
                connectButton = button;
            }
        }
        QVERIFY(state && connectButton);
        const QString offline = state->text();
        const int rounds = std::min(Tries, SignRounds);
        int quick = 0;
        for (int i = 0; i < rounds; ++i) {
            program.window->activateWindow();
            spend(50);
            // The click's release starts the command; the sign must follow within 100 ms of it.
            QElapsedTimer sinceRelease;
            struct ReleaseWatch : QObject {
                QElapsedTimer* timer = nullptr;
                bool eventFilter(QObject*, QEvent* event) override {
                    if (event->type() == QEvent::MouseButtonRelease && !timer->isValid()) {
                        timer->start();
                    }
                    return false;
                }
            } watch;
            watch.timer = &sinceRelease;
            connectButton->installEventFilter(&watch);
            qint64 signAfter = -1;
            Hand hand;
            hand.then([&] {
                if (sinceRelease.isValid() && (state->text() != offline || QApplication::overrideCursor())) {
                    signAfter = sinceRelease.elapsed();
                    return true;
                }
                return false;
            });
            hand.then(acceptWhatOpens(program));  // "no stored transmitters found"
            clickAtHandSpeed(connectButton);
            // The click runs the command inside this loop; it is over once online again.
            waitFor(
                [&] { return program.window->session().link().hasInterface() && !program.window->isBusy(); },
                30000);
            connectButton->removeEventFilter(&watch);
            qInfo("connect %d: first sign of life %lld ms after the click", i + 1, signAfter);
            quick += signAfter >= 0 && signAfter <= SignBudgetMs ? 1 : 0;
            program.window->run(CommandSet::Disconnect);
            QCOMPARE(state->text(), offline);
        }
        QCOMPARE(quick, rounds);
    }

    // Every command that talks to the gateway shows a sign of life within 100 ms of its key:
    // the status line says what it does, the wait cursor shows or its first window opens.
    void everyGatewayCommandShowsASignOfLifeAtOnce_data() { interfaceClasses_data(); }
    void everyGatewayCommandShowsASignOfLifeAtOnce() {
        QFETCH(int, productId);
        RunningProgram program(static_cast<std::uint16_t>(productId));
        QVERIFY(program.connect());
        const int rounds = std::min(Tries, SignRounds);
        auto* activity = program.window->findChild<QLabel*>(QStringLiteral("commandActivity"));
        QVERIFY(activity);
        struct Case {
            const char* what;
            CommandSet::Command command;
            const char* keys;  // empty: the command has no shortcut and is started from its menu item
            int key;
        };
        const Case cases[] = {
            {"write", CommandSet::WriteConfiguration, "ctrl+w", Qt::Key_W},
            {"read", CommandSet::ReadConfiguration, "ctrl+r", Qt::Key_R},
            {"functions", CommandSet::DaliFunctions, "ctrl+m", Qt::Key_M},
            {"add", CommandSet::AddTransmitter, "ctrl+n", Qt::Key_N},
            {"rename", CommandSet::RenameTransmitter, "ctrl+u", Qt::Key_U},
            {"search", CommandSet::SearchTransmitter, "ctrl+f", Qt::Key_F},
            {"remove", CommandSet::RemoveTransmitter, "ctrl+d", Qt::Key_D},
            {"restore", CommandSet::RestoreSnapshot, "ctrl+g", Qt::Key_G},
            {"factory settings", CommandSet::FactorySettings, "", 0},
            {"replace gateway", CommandSet::ReplaceGateway, "", 0},
            {"disconnect", CommandSet::Disconnect, "ctrl+t", Qt::Key_T},
        };
        for (const Case& c : cases) {
            int quick = 0;
            qint64 slowest = 0;
            QElapsedTimer caseTime;
            caseTime.start();
            for (int i = 0; i < rounds; ++i) {
                if (!program.window->session().link().hasInterface()) {
                    program.kit.setLatencyOn(false);  // not measured: the connect after a disconnect
                    QVERIFY(program.connect());
                }
                program.kit.setLatencyOn(true);
                program.window->selectListRow(0);  // rename and remove act on the selected row
                // The key goes where the X server's focus is: wait until it is on the main window.
                program.window->activateWindow();
                QVERIFY(waitFor(
                    [&] {
                        return QApplication::activeWindow() == program.window.get() &&
                               QGuiApplication::focusWindow() == program.window->windowHandle();
                    },
                    2000));
                spend(50);
                KeyPressWatch watch(c.key);
                qint64 signAfter = -1;
                Hand hand;
                hand.then([&] {
                    const bool sign = !activity->text().isEmpty() || QApplication::overrideCursor() ||
                                      program.modal() != nullptr;
                    if (watch.since.isValid() && sign) {
                        signAfter = watch.since.elapsed();
                        // Only the first sign is measured: the rest of the command (a full read
                        // on the 24 takes 15 s) runs without the latency.
                        program.kit.setLatencyOn(false);
                        return true;
                    }
                    return false;
                });
                hand.then(dismissWhatOpens(program));
                if (*c.keys) {
                    pressKeysAtHandSpeed(QString::fromLatin1(c.keys));
                    // The key runs the command inside this loop; it is over once not busy.
                    QElapsedTimer pressed;
                    pressed.start();
                    waitFor(
                        [&] {
                            return (watch.since.isValid() && watch.since.elapsed() > HeldMs &&
                                    !program.window->isBusy()) ||
                                   (!watch.since.isValid() && pressed.elapsed() > 3000);
                        },
                        30000);
                } else {
                    watch.since.start();
                    program.window->run(c.command);
                }
                if (signAfter < 0 || signAfter > SignBudgetMs) {
                    qInfo("%s %d: %s", c.what, i + 1,
                          watch.since.isValid()
                              ? qPrintable(QStringLiteral("sign after %1 ms").arg(signAfter))
                              : "the key never reached the program");
                }
                slowest = std::max(slowest, signAfter);
                quick += signAfter >= 0 && signAfter <= SignBudgetMs ? 1 : 0;
                QVERIFY2(activity->text().isEmpty(), "the activity text stays after the command");
            }
            qInfo("%s: %d of %d showed a sign of life within %lld ms (slowest %lld ms; %lld ms in all)",
                  c.what, quick, rounds, SignBudgetMs, slowest, caseTime.elapsed());
            QCOMPARE(quick, rounds);
        }
    }

    // Right after a connect shows its list, and right after a read's progress window closed, a
    // click on a row and a key typed into a name field arrive, or meet a list or field that is
    // disabled and looks it: nothing given to a field that looks live is lost.
    void inputRightAfterACommandArrivesOrMeetsADisabledField_data() { interfaceClasses_data(); }
    void inputRightAfterACommandArrivesOrMeetsADisabledField() {
        QFETCH(int, productId);
        RunningProgram program(static_cast<std::uint16_t>(productId));
        QTreeWidget* list = program.window->channelList();
        NameEdit* field = program.window->keyPanel().nameField(0);
        auto clickRow = [&] {
            QTreeWidgetItem* item = list->topLevelItem(0);
            const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(item).center());
            xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1", "sleep",
                     QString::number(HeldMs / 1000.0), "mouseup", "1"});
        };
        // When the hand starts: the connect's list shown (the connect still runs), the read's
        // progress window closed (the read still ends), or the read over.
        enum class Moment { ListShown, ProgressClosed, CommandOver };
        struct Case {
            const char* what;
            CommandSet::Command command;
            Moment moment;
        };
        for (const Case& c :
             {Case{"after the connect's list", CommandSet::Connect, Moment::ListShown},
              Case{"after the read's progress", CommandSet::ReadConfiguration, Moment::ProgressClosed},
              Case{"after the read", CommandSet::ReadConfiguration, Moment::CommandOver}}) {
            int arrived = 0;
            int disabled = 0;
            for (int i = 0; i < Tries; ++i) {
                if (c.command == CommandSet::Connect && program.window->session().link().hasInterface()) {
                    Hand leave;  // the typed key is a change the disconnect asks about
                    leave.then(acceptWhatOpens(program));
                    program.window->run(CommandSet::Disconnect);
                }
                if (c.command != CommandSet::Connect && !program.window->session().link().hasInterface()) {
                    QVERIFY(program.connect());
                }
                program.window->session().clearKeyPanel();  // the click is what selects the row
                // The read before the moment runs without the latency (the 24's takes 15 s with it);
                // from the moment on, while the hand acts, the latency is on.
                program.kit.setLatencyOn(false);
                program.window->activateWindow();
                QVERIFY(waitFor([&] { return QApplication::activeWindow() == program.window.get(); }, 2000));
                // Whether the list and the field looked live when the hand pressed: then the press
                // must arrive. A press on a disabled list or field may go; it looked so.
                bool listLive = false;
                bool fieldLive = false;
                QString nameBefore;
                QElapsedTimer since;
                bool progressSeen = false;
                Hand answers;  // the read asks first when the key typed before is not transferred
                answers.then(acceptWhatOpens(program));
                Hand hand;
                hand.then([&] {
                    if (c.moment == Moment::ListShown) {
                        return list->topLevelItemCount() > 0;
                    }
                    QWidget* progress = nullptr;
                    for (QWidget* window : QApplication::topLevelWidgets()) {
                        if (window->objectName() == QStringLiteral("progressDialog") && window->isVisible()) {
                            progress = window;
                        }
                    }
                    progressSeen = progressSeen || progress;
                    return progressSeen && !progress &&
                           (c.moment == Moment::ProgressClosed || !program.window->isBusy());
                });
                hand.then([&] {
                    program.kit.setLatencyOn(true);
                    listLive = list->isEnabled();
                    clickRow();
                    since.start();
                    return true;
                });
                hand.then([&] {
                    if (since.elapsed() < HeldMs + 30) {
                        return false;
                    }
                    fieldLive = field->isEnabled();
                    clickAtHandSpeed(field);
                    since.start();
                    return true;
                });
                hand.then([&] {
                    if (since.elapsed() < HeldMs + 30) {
                        return false;
                    }
                    fieldLive = fieldLive && field->isEnabled();
                    nameBefore = program.window->session().model().channels[0].keyNames[0];
                    pressKeysAtHandSpeed(QStringLiteral("x"));
                    return true;
                });
                program.window->run(c.command);
                spend(3 * HeldMs + 600);  // the hand's presses land, also after the command
                const bool rowArrived = !list->selectedItems().isEmpty();
                const bool keyArrived = program.window->session().model().channels[0].keyNames[0] ==
                                        nameBefore + QStringLiteral("x");
                qInfo("%s %d: the row %s, the key %s", c.what, i + 1,
                      !listLive    ? "met a disabled list"
                      : rowArrived ? "arrived"
                                   : "was LOST",
                      !fieldLive   ? "met a disabled field"
                      : keyArrived ? "arrived"
                                   : "was LOST");
                arrived += (!listLive || rowArrived) && (!fieldLive || keyArrived) ? 1 : 0;
                disabled += listLive ? 0 : 1;
            }
            qInfo("%s: %d of %d arrived or met a disabled list (%d of them disabled)", c.what, arrived, Tries,
                  disabled);
            QCOMPARE(arrived, Tries);
        }
    }

    // The simulator window's switches act while the program talks to the gateway: a device
    // switched off and on during learning, the interface pulled during a search (which ends it
    // and is told), and the interface kind changed while it is out.
    void theSimulatorsSwitchesWorkDuringACommand() {
        RunningProgram program(0x1501, false);
        auto* transceiverMissing =
            program.simulator->findChild<QAbstractButton*>(QStringLiteral("transceiverMissingCheckBox"));
        auto* plugged = program.simulator->findChild<QAbstractButton*>(QStringLiteral("pluggedCheckBox"));
        auto* kind = program.simulator->findChild<QComboBox*>(QStringLiteral("interfaceTypeList"));
        QVERIFY(transceiverMissing && plugged && kind);
        auto transceiverGone = [&] {
            return !program.kit.simInterface(0)
                        .faults()
                        .missingDevices.empty();  // the only device switch used
        };
        int faultsWorked = 0;
        int pullsWorked = 0;
        const int rounds = std::min(Tries, SwitchRounds);
        for (int i = 0; i < rounds; ++i) {
            QVERIFY(program.connect());
            // The transceiver switched off and on again while the learn dialog polls it; each
            // click acts within 500 ms, and a hand transmitter's key pressed afterwards still
            // reaches the program (learnt in the first round, already known after that).
            int switches = 0;
            bool ended = false;
            QElapsedTimer since;
            Hand hand;
            hand.then([&] {
                if (program.learnOrSearchDialog()) {
                    since.start();
                    return true;
                }
                return false;
            });
            for (const bool gone : {true, false}) {
                hand.then([&] {
                    if (since.elapsed() < 150) {
                        return false;
                    }
                    clickAtHandSpeed(transceiverMissing);
                    since.start();
                    return true;
                });
                hand.then([&, gone] {
                    if (transceiverGone() == gone) {
                        switches += since.elapsed() < 500 ? 1 : 0;
                        since.start();
                        return true;
                    }
                    return since.elapsed() > 2000;  // missed: go on, counted as such
                });
            }
            hand.then([&] {
                if (since.elapsed() < 150) {
                    return false;
                }
                clickAtHandSpeed(
                    program.simulator->findChild<QAbstractButton*>(QStringLiteral("pressRow0Key1")));
                since.start();
                return true;
            });
            hand.then([&] {
                if (program.learnOrSearchDialog() == nullptr) {
                    ended = since.elapsed() < 3000;
                    return true;
                }
                return false;
            });
            hand.then(acceptWhatOpens(program));
            program.window->run(CommandSet::AddTransmitter);
            faultsWorked += switches == 2 && ended ? 1 : 0;
            QVERIFY(waitFor([&] { return !transceiverGone(); }, 2000));
            if (!program.window->session().link().hasInterface()) {
                QVERIFY(program.connect());
            }

            // The interface pulled while the search dialog polls the gateway.
            program.endedWith = -1;
            bool pulled = false;
            Hand pullHand;
            pullHand.then([&] {
                if (program.learnOrSearchDialog()) {
                    since.start();
                    return true;
                }
                return false;
            });
            pullHand.then([&] {
                if (since.elapsed() < 150) {
                    return false;
                }
                clickAtHandSpeed(plugged);
                return true;
            });
            pullHand.then([&] {
                pulled = !program.kit.isPlugged(0);
                return pulled;
            });
            pullHand.then(acceptWhatOpens(program));
            Hand answerHand;  // the message about the pulled interface comes after the command
            answerHand.then(acceptWhatOpens(program));
            program.window->run(CommandSet::SearchTransmitter);
            // Told and offline, or ended as after a pull while idle.
            QVERIFY(waitFor(
                [&] {
                    return (program.endedWith >= 0 || !program.window->session().link().hasInterface()) &&
                           !program.modal();
                },
                5000));
            // Out: the kind is free to change; the next round connects to the other class.
            const int otherKind = 1 - kind->currentIndex() % 2;
            program.simulator->activateWindow();
            QVERIFY(waitFor([&] { return QApplication::activeWindow() == program.simulator.get(); }, 2000));
            kind->setFocus();
            QVERIFY(waitFor([&] { return kind->isEnabled(); }, 1000));
            pressKeysAtHandSpeed(otherKind > kind->currentIndex() ? QStringLiteral("Down")
                                                                  : QStringLiteral("Up"));
            const bool kindChanged = waitFor([&] { return kind->currentIndex() == otherKind; }, 2000);
            clickAtHandSpeed(plugged);
            QVERIFY(waitFor([&] { return program.kit.isPlugged(0); }, 2000));
            pullsWorked += pulled && kindChanged ? 1 : 0;
            qInfo("%d: fault switch %d of 2, ended %s; pull %s, kind %s", i + 1, switches,
                  ended ? "at once" : "late", pulled ? "worked" : "missed", kindChanged ? "changed" : "kept");
        }
        qInfo("fault switch: %d of %d, pull and kind: %d of %d", faultsWorked, rounds, pullsWorked, rounds);
        QCOMPARE(faultsWorked, rounds);
        QCOMPARE(pullsWorked, rounds);
    }
};

QTEST_MAIN(HandSpeedTest)
#include "HandSpeedTest.moc"
