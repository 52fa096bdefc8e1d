/*
 * Connects the session, which holds the configuration and the link to the gateway, with the
 * widgets that show it and the commands that change it. A menu or toolbar choice enters run(),
 * where the runner admits one command at a time; runCommand() then carries it out, building a flow
 * object for gateway and file work. The UserPort methods bring results back to the list, key panel
 * and status line. Which commands are enabled is derived from the runner, the undo stack, online_
 * and two transmitter flags, so a change to any of them has to be followed by
 * updateCommandStates().
 */
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "config/ConfigurationFileCommands.h"
#include "config/ConfigurationReader.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "connection/ConnectionFlow.h"
#include "dali/FunctionsCommand.h"
#include "transmitters/ReplaceGatewayFlow.h"
#include "transmitters/TransmitterCommands.h"
#include "ui/AboutDialog.h"
#include "ui/BusyLook.h"
#include "ui/ChannelArea.h"
#include "ui/CommandKeyGuard.h"
#include "ui/EditHistory.h"
#include "ui/HandoverSheetCommand.h"
#include "ui/KeyPanel.h"
#include "ui/NameEdit.h"
#include "ui/Pictures.h"
#include "ui/QtTranslations.h"
#include "ui/StatusLine.h"

// The session receives this window as its port before the widgets exist. The port methods use
// area_, status_ and commands_, so none of them may be called until the body has created these.
MainWindow::MainWindow(IowKit& kit, Clock& clock, const TextCatalog& texts, LogFile& log, int languageId,
                       QWidget* parent)
    : QMainWindow(parent),
      session_(kit, clock, *this, log, texts, languageId),
      dialogs_(session_.texts(), this),
      runner_(this),
      commands_(new CommandSet(this, [this](CommandSet::Command command) { run(command); })),
      programEnd_([](int status) { QCoreApplication::exit(status); }) {
    setObjectName(QStringLiteral("mainWindow"));
    // Qt shows the [*] as its mark for modified windows while setWindowModified() is on, and hides
    // it otherwise.
    setWindowTitle(QStringLiteral("TK570 Konfigurator[*]"));
    setWindowIcon(picture(QStringLiteral("program")));
    session_.texts().setLanguage(languageId);
    QtTranslations::use(session_.texts().language());
    area_ = new ChannelArea(session_, this);
    setCentralWidget(area_);
    keyPanel_ = &area_->keyPanel();
    connect(area_, &ChannelArea::rowSelected, this, &MainWindow::rowSelected);
    connect(area_, &ChannelArea::emptySpaceClicked, this, [this] { session_.clearKeyPanel(); });
    connect(area_->list(), &QWidget::customContextMenuRequested, this, &MainWindow::showListMenu);
    // Goes through the runner as the commands do, so cleaning cannot overlap with one of them.
    connect(area_->cleanButton(), &QPushButton::clicked, this,
            [this] { runner_.run([this] { FactoryResetFlow(session_).cleanFunctionNames(); }); });
    status_ = new StatusLine(session_.texts(), statusBar());
    history_ = new EditHistory(
        session_.model(), [this] { showModel(); }, this);
    connect(keyPanel_, &KeyPanel::edited, this, [this](int field) {
        history_->edited(field);
        showUnsavedChanges();
    });
    connect(&history_->stack(), &QUndoStack::canUndoChanged, this, &MainWindow::updateCommandStates);
    connect(&history_->stack(), &QUndoStack::canRedoChanged, this, &MainWindow::updateCommandStates);
    commands_->build(session_.texts());
    commands_->setMenuChecked(CommandSet::FixedTiming, session_.fixedTimingForced());
    new CommandKeyGuard(this);
    setTexts();
    // Brings status line, flags and commands into the offline state. It needs status_, history_
    // and commands_, so it stands after their creation.
    setOnline(false);
    connect(&runner_, &CommandRunner::busyChanged, this, &MainWindow::showBusy);
    // Installed on the application, because a left press in any widget has to reach eventFilter(),
    // not just one on this window.
    qApp->installEventFilter(this);
    resize(700, 600);
    setMinimumSize(660, 500);
}

MainWindow::~MainWindow() {
    // The children go after this window has stopped being one: none may call back into it (the
    // undo stack tells that nothing is left to undo as it goes).
    for (QObject* child :
         std::initializer_list<QObject*>{&history_->stack(), area_, keyPanel_, area_->list()}) {
        disconnect(child, nullptr, this, nullptr);
    }
    // The application object may already be gone when the window is destroyed.
    if (qApp) {
        qApp->removeEventFilter(this);
    }
}

QTreeWidget* MainWindow::channelList() const {
    return area_->list();
}

KeyPanel& MainWindow::keyPanel() const {
    return *keyPanel_;
}

QLabel* MainWindow::statusText() const {
    return status_->connectionState();
}

void MainWindow::setTexts() {
    area_->setTexts();
    status_->setTexts(session_.link().hasInterface());
    showUnsavedChanges();
}

void MainWindow::run(CommandSet::Command command) {
    // Exit stays outside the runner: closeEvent() takes the runner itself and would be refused if
    // this call already held it.
    if (command == CommandSet::Exit) {
        close();  // the leave sequence runs through the runner, see closeEvent()
        return;
    }
    if (!runner_.run([this, command] { runCommand(command); })) {
        return;  // one command at a time
    }
    // Runs once the runner is free again; it is skipped for Exit and for a refused command.
    if (afterCommand_) {
        afterCommand_();
    }
    // A command that found the interface gone (a learn, say) is followed by the loss's own
    // message, also when the system's device notice came late or not at all.
    if (deviceChangePending_ || session_.link().interfaceInUseGone()) {
        // Cleared before the call, since deviceChanged() sets it again if the runner is busy by
        // then.
        deviceChangePending_ = false;
        deviceChanged();
    }
}

// Carries out a command the runner has admitted. The runner stays busy throughout, so events
// handled in here cannot start a second command.
void MainWindow::runCommand(CommandSet::Command command) {
    if (CommandSet::talksToGateway(command) && command != CommandSet::Connect) {
        // A sign of life at once: a command may spend a while on the gateway (mode changes,
        // reads) before it shows a question, a dialog or its progress. Connect says so in the
        // connection state.
        status_->showActivity(CommandSet::activityText(session_.texts(), command));
        // Lets the new status text be painted before the command occupies the thread.
        QCoreApplication::processEvents();
    }
    switch (command) {
        case CommandSet::Connect:
            // A sign of life at once: opening the interface and probing the bus take a while.
            status_->showConnecting();
            QCoreApplication::processEvents();
            ConnectionFlow(session_).connectGateway();
            // Replaces the connecting notice. online_ holds what was reported through setOnline();
            // if the attempt reported nothing, the earlier state shows again.
            status_->showConnectionState(online_);
            break;
        case CommandSet::Disconnect:
            ConnectionFlow(session_).disconnectGateway();
            break;
        case CommandSet::WriteConfiguration:
            ConfigurationWriter(session_).transferConfigurationCommand();
            break;
        case CommandSet::ReadConfiguration:
            ConfigurationReader(session_).readConfigurationCommand();
            break;
        case CommandSet::FactorySettings:
            FactoryResetFlow(session_).factoryReset();
            break;
        case CommandSet::SelectGerman:
            selectLanguage(Language::GermanId);
            break;
        case CommandSet::SelectEnglish:
            selectLanguage(Language::EnglishId);
            break;
        case CommandSet::About: {
            AboutDialog about(session_.texts(), this);
            about.exec();
            break;
        }
        case CommandSet::DaliFunctions:
            FunctionsCommand(session_, settingsFolder_).showFunctionsWindow();
            break;
        case CommandSet::AddTransmitter:
            TransmitterCommands(session_).addTransmitter();
            break;
        case CommandSet::SearchTransmitter:
            TransmitterCommands(session_).searchTransmitter();
            break;
        case CommandSet::RenameTransmitter:
            TransmitterCommands(session_).renameTransmitter();
            break;
        case CommandSet::RemoveTransmitter:
            TransmitterCommands(session_).removeTransmitter();
            break;
        case CommandSet::SaveConfiguration:
            ConfigurationFileCommands(session_).saveConfigurationCommand();
            break;
        case CommandSet::LoadConfiguration:
            ConfigurationFileCommands(session_).loadConfigurationCommand();
            break;
        case CommandSet::RestoreSnapshot:
            ConfigurationFileCommands(session_).restoreSnapshotCommand();
            break;
        case CommandSet::PrintHandoverSheet:
            saveHandoverSheet(dialogs_, session_, settingsFolder_);
            break;
        case CommandSet::FixedTiming:
            // The menu item's check mark is the source here and the session follows it; after the
            // menus are rebuilt it is the other way round.
            session_.setFixedTimingForced(commands_->isMenuChecked(CommandSet::FixedTiming));
            break;
        case CommandSet::ReplaceGateway:
            ReplaceGatewayFlow(session_).replaceGatewayCommand();
            break;
        case CommandSet::Undo:
            history_->stack().undo();
            break;
        case CommandSet::Redo:
            history_->stack().redo();
            break;
        // run() handles Exit itself, and CommandCount is the number of commands, not one of them.
        // Both are named so that the switch needs no default and a compiler can warn about a
        // command left out.
        case CommandSet::Exit:
        case CommandSet::CommandCount:
            break;
    }
    status_->showActivity(QString());
    // Input that came while the command ran meets its disabled fields and commands and goes.
    QCoreApplication::processEvents();
}

void MainWindow::deviceChanged() {
    if (runner_.isBusy()) {
        // Looked at once the running command is over; the status line tells the loss at once.
        deviceChangePending_ = true;
        // Only the display changes now; online_ keeps its value until ConnectionFlow deals with
        // the loss after the command.
        if (session_.link().interfaceInUseGone()) {
            status_->showConnectionState(false);
        }
        return;
    }
    // Held under the runner so that no command starts while the change is handled; input that
    // queued up meanwhile is worked off before the runner is free again.
    runner_.run([this] {
        ConnectionFlow(session_).onDeviceChange();
        QCoreApplication::processEvents();
    });
}

void MainWindow::showBusy(bool busy) {
    if (busy) {
        history_->commandStarting();
        // Made after the history is told of the start and dropped before it is told of the end.
        // While it exists, showFoundKey() takes the fields to be disabled and leaves the focus to
        // it.
        busyLook_ = std::make_unique<BusyLook>(this, QList<QWidget*>{area_});
    } else {
        busyLook_.reset();
        history_->commandEnded();
        showUnsavedChanges();
    }
    updateCommandStates();
}

void MainWindow::showUnsavedChanges() {
    // One count drives the title mark and the status text, so the two cannot disagree.
    const int count = session_.model().unsavedChanges();
    setWindowModified(count > 0);
    status_->showUnsavedChanges(count);
    area_->markChangedRows(session_.model());
}

void MainWindow::showModel() {
    const ConfigurationModel& model = session_.model();
    // The functions come first, because showing a channel selects items in these lists.
    keyPanel_->fillFunctions(model.functions);
    showChannelRows(model.rows());
    // Asked after the rows are shown: if the shown channel is no longer listed, showChannelRows()
    // has cleared the key panel through the session.
    if (session_.currentChannel() >= 0) {
        keyPanel_->showChannel(session_.currentChannel());
    }
    showUnsavedChanges();
}

void MainWindow::selectLanguage(int languageId) {
    session_.texts().setLanguage(languageId);
    QtTranslations::use(session_.texts().language());
    setTexts();
    commands_->build(session_.texts());
    // The menus were just built anew, so the check mark is set again from the session.
    commands_->setMenuChecked(CommandSet::FixedTiming, session_.fixedTimingForced());
    // The new menus and toolbar show the state as it is.
    online_ = session_.link().hasInterface();
    // Rename and remove need both an interface and a chosen row: online with selectedRow() at -1
    // leaves items and buttons off.
    const bool rowChosen = online_ && session_.selectedRow() >= 0;
    transmitterItemsOn_ = rowChosen;
    transmitterButtonsOn_ = rowChosen;
    updateCommandStates();
}

void MainWindow::rowSelected() {
    const int row = area_->selectedRow();
    const std::vector<ChannelRow> rows = session_.model().rows();
    // Covers no selection (-1) as well as a row the model does not have; the panel and commands
    // then stay as they are.
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    keyPanel_->setEnabled(true);
    transmitterItemsOn_ = true;
    transmitterButtonsOn_ = true;
    updateCommandStates();
    session_.takeSelection(row);
    // A row is a position among the listed channels, not a channel index: with channels 0, 3 and 7
    // listed, row 2 shows channel 7.
    keyPanel_->showChannel(rows[static_cast<std::size_t>(row)].index);
}

void MainWindow::showListMenu(const QPoint& position) {
    QTreeWidget* list = area_->list();
    QTreeWidgetItem* item = list->itemAt(position);
    QMenu* menu = nullptr;
    if (item) {
        // The clicked row becomes the current one first, so the menu's commands apply to the row
        // under the pointer.
        list->setCurrentItem(item);
        menu = commands_->rowMenu(session_.texts(), this);
    } else {
        session_.clearKeyPanel();
        menu = commands_->emptySpaceMenu(session_.texts(), this);
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(list->viewport()->mapToGlobal(position));
}

// Which commands are enabled follows from four facts: whether a command runs (then none is),
// online or not, whether the rename and remove items are offered (a transmitter's row is
// chosen), and whether their buttons are.
void MainWindow::updateCommandStates() {
    const bool idle = !runner_.isBusy();
    for (int c = 0; c < CommandSet::CommandCount; ++c) {
        const auto command = static_cast<CommandSet::Command>(c);
        // Menu item and button are asked for separately, because rename and remove can differ
        // between the two.
        commands_->setMenuEnabled(command, idle && isEnabledWhenIdle(command, false));
        if (command != CommandSet::Connect) {
            commands_->setButtonEnabled(command, idle && isEnabledWhenIdle(command, true));
        }
    }
    // The connect and disconnect buttons follow when the event queue is next empty.
    updatePending_ = true;
    // Several changes in a row queue several calls, but the first to run clears updatePending_ and
    // the others return at once. The buttons thus take the final state without flickering through
    // those between.
    QMetaObject::invokeMethod(this, &MainWindow::updateConnectionButtons, Qt::QueuedConnection);
}

bool MainWindow::isEnabledWhenIdle(CommandSet::Command command, bool button) const {
    switch (command) {
        case CommandSet::Connect:
            return !online_;
        case CommandSet::Disconnect:
        case CommandSet::WriteConfiguration:
        case CommandSet::ReadConfiguration:
        case CommandSet::FactorySettings:
        case CommandSet::DaliFunctions:
        case CommandSet::AddTransmitter:
        case CommandSet::SearchTransmitter:
        case CommandSet::SaveConfiguration:
        case CommandSet::LoadConfiguration:
        case CommandSet::RestoreSnapshot:
        case CommandSet::ReplaceGateway:
        case CommandSet::PrintHandoverSheet:
            return online_;
        case CommandSet::RenameTransmitter:
        case CommandSet::RemoveTransmitter:
            // The two flags can differ: setOnline(true) turns on the menu items alone, while the
            // buttons wait for rowSelected() or enableTransmitterButtons().
            return button ? transmitterButtonsOn_ : transmitterItemsOn_;
        case CommandSet::Undo:
            return history_->stack().canUndo();
        case CommandSet::Redo:
            return history_->stack().canRedo();
        case CommandSet::Exit:
        case CommandSet::SelectGerman:
        case CommandSet::SelectEnglish:
        case CommandSet::About:
        case CommandSet::FixedTiming:
            return true;
        case CommandSet::CommandCount:
            break;
    }
    return false;
}

void MainWindow::updateConnectionButtons() {
    if (!updatePending_) {
        return;
    }
    // Read when the queued call runs, not when it was queued, so a command that has ended since
    // counts as over.
    const bool idle = !runner_.isBusy();
    commands_->setButtonEnabled(CommandSet::Connect, idle && !online_);
    commands_->setButtonEnabled(CommandSet::Disconnect, idle && online_);
    updatePending_ = false;
}

// UserPort --------------------------------------------------------------------------------

Progress& MainWindow::progressWindow(const ProgressTexts& texts) {
    // One progress object serves each transfer in turn; the window keeps it, and the caller gets a
    // reference with fresh texts.
    progress_.setTexts(texts.caption, texts.message);
    return progress_;
}

// The list, the key panel and the transmitter commands always agree: the channel whose keys are
// shown stays selected while it is listed; otherwise nothing is selected, the key panel is
// cleared and rename and remove are off, so no command acts on a row that is not highlighted.
void MainWindow::showChannelRows(const std::vector<ChannelRow>& rows) {
    // Has to be read before showRows() replaces the rows. The channel is remembered, not the row,
    // because rows move.
    const int shownChannel = area_->selectedChannel();
    area_->showRows(rows);
    showUnsavedChanges();
    if (shownChannel < 0) {
        return;
    }
    const auto kept = std::find_if(rows.begin(), rows.end(), [shownChannel](const ChannelRow& row) {
        return row.index == shownChannel;
    });
    if (kept == rows.end()) {
        session_.clearKeyPanel();
        return;
    }
    // If channel 3 goes from a list of 0, 3 and 7, the selected channel 7 moves from row 2 to row
    // 1 and is selected there.
    selectListRow(static_cast<int>(kept - rows.begin()));
}

void MainWindow::clearKeyPanel() {
    area_->clearSelection();
    keyPanel_->clear();
    keyPanel_->setEnabled(false);
    transmitterItemsOn_ = false;
    transmitterButtonsOn_ = false;
    updateCommandStates();
}

void MainWindow::emptyKeyPanel() {
    keyPanel_->empty();
}

void MainWindow::enableKeyPanel(bool on) {
    keyPanel_->setEnabled(on);
    // Switches the menu items but not the buttons, which have enableTransmitterButtons();
    // setKeyFieldsEnabled() touches neither.
    transmitterItemsOn_ = on;
    updateCommandStates();
}

void MainWindow::setKeyFieldsEnabled(bool on) {
    keyPanel_->setEnabled(on);
}

void MainWindow::showFunctionList(const FunctionList& functions) {
    keyPanel_->fillFunctions(functions);
}

void MainWindow::hideKeyMarks() {
    keyPanel_->hideMarks();
}

void MainWindow::setOnline(bool online) {
    status_->showConnectionState(online);
    online_ = online;
    transmitterItemsOn_ = online;
    // Going offline turns the buttons off too; going online leaves them as they are.
    if (!online) {
        transmitterButtonsOn_ = false;
    }
    updateCommandStates();
}

void MainWindow::enableTransmitterButtons(bool on) {
    transmitterButtonsOn_ = on;
    updateCommandStates();
}

void MainWindow::selectListRow(int row) {
    if (area_->selectQuietly(row)) {
        // Called directly, so a selection made by code enables the panel and shows the keys just
        // as one made by the user does.
        rowSelected();
    }
}

void MainWindow::showFoundKey(int channelIndex, int key) {
    keyPanel_->setEnabled(true);
    transmitterItemsOn_ = true;
    updateCommandStates();
    keyPanel_->showChannel(channelIndex);
    // A key outside 0..3 puts the focus in the first name field but colours none. Key 2 focuses
    // and colours the third.
    NameEdit* field = keyPanel_->nameField(key >= 0 && key <= 3 ? key : 0);
    if (busyLook_) {
        busyLook_->focusAfterwards(field);  // a disabled field takes no focus
    } else {
        field->setFocus();
    }
    field->selectAll();
    // All four are reset before one is coloured, so no earlier find stays highlighted; the other
    // order would wipe the new colour.
    for (int k = 0; k < 4; ++k) {
        keyPanel_->nameField(k)->setColours(Qt::white, Qt::black);
    }
    if (key >= 0 && key <= 3) {
        field->setColours(QColor(0x79, 0xCD, 0xCD), Qt::white);
    }
}

void MainWindow::debugTrace(const QString& line) {
    qDebug().noquote() << line;
}

void MainWindow::endProgram(int status) {
    // The window disappears first, then the exit function given to programEnd_ receives the
    // status.
    hide();
    programEnd_(status);
}

// Events ----------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    // Stays false if the runner refuses, so a close during a command is rejected and the window
    // remains. The lambda writes to this local, so it has to finish before run() returns.
    bool leave = false;
    // The leave sequence talks to the gateway: refused while a command runs, and nothing else
    // starts while it runs.
    runner_.run([this, &leave] {
        leave = ConnectionFlow(session_).confirmLeave();
        QCoreApplication::processEvents();
    });
    event->setAccepted(leave);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return;  // neither closes the window nor does anything in it
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !runner_.isBusy()) {
        // The press arrives before the focus change it causes, so a combo clicked with the mouse
        // is not opened by its focus event as well. The press itself still goes on to its
        // receiver.
        keyPanel_->resetAutoOpen();
    }
    return QMainWindow::eventFilter(watched, event);
}
