#pragma once

#include <QString>
#include <QTextStream>
#include <functional>

#include "gateway/UserPort.h"

// The user of the command line: messages go to standard error with their caption, questions are
// answered yes when --yes was given, asked on a terminal otherwise, and refused without one.
// The connect's offer to complete an unfinished transfer or factory reset is no question of the
// command: --yes does not answer it; --complete-unfinished does, or a terminal, else it is left
// for the next connect and a line says so. Function names that do not match the codes are told
// and left alone. Progress is a bar on a terminal and nothing otherwise.
class TerminalUserPort : public UserPort {
public:
    TerminalUserPort();

    void setAssumeYes(bool yes) { assumeYes_ = yes; }
    // Complete an unfinished transfer the connect finds, without asking.
    void setCompleteUnfinished(bool complete) { completeUnfinished_ = complete; }
    // The lines that tell an unfinished transfer or factory reset was left alone.
    void setUnfinishedTransferNote(const QString& note) { unfinishedTransferNote_ = note; }
    void setUnfinishedResetNote(const QString& note) { unfinishedResetNote_ = note; }
    // The line after function names that do not match the codes: what would repair them.
    void setMismatchedFunctionsNote(const QString& note) { mismatchedFunctionsNote_ = note; }
    // What a question ends with on the terminal ("[y/N] ").
    void setAnswerPrompt(const QString& prompt) { answerPrompt_ = prompt; }
    // The serial number of the interface to choose among several; empty: refuse to choose.
    void setInterfaceSerial(const QString& serial) { interfaceSerial_ = serial; }
    // What the functions window does when a command opens it.
    std::function<bool(FunctionsWindowModel&)> functionsWindow;
    // The file a function-file dialog gives.
    QString functionFile;
    // Whether an error message was shown since the last reset.
    bool errorShown() const { return errorShown_; }
    bool endedProgram() const { return endedWith_ >= 0; }

    UserAnswer showMessage(const UserMessage& message) override;
    Progress& progressWindow(const ProgressTexts& texts) override;
    void setWaitCursor(bool) override {}
    std::optional<int> chooseInterface(const QStringList& interfaceTexts) override;
    void showChannelRows(const std::vector<ChannelRow>&) override {}
    void clearKeyPanel() override {}
    void emptyKeyPanel() override {}
    void enableKeyPanel(bool) override {}
    void setKeyFieldsEnabled(bool) override {}
    void showFunctionList(const FunctionList&) override {}
    void hideKeyMarks() override {}
    void setOnline(bool) override {}
    void enableTransmitterButtons(bool) override {}
    LearnResult runLearnDialog(LearnSession&) override { return LearnResult::Cancelled; }
    SearchResult runSearchDialog(SearchSession&) override { return SearchResult::NotFound; }
    std::optional<QString> askTransmitterName(const QString&, bool) override { return std::nullopt; }
    bool confirmRemoval(const QString&, int) override { return false; }
    void selectListRow(int) override {}
    void showFoundKey(int, int) override {}
    bool runFunctionsWindow(FunctionsWindowModel& window) override;
    void showFunctionsNotice() override {}
    std::optional<QString> chooseFunctionFile(bool save, const QString& startFolder) override;
    std::optional<QString> chooseConfigurationFile(bool, const QString&) override { return std::nullopt; }
    std::optional<int> chooseEntry(const QString&, const QStringList&) override { return std::nullopt; }
    void debugTrace(const QString&) override {}
    void endProgram(int status) override { endedWith_ = status; }

    // The command's own question: yes with --yes, else asked on the terminal; false without one.
    bool confirm(const QString& question);
    QTextStream& err() { return err_; }

private:
    // Asks on the terminal whatever --yes says; false without one.
    bool askOnTerminal(const QString& question);
    UserAnswer offerUnfinishedTransfer(const UserMessage& message);
    UserAnswer leaveMismatchedFunctions(const UserMessage& message);

    class TerminalProgress : public Progress {
    public:
        explicit TerminalProgress(TerminalUserPort& port) : port_(port) {}
        void begin(int maximum) override;
        void set(int position) override;
        void step(int steps) override;
        void end() override;

    private:
        void draw();
        TerminalUserPort& port_;
        QString message_;
        int maximum_ = 0;
        int position_ = 0;
        bool open_ = false;
        friend class TerminalUserPort;
    };

    QTextStream err_;
    TerminalProgress progress_{*this};
    bool assumeYes_ = false;
    bool completeUnfinished_ = false;
    bool terminal_ = false;
    bool errorShown_ = false;
    int endedWith_ = -1;
    QString interfaceSerial_;
    QString answerPrompt_ = QStringLiteral("[y/N] ");
    QString unfinishedTransferNote_;
    QString unfinishedResetNote_;
    QString mismatchedFunctionsNote_;
};
