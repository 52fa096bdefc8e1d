#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>

#include "config/ConfigurationFileCommands.h"
#include "config/ConfigurationReader.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "connection/ConnectionFlow.h"
#include "dali/FunctionsCommand.h"
#include "dali/FunctionsWindowModel.h"
#include "report/HandoverSheet.h"
#include "transmitters/LearnSession.h"
#include "transmitters/ReplaceGatewayFlow.h"
#include "transmitters/SearchSession.h"
#include "transmitters/TransmitterCommands.h"
#include "ui/AboutDialog.h"
#include "ui/BusyLook.h"
#include "ui/CommandKeyGuard.h"
#include "ui/EditHistory.h"
#include "ui/EntryChooser.h"
#include "ui/FunctionsChangedNotice.h"
#include "ui/FunctionsWindow.h"
#include "ui/InterfaceChooser.h"
#include "ui/KeyPanel.h"
#include "ui/ListRowHeight.h"
#include "ui/Mnemonics.h"
#include "ui/NameEdit.h"
#include "ui/Pictures.h"
#include "ui/ProgressDialog.h"
#include "ui/QtTranslations.h"
#include "ui/RemoveTransmitterDialog.h"
#include "ui/TickingDialog.h"
#include "ui/TransmitterNameDialog.h"

namespace {

// The layout rules measure from the top of a client area that holds toolbar and status line.
constexpr int ToolbarHeight = 45;
constexpr int StatusHeight = 22;

}  // namespace

MainWindow::MainWindow(IowKit& kit, Clock& clock, const TextCatalog& texts, LogFile& log, int languageId,
                       QWidget* parent)
    : QMainWindow(parent),
      session_(kit, clock, *this, log, texts, languageId),
      runner_(this),
      commands_(new CommandSet(this, [this](CommandSet::Command command) { run(command); })),
      programEnd_([](int status) { QCoreApplication::exit(status); }) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("TK570 Konfigurator[*]"));
    setWindowIcon(picture(QStringLiteral("program")));
    session_.texts().setLanguage(languageId);
    QtTranslations::use(session_.texts().language());
    buildCentralArea();
    buildStatusLine();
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
    setOnline(false);
    session_.model().selectedRow = -1;
    connect(&runner_, &CommandRunner::busyChanged, this, &MainWindow::showBusy);
    qApp->installEventFilter(this);
    resize(700, 600);
    setMinimumSize(660, 500);
}

MainWindow::~MainWindow() {
    if (qApp) {
        qApp->removeEventFilter(this);
    }
}

void MainWindow::buildCentralArea() {
    central_ = new QWidget(this);
    setCentralWidget(central_);
    listTitle_ = new QLabel(central_);
    listTitle_->setObjectName(QStringLiteral("listTitle"));
    keysTitle_ = new QLabel(central_);
    keysTitle_->setObjectName(QStringLiteral("keysTitle"));
    list_ = new QTreeWidget(central_);
    list_->setObjectName(QStringLiteral("transmitterList"));
    list_->setColumnCount(3);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->setSortingEnabled(false);
    list_->header()->setSectionsClickable(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 25);
    list_->setColumnWidth(1, 60);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setIconSize(QSize(16, 16));
    giveRowsOneHeight(*list_);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &MainWindow::rowSelected);
    connect(list_, &QWidget::customContextMenuRequested, this, &MainWindow::showListMenu);
    keyPanel_ = new KeyPanel(session_, central_);
    cleanButton_ = new QPushButton(QStringLiteral("Clean EEPROM"), central_);
    cleanButton_->setObjectName(QStringLiteral("cleanFunctionNamesButton"));
    cleanButton_->hide();  // a service function: nothing in the program shows it
    connect(cleanButton_, &QPushButton::clicked, this,
            [this] { runner_.run([this] { FactoryResetFlow(session_).cleanFunctionNames(); }); });
    central_->installEventFilter(this);
}

void MainWindow::buildStatusLine() {
    statusTitle_ = new QLabel(this);
    statusTitle_->setFixedWidth(140);
    statusPicture_ = new QLabel(this);
    statusState_ = new QLabel(this);
    statusState_->setObjectName(QStringLiteral("connectionState"));
    auto* state = new QWidget(this);
    auto* stateLayout = new QHBoxLayout(state);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->addWidget(statusPicture_);
    stateLayout->addWidget(statusState_, 1);
    state->setFixedWidth(140);
    statusBar()->addWidget(statusTitle_);
    statusBar()->addWidget(state);
    statusActivity_ = new QLabel(this);
    statusActivity_->setObjectName(QStringLiteral("commandActivity"));
    statusBar()->addWidget(statusActivity_, 1);
    statusUnsaved_ = new QLabel(this);
    statusUnsaved_->setObjectName(QStringLiteral("unsavedChanges"));
    statusBar()->addPermanentWidget(statusUnsaved_);
    statusBar()->setSizeGripEnabled(true);
}

void MainWindow::setTexts() {
    listTitle_->setText(session_.texts().text(TextId::TransmitterList));
    keysTitle_->setText(session_.texts().text(TextId::KeyAssignment));
    keyPanel_->setTexts();
    list_->setHeaderLabels(
        {QString(), session_.texts().text(TextId::Channel), session_.texts().text(TextId::Name)});
    statusTitle_->setText(session_.texts().text(TextId::ConnectionStatus));
    statusState_->setText(
        session_.texts().text(session_.link().hasInterface() ? TextId::Online : TextId::Offline));
    showUnsavedChanges();
}

void MainWindow::layoutCentralArea() {
    const int cx = central_->width();
    const int cy = central_->height() + ToolbarHeight + StatusHeight;
    listTitle_->setGeometry(10, 8, 320, 18);
    list_->setGeometry(10, 28, cx - 20, std::max(60, cy - 250));
    list_->setColumnWidth(2, std::max(60, cx - 125));
    keysTitle_->setGeometry(20, cy - 170 - ToolbarHeight, 300, 18);
    keyPanel_->layout(cy - 150 - ToolbarHeight, cx);
    cleanButton_->setGeometry(525, 4, 105, 22);
}

void MainWindow::run(CommandSet::Command command) {
    if (command == CommandSet::Exit) {
        close();  // the leave sequence runs through the runner, see closeEvent()
        return;
    }
    if (!runner_.run([this, command] { runCommand(command); })) {
        return;  // one command at a time
    }
    if (afterCommand_) {
        afterCommand_();
    }
    // A command that found the interface gone (a learn, say) is followed by the loss's own
    // message, also when the system's device notice came late or not at all.
    if (deviceChangePending_ || session_.link().interfaceInUseGone()) {
        deviceChangePending_ = false;
        deviceChanged();
    }
}

void MainWindow::runCommand(CommandSet::Command command) {
    if (CommandSet::talksToGateway(command) && command != CommandSet::Connect) {
        // A sign of life at once: a command may spend a while on the gateway (mode changes,
        // reads) before it shows a question, a dialog or its progress. Connect says so in the
        // connection state.
        statusActivity_->setText(CommandSet::activityText(session_.texts(), command));
        QCoreApplication::processEvents();
    }
    switch (command) {
        case CommandSet::Connect:
            // A sign of life at once: opening the interface and probing the bus take a while.
            statusState_->setText(session_.texts().text(TextId::Connecting));
            QCoreApplication::processEvents();
            ConnectionFlow(session_).connectGateway();
            showConnectionState(online_);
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
            printHandoverSheet();
            break;
        case CommandSet::FixedTiming:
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
        case CommandSet::Exit:
        case CommandSet::CommandCount:
            break;
    }
    statusActivity_->clear();
    // Input that came while the command ran meets its disabled fields and commands and goes.
    QCoreApplication::processEvents();
}

void MainWindow::deviceChanged() {
    if (runner_.isBusy()) {
        deviceChangePending_ = true;  // looked at once the running command is over
        return;
    }
    runner_.run([this] {
        ConnectionFlow(session_).onDeviceChange();
        QCoreApplication::processEvents();
    });
}

void MainWindow::showBusy(bool busy) {
    if (busy) {
        history_->commandStarting();
        busyLook_ = std::make_unique<BusyLook>(this, QList<QWidget*>{central_});
    } else {
        busyLook_.reset();
        history_->commandEnded();
        showUnsavedChanges();
    }
    updateCommandStates();
}

void MainWindow::showUnsavedChanges() {
    const int count = session_.model().unsavedChanges();
    setWindowModified(count > 0);
    const Texts& texts = session_.texts();
    statusUnsaved_->setText(count == 0   ? QString()
                            : count == 1 ? texts.text(TextId::OneUnsavedChange)
                                         : texts.text(TextId::UnsavedChanges).arg(count));
    // The rows of changed channels are bold.
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const bool changed = session_.model().hasUnsavedChanges(item->data(0, Qt::UserRole).toInt());
        for (int column : {1, 2}) {
            QFont font = item->font(column);
            font.setBold(changed);
            item->setFont(column, font);
        }
    }
}

void MainWindow::showModel() {
    const ConfigurationModel& model = session_.model();
    keyPanel_->fillFunctions(model.functions);
    showChannelRows(model.listRows);
    if (model.currentChannel >= 0) {
        keyPanel_->showChannel(model.currentChannel);
    }
    showUnsavedChanges();
}

void MainWindow::selectLanguage(int languageId) {
    session_.texts().setLanguage(languageId);
    QtTranslations::use(session_.texts().language());
    setTexts();
    commands_->build(session_.texts());
    commands_->setMenuChecked(CommandSet::FixedTiming, session_.fixedTimingForced());
    // The new menus and toolbar show the state as it is.
    online_ = session_.link().hasInterface();
    const bool rowChosen = online_ && session_.model().selectedRow >= 0;
    transmitterItemsOn_ = rowChosen;
    transmitterButtonsOn_ = rowChosen;
    updateCommandStates();
}

void MainWindow::rowSelected() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const int row = list_->indexOfTopLevelItem(selected.front());
    if (row < 0 || row >= static_cast<int>(session_.model().listRows.size())) {
        return;
    }
    keyPanel_->setEnabled(true);
    transmitterItemsOn_ = true;
    transmitterButtonsOn_ = true;
    updateCommandStates();
    session_.model().selectedRow = row;
    keyPanel_->showChannel(session_.model().listRows[static_cast<std::size_t>(row)].index);
}

void MainWindow::showListMenu(const QPoint& position) {
    QTreeWidgetItem* item = list_->itemAt(position);
    QMenu* menu = nullptr;
    if (item) {
        list_->setCurrentItem(item);
        menu = commands_->rowMenu(session_.texts(), this);
    } else {
        session_.clearKeyPanel();
        menu = commands_->emptySpaceMenu(session_.texts(), this);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(list_->viewport()->mapToGlobal(position));
}

// Which commands are enabled follows from four facts: whether a command runs (then none is),
// online or not, whether the rename and remove items are offered (a transmitter's row is
// chosen), and whether their buttons are.
void MainWindow::updateCommandStates() {
    const bool idle = !runner_.isBusy();
    for (int c = 0; c < CommandSet::CommandCount; ++c) {
        const auto command = static_cast<CommandSet::Command>(c);
        commands_->setMenuEnabled(command, idle && isEnabledWhenIdle(command, false));
        if (command != CommandSet::Connect) {
            commands_->setButtonEnabled(command, idle && isEnabledWhenIdle(command, true));
        }
    }
    // The connect and disconnect buttons follow when the event queue is next empty.
    updatePending_ = true;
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
    const bool idle = !runner_.isBusy();
    commands_->setButtonEnabled(CommandSet::Connect, idle && !online_);
    commands_->setButtonEnabled(CommandSet::Disconnect, idle && online_);
    updatePending_ = false;
}

void MainWindow::showConnectionState(bool online) {
    statusPicture_->setPixmap(
        picturePixmap(online ? QStringLiteral("online") : QStringLiteral("offline"), QSize(16, 16)));
    statusState_->setText(session_.texts().text(online ? TextId::Online : TextId::Offline));
}

// UserPort --------------------------------------------------------------------------------

UserAnswer MainWindow::showMessage(const UserMessage& message) {
    using Icon = UserMessage::Icon;
    using Buttons = UserMessage::Buttons;
    const QMessageBox::Icon icon = message.icon == Icon::Error      ? QMessageBox::Critical
                                   : message.icon == Icon::Warning  ? QMessageBox::Warning
                                   : message.icon == Icon::Question ? QMessageBox::Question
                                                                    : QMessageBox::Information;
    QMessageBox box(icon, message.caption, message.text, QMessageBox::NoButton, dialogParent());
    if (!message.details.isEmpty()) {
        box.setDetailedText(message.details);  // what failed where, behind the box's details button
    }
    auto add = [&](QMessageBox::StandardButton button, const QString& text) {
        QPushButton* added = box.addButton(button);
        added->setText(text);
        return added;
    };
    // Enter gives a question's safe answer: Cancel, or No where there is no Cancel. What is lost
    // or reset is only ever chosen on purpose.
    QPushButton* safeChoice = nullptr;
    switch (message.buttons) {
        case Buttons::Ok:
            add(QMessageBox::Ok, session_.texts().text(TextId::Ok));
            break;
        case Buttons::OkCancel:
            add(QMessageBox::Ok, session_.texts().text(TextId::Ok));
            safeChoice = add(QMessageBox::Cancel, session_.texts().text(TextId::Cancel));
            break;
        case Buttons::YesNoCancel:
        case Buttons::YesNo:
            add(QMessageBox::Yes,
                message.yesText.isEmpty() ? session_.texts().text(TextId::YesButton) : message.yesText);
            safeChoice =
                add(QMessageBox::No,
                    message.noText.isEmpty() ? session_.texts().text(TextId::NoButton) : message.noText);
            if (message.buttons == Buttons::YesNoCancel) {
                safeChoice = add(QMessageBox::Cancel, message.cancelText.isEmpty()
                                                          ? session_.texts().text(TextId::Cancel)
                                                          : message.cancelText);
            }
            break;
    }
    if (safeChoice) {
        box.setDefaultButton(safeChoice);
    }
    giveMnemonics(box);
    // Waiting for the user is no time for a wait cursor.
    const bool hadCursor = waitCursors_ > 0;
    if (hadCursor) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const int answer = box.exec();
    if (hadCursor) {
        QApplication::restoreOverrideCursor();
    }
    switch (answer) {
        case QMessageBox::Ok:
            return UserAnswer::Ok;
        case QMessageBox::Yes:
            return UserAnswer::Yes;
        case QMessageBox::No:
            return UserAnswer::No;
        default:
            return UserAnswer::Cancel;
    }
}

Progress& MainWindow::progressWindow(const ProgressTexts& texts) {
    progress_.setTexts(texts.caption, texts.message);
    return progress_;
}

void MainWindow::setWaitCursor(bool on) {
    if (on) {
        ++waitCursors_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitCursors_ > 0) {
        --waitCursors_;
        QApplication::restoreOverrideCursor();
    }
}

std::optional<int> MainWindow::chooseInterface(const QStringList& interfaceTexts) {
    InterfaceChooser devices(interfaceTexts, session_.texts().text(TextId::SelectDevice),
                             session_.texts().text(TextId::SelectDevicePrompt),
                             session_.texts().text(TextId::Cancel), session_.texts().text(TextId::Select),
                             this);
    if (devices.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return devices.chosen();
}

// The list, the key panel and the transmitter commands always agree: the channel whose keys are
// shown stays selected while it is listed; otherwise nothing is selected, the key panel is
// cleared and rename and remove are off, so no command acts on a row that is not highlighted.
void MainWindow::showChannelRows(const std::vector<ChannelRow>& rows) {
    const int shownChannel = selectedChannel();
    {
        const QSignalBlocker blocker(list_);
        list_->clear();
        for (const ChannelRow& row : rows) {
            auto* item = new QTreeWidgetItem(list_);
            if (row.marked) {
                item->setIcon(0, picture(QStringLiteral("warning")));
            }
            item->setText(1, QStringLiteral("%1").arg(row.channelNumber, 2, 10, QChar(u'0')));
            item->setText(2, row.transmitterName);
            item->setData(0, Qt::UserRole, row.index);
        }
    }
    showUnsavedChanges();
    if (shownChannel < 0) {
        return;
    }
    const auto kept = std::find_if(rows.begin(), rows.end(), [shownChannel](const ChannelRow& row) {
        return row.index == shownChannel;
    });
    if (kept == rows.end()) {
        clearKeyPanel();
        return;
    }
    selectListRow(static_cast<int>(kept - rows.begin()));
}

int MainWindow::selectedChannel() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

void MainWindow::clearKeyPanel() {
    session_.model().selectedRow = -1;
    {
        const QSignalBlocker blocker(list_);
        list_->clearSelection();
        list_->setCurrentItem(nullptr);
    }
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
    showConnectionState(online);
    online_ = online;
    transmitterItemsOn_ = online;
    if (!online) {
        transmitterButtonsOn_ = false;
    }
    updateCommandStates();
}

void MainWindow::enableTransmitterButtons(bool on) {
    transmitterButtonsOn_ = on;
    updateCommandStates();
}

namespace {

// The dialog ends with the session's result as its exit code.
template <class Session>
typename Session::Result runTicking(TickingDialog& dialog, Session& session) {
    auto code = [](std::optional<typename Session::Result> result) {
        return result ? std::optional<int>(static_cast<int>(*result)) : std::nullopt;
    };
    return static_cast<typename Session::Result>(dialog.run([&] { return code(session.open()); },
                                                            [&] { return code(session.tick()); },
                                                            [&] { return session.timerRunning(); }));
}

}  // namespace

LearnResult MainWindow::runLearnDialog(LearnSession& learn) {
    TickingDialog dialog(
        session_.texts().text(TextId::NewTransmitter),
        learn.prompt().isEmpty() ? session_.texts().text(TextId::PressTransmitterKey) : learn.prompt(),
        session_.texts().text(TextId::Cancel), static_cast<int>(LearnResult::Cancelled), this);
    dialog.setObjectName(QStringLiteral("learnDialog"));
    dialog.setTickInterval(dialogTickMs_);
    return runTicking(dialog, learn);
}

SearchResult MainWindow::runSearchDialog(SearchSession& search) {
    TickingDialog dialog(
        session_.texts().text(TextId::FindKey), session_.texts().text(TextId::PressTransmitterKey),
        session_.texts().text(TextId::Cancel), static_cast<int>(SearchResult::NotFound), this);
    dialog.setObjectName(QStringLiteral("searchDialog"));
    dialog.setTickInterval(dialogTickMs_);
    return runTicking(dialog, search);
}

std::optional<QString> MainWindow::askTransmitterName(const QString& startText, bool renameForm) {
    TransmitterNameDialog dialog(session_.texts(), startText, renameForm, this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.name();
}

bool MainWindow::confirmRemoval(const QString& transmitterName, int channelNumber) {
    RemoveTransmitterDialog dialog(session_.texts(), transmitterName, channelNumber, this);
    return dialog.exec() == QDialog::Accepted;
}

void MainWindow::selectListRow(int row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item) {
        return;
    }
    {
        const QSignalBlocker blocker(list_);
        list_->setCurrentItem(item);
    }
    rowSelected();
    list_->scrollToItem(item);
}

void MainWindow::showFoundKey(int channelIndex, int key) {
    keyPanel_->setEnabled(true);
    transmitterItemsOn_ = true;
    updateCommandStates();
    keyPanel_->showChannel(channelIndex);
    NameEdit* field = keyPanel_->nameField(key >= 0 && key <= 3 ? key : 0);
    if (busyLook_) {
        busyLook_->focusAfterwards(field);  // a disabled field takes no focus
    } else {
        field->setFocus();
    }
    field->selectAll();
    for (int k = 0; k < 4; ++k) {
        keyPanel_->nameField(k)->setColours(Qt::white, Qt::black);
    }
    if (key >= 0 && key <= 3) {
        field->setColours(QColor(0x79, 0xCD, 0xCD), Qt::white);
    }
}

bool MainWindow::runFunctionsWindow(FunctionsWindowModel& window) {
    FunctionsWindow dialog(window, session_.texts(), this);
    if (beforeFunctionsWindow) {
        beforeFunctionsWindow(dialog);
    }
    return dialog.run();
}

QWidget* MainWindow::dialogParent() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : this;
}

void MainWindow::showFunctionsNotice() {
    FunctionsChangedNotice notice(session_.texts(), this);
    notice.exec();
}

std::optional<QString> MainWindow::chooseFile(bool save, const QString& startFolder, const QString& filter,
                                              const QString& suffix) {
    // Qt's own dialog, so that it speaks the program's language; above the window that asks.
    QFileDialog dialog(dialogParent(), QString(), startFolder, filter);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectNameFilter(filter.section(QStringLiteral(";;"), 0, 0));
    dialog.setDefaultSuffix(suffix);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    giveMnemonics(dialog);  // Qt gives its accept button one, not its Cancel
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

std::optional<QString> MainWindow::chooseFunctionFile(bool save, const QString& startFolder) {
    const Texts& texts = session_.texts();
    return chooseFile(
        save, startFolder,
        texts.text(TextId::FunctionFileFilter) + QStringLiteral(";;") + texts.text(TextId::AllFilesFilter),
        QStringLiteral("dli"));
}

// The handover sheet of the configuration the window shows, as a PDF the user places.
void MainWindow::printHandoverSheet() {
    const Texts& texts = session_.texts();
    const std::optional<QString> chosen =
        chooseFile(true, settingsFolder_, texts.text(TextId::PdfFilter), QStringLiteral("pdf"));
    if (!chosen) {
        return;
    }
    const QString& path = *chosen;
    QString cause;
    const bool written = HandoverSheet::write(path, session_.configuration(false), texts, &cause);
    session_.messages().showFixed(written ? texts.text(TextId::HandoverSaved).arg(path)
                                          : texts.text(TextId::HandoverNotSaved).arg(path, cause),
                                  texts.text(written ? TextId::NoteCaption : TextId::ErrorCaption),
                                  written ? UserMessage::Icon::Information : UserMessage::Icon::Error);
}

std::optional<QString> MainWindow::chooseConfigurationFile(bool save, const QString& startFolder) {
    return chooseFile(save, startFolder, session_.texts().text(TextId::ConfigurationFileFilter),
                      QStringLiteral("json"));
}

std::optional<int> MainWindow::chooseEntry(const QString& caption, const QStringList& entries) {
    EntryChooser dialog(session_.texts(), caption, entries, this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenIndex();
}

void MainWindow::debugTrace(const QString& line) {
    qDebug().noquote() << line;
}

void MainWindow::endProgram(int status) {
    hide();
    programEnd_(status);
}

// Events ----------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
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
        keyPanel_->resetAutoOpen();
        if (watched == list_->viewport() &&
            !list_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            session_.clearKeyPanel();
        }
    } else if (watched == central_ && event->type() == QEvent::Resize) {
        layoutCentralArea();
    }
    return QMainWindow::eventFilter(watched, event);
}
