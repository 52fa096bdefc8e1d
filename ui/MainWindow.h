#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "device/Waits.h"
#include "gateway/CommandRunner.h"
#include "gateway/GatewaySession.h"
#include "gateway/UserPort.h"
#include "texts/LogFile.h"
#include "texts/Texts.h"
#include "ui/CommandSet.h"
#include "ui/ProgressWindow.h"
#include "ui/WindowDialogs.h"

class BusyLook;
class ChannelArea;
class EditHistory;
class KeyPanel;
class QLabel;
class QTreeWidget;
class StatusLine;

// The main window: the channel list, the key panel, menus, toolbar and status line. It runs the
// core's commands and is the core's user port: every question, message and progress goes
// through it.
class MainWindow : public QMainWindow, public UserPort {
    Q_OBJECT
public:
    MainWindow(IowKit& kit, Clock& clock, const TextCatalog& texts, LogFile& log, int languageId,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    GatewaySession& session() { return session_; }
    CommandSet& commands() { return *commands_; }
    QTreeWidget* channelList() const;
    KeyPanel& keyPanel() const;
    QLabel* statusText() const;
    EditHistory& editHistory() const { return *history_; }
    // How the program ends after the interface was lost (the process exits by default).
    void setProgramEnd(std::function<void(int)> end) { programEnd_ = std::move(end); }
    // Runs after every command, for instance to keep a simulated gateway's file current.
    void setAfterCommand(std::function<void()> after) { afterCommand_ = std::move(after); }
    bool isBusy() const { return runner_.isBusy(); }
    // The door every gateway command of this window goes through.
    CommandRunner& runner() { return runner_; }
    // The settings folder: where function files are looked for first.
    // Unfinished transfers are kept there too.
    void setSettingsFolder(const QString& folder) {
        settingsFolder_ = folder;
        session_.setSettingsFolder(folder);
    }
    // The period of the learn and search dialogs' timer; tests make it 0.
    void setDialogTickMs(int milliseconds) { dialogs_.setDialogTickMs(milliseconds); }

    // The operating system reports that devices came or went.
    void deviceChanged();
    void run(CommandSet::Command command);

    // UserPort: the dialogs are the WindowDialogs', the views this window's.
    UserAnswer showMessage(const UserMessage& message) override { return dialogs_.showMessage(message); }
    Progress& progressWindow(const ProgressTexts& texts) override;
    void setWaitCursor(bool on) override { dialogs_.setWaitCursor(on); }
    std::optional<int> chooseInterface(const QStringList& interfaceTexts) override {
        return dialogs_.chooseInterface(interfaceTexts);
    }
    void showChannelRows(const std::vector<ChannelRow>& rows) override;
    void clearKeyPanel() override;
    void emptyKeyPanel() override;
    void enableKeyPanel(bool on) override;
    void setKeyFieldsEnabled(bool on) override;
    void showFunctionList(const FunctionList& functions) override;
    void hideKeyMarks() override;
    void setOnline(bool online) override;
    void enableTransmitterButtons(bool on) override;
    LearnResult runLearnDialog(LearnSession& learn) override { return dialogs_.runLearnDialog(learn); }
    SearchResult runSearchDialog(SearchSession& search) override { return dialogs_.runSearchDialog(search); }
    std::optional<QString> askTransmitterName(const QString& startText, bool renameForm) override {
        return dialogs_.askTransmitterName(startText, renameForm);
    }
    bool confirmRemoval(const QString& transmitterName, int channelNumber) override {
        return dialogs_.confirmRemoval(transmitterName, channelNumber);
    }
    void selectListRow(int row) override;
    void showFoundKey(int channelIndex, int key) override;
    bool runFunctionsWindow(FunctionsWindowModel& window) override {
        return dialogs_.runFunctionsWindow(window);
    }
    void showFunctionsNotice() override { dialogs_.showFunctionsNotice(); }
    std::optional<QString> chooseFunctionFile(bool save, const QString& startFolder) override {
        return dialogs_.chooseFunctionFile(save, startFolder);
    }
    std::optional<QString> chooseConfigurationFile(bool save, const QString& startFolder) override {
        return dialogs_.chooseConfigurationFile(save, startFolder);
    }
    std::optional<int> chooseEntry(const QString& caption, const QStringList& entries) override {
        return dialogs_.chooseEntry(caption, entries);
    }
    void debugTrace(const QString& line) override;
    void endProgram(int status) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectLanguage(int languageId);
    void setTexts();
    void rowSelected();
    void showListMenu(const QPoint& position);
    // Enables each command as the state says; called whenever the state changes.
    void updateCommandStates();
    void updateConnectionButtons();
    // Whether the command's menu item, or its toolbar button, is enabled while no command runs.
    bool isEnabledWhenIdle(CommandSet::Command command, bool button) const;
    // Runs the command's work; the runner has taken it.
    void runCommand(CommandSet::Command command);
    // Follows the runner: disables the window's fields and commands while a command runs.
    void showBusy(bool busy);
    // The sign of changes not yet transferred: "*" in the title, their number in the status line.
    void showUnsavedChanges();
    // Shows the model again after an undo or redo.
    void showModel();

    GatewaySession session_;
    WindowDialogs dialogs_;
    CommandRunner runner_;
    std::unique_ptr<BusyLook> busyLook_;
    CommandSet* commands_;
    ChannelArea* area_ = nullptr;
    KeyPanel* keyPanel_ = nullptr;
    StatusLine* status_ = nullptr;
    EditHistory* history_ = nullptr;
    ProgressWindow progress_{this};
    std::function<void(int)> programEnd_;
    std::function<void()> afterCommand_;
    QString settingsFolder_;
    bool deviceChangePending_ = false;
    // What decides which commands are enabled (see updateCommandStates).
    bool online_ = false;
    bool transmitterItemsOn_ = false;
    bool transmitterButtonsOn_ = false;
    bool updatePending_ = false;
};
