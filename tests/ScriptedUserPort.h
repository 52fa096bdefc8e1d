/*
 * Stands in for the user interface in tests: a test fills in the planned answers beforehand, the
 * code under test calls the overridden UserPort methods, and the test then reads what was
 * recorded. Answers kept in queues are used up from the front, one a dialog, and an empty queue
 * falls back to a fixed reply, so a dialog nobody planned still returns. Most calls add a line to
 * the one shared event list, which makes the order of calls checkable across different kinds of
 * output. The learn and search dialogs run in a plain loop that drives the session's ticks itself,
 * without real time passing.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "QtPrinters.h"
#include "dali/FunctionsWindowModel.h"
#include "gateway/UserPort.h"
#include "transmitters/LearnSession.h"
#include "transmitters/SearchSession.h"

// A user who answers from a script and records everything the core shows or asks: messages in
// full, everything else as short event lines ("progress.position 32", "rows 02 05", ...).
class ScriptedUserPort : public UserPort {
public:
    std::vector<UserMessage> messages;
    QStringList events;
    std::deque<UserAnswer> answers;  // planned answers to questions; Ok when none is left
    int interfaceChoice = 0;         // the index chooseInterface gives (-1: cancel)
    QStringList offeredInterfaces;
    std::vector<ChannelRow> rows;
    FunctionList shownFunctions{};
    // Stays -1 until endProgram stores its status here.
    int endedWith = -1;
    // The transmitter dialogs: what happens at a tick (a key press, say), the tick at which the
    // user cancels (-1: never), the planned names (none left: the dialog is left without OK) and
    // the answer of the remove dialog.
    std::function<void(int tick)> duringDialog;
    int cancelAtTick = -1;
    std::deque<std::optional<QString>> names;
    bool removeConfirmed = true;
    std::vector<std::pair<QString, bool>> nameDialogs;  // start text, rename form
    // Both stay -1 until showFoundKey sets them; that call adds no event line, so these fields are
    // its only trace.
    int foundChannel = -1;
    int foundKey = -1;
    // The functions window: what the user does in it; by default it opens and closes.
    std::function<bool(FunctionsWindowModel&)> functionsWindow = [](FunctionsWindowModel& window) {
        window.open();
        return window.closeCommand() == FunctionsWindowModel::CloseResult::Ok;
    };
    std::deque<std::optional<QString>> files;  // planned file dialog answers; none left: cancel

    // The texts of every message, one entry a message (two for a joined one).
    std::vector<std::vector<TextId>> messageTextIds() const {
        std::vector<std::vector<TextId>> ids;
        for (const UserMessage& m : messages) {
            ids.push_back(m.textIds);
        }
        return ids;
    }
    // A plain prefix match in recorded order: "progress.step" finds "progress.stepBy 3" as well.
    QStringList eventsStartingWith(const QString& prefix) const {
        QStringList found;
        for (const QString& event : events) {
            if (event.startsWith(prefix)) {
                found << event;
            }
        }
        return found;
    }

    // A message with only an Ok button uses up no planned answer, so a script lists answers for
    // real questions only. With one answer planned, an Ok message followed by a question leaves
    // that answer for the question.
    UserAnswer showMessage(const UserMessage& message) override {
        messages.push_back(message);
        if (message.buttons == UserMessage::Buttons::Ok || answers.empty()) {
            return UserAnswer::Ok;
        }
        const UserAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The progress window, recorded as event lines.
    class RecordedProgress : public Progress {
    public:
        explicit RecordedProgress(QStringList& events) : events_(events) {}
        ProgressTexts texts;
        void begin(int maximum) override {
            events_ << QStringLiteral("progress.open %1/%2 max=%3")
                           .arg(static_cast<int>(texts.captionId))
                           .arg(static_cast<int>(texts.messageId))
                           .arg(maximum);
        }
        void set(int position) override { events_ << QStringLiteral("progress.position %1").arg(position); }
        // One step is written without a number; step(3) gives "progress.stepBy 3".
        void step(int steps) override {
            events_ << (steps == 1 ? QStringLiteral("progress.step")
                                   : QStringLiteral("progress.stepBy %1").arg(steps));
        }
        void end() override { events_ << QStringLiteral("progress.close"); }

    private:
        // Refers to the port's own event list, which must stay declared before the progress member
        // that is built from it.
        QStringList& events_;
    } progress{events};
    // The same object serves every progress window. The texts must be stored before begin() runs,
    // because begin() writes their ids into the event line: caption 5, message 6 and maximum 64
    // give "progress.open 5/6 max=64".
    Progress& progressWindow(const ProgressTexts& texts) override {
        progress.texts = texts;
        return progress;
    }
    void setWaitCursor(bool on) override { events << QStringLiteral("waitCursor %1").arg(on ? "on" : "off"); }
    std::optional<int> chooseInterface(const QStringList& texts) override {
        offeredInterfaces = texts;
        events << QStringLiteral("chooseInterface");
        // Any negative choice counts as cancel. The index is not checked against the offered
        // texts, so a test has to keep it in range.
        return interfaceChoice < 0 ? std::nullopt : std::optional<int>(interfaceChoice);
    }
    void showChannelRows(const std::vector<ChannelRow>& shown) override {
        rows = shown;
        QString line = QStringLiteral("rows");
        for (const ChannelRow& row : shown) {
            // At least two decimal digits, filled with zeros: channels 2 and 12 give "rows 02 12".
            // No rows at all give just "rows".
            line += QStringLiteral(" %1").arg(row.channelNumber, 2, 10, QChar(u'0'));
        }
        events << line;
    }
    void clearKeyPanel() override { events << QStringLiteral("clearKeyPanel"); }
    void emptyKeyPanel() override { events << QStringLiteral("emptyKeyPanel"); }
    // The flag appears as a number: "enableKeyPanel 1" or "enableKeyPanel 0".
    void enableKeyPanel(bool on) override { events << QStringLiteral("enableKeyPanel %1").arg(on); }
    void setKeyFieldsEnabled(bool on) override { events << QStringLiteral("keyFields %1").arg(on); }
    void showFunctionList(const FunctionList& functions) override {
        shownFunctions = functions;
        events << QStringLiteral("functions");
    }
    void hideKeyMarks() override { events << QStringLiteral("hideKeyMarks"); }
    void setOnline(bool online) override {
        events << (online ? QStringLiteral("online") : QStringLiteral("offline"));
    }
    void enableTransmitterButtons(bool on) override {
        events << QStringLiteral("transmitterButtons %1").arg(on);
    }
    template <class Session>
    typename Session::Result runTicking(Session& session, typename Session::Result cancelled) {
        // A session may already have its result on opening; then no tick is counted and
        // duringDialog is not called.
        if (const auto result = session.open()) {
            return *result;
        }
        for (int tick = 0;; ++tick) {
            // The cancel is checked before the tick's work: with cancelAtTick 3, ticks 0, 1 and 2
            // run and the fourth pass cancels. A stopped timer with no cancel planned also ends
            // the dialog, as the loop would otherwise spin forever.
            if (tick == cancelAtTick || (!session.timerRunning() && cancelAtTick < 0)) {
                return cancelled;
            }
            if (duringDialog) {
                duringDialog(tick);
            }
            // Asked again because duringDialog may have changed the session. With a cancel
            // planned, the loop goes on counting while the timer stands still, so the callback
            // still runs up to that tick.
            if (session.timerRunning()) {
                if (const auto result = session.tick()) {
                    return *result;
                }
            }
        }
    }
    // The tick at which the user cancels each coming learn dialog (-1: never); cancelAtTick once
    // none is left.
    std::deque<int> learnCancelTicks;
    int learnDialogs = 0;
    LearnResult runLearnDialog(LearnSession& learn) override {
        events << (learn.prompt().isEmpty() ? QStringLiteral("learnDialog")
                                            : QStringLiteral("learnDialog ") + learn.prompt());
        ++learnDialogs;
        // runTicking reads cancelAtTick, so a planned tick replaces it for this one dialog and the
        // usual value is put back afterwards. With learnCancelTicks {2, -1} and cancelAtTick 5,
        // the first dialog cancels at 2, the second never, the third at 5.
        const int usual = cancelAtTick;
        if (!learnCancelTicks.empty()) {
            cancelAtTick = learnCancelTicks.front();
            learnCancelTicks.pop_front();
        }
        const LearnResult result = runTicking(learn, LearnSession::Cancelled);
        cancelAtTick = usual;
        return result;
    }
    SearchResult runSearchDialog(SearchSession& search) override {
        events << QStringLiteral("searchDialog");
        // A cancelled search returns NotFound. Only cancelAtTick applies here; learnCancelTicks is
        // left untouched.
        return runTicking(search, SearchSession::NotFound);
    }
    // The call is recorded even when the dialog is left without a name. An empty entry in the
    // queue leaves just that dialog, and later names remain for later ones.
    std::optional<QString> askTransmitterName(const QString& startText, bool renameForm) override {
        nameDialogs.emplace_back(startText, renameForm);
        if (names.empty()) {
            return std::nullopt;
        }
        const std::optional<QString> name = names.front();
        names.pop_front();
        return name;
    }
    bool confirmRemoval(const QString& transmitterName, int channelNumber) override {
        // The name is filled in last, so a "%1" inside it is kept as text.
        events << QStringLiteral("removeDialog %1 %2").arg(channelNumber).arg(transmitterName);
        return removeConfirmed;
    }
    bool runFunctionsWindow(FunctionsWindowModel& window) override {
        events << QStringLiteral("functionsWindow");
        return functionsWindow(window);
    }
    void showFunctionsNotice() override { events << QStringLiteral("notice 191"); }
    std::optional<QString> chooseConfigurationFile(bool save, const QString&) override {
        events << (save ? QStringLiteral("saveConfigurationFile") : QStringLiteral("openConfigurationFile"));
        // Configuration and function file dialogs draw on the same queue, so plan the answers in
        // the order the dialogs open.
        return nextFile();
    }
    QStringList offeredEntries;
    int entryChoice = 0;  // the index chooseEntry gives (-1: cancel)
    // Adds no event line; only the latest offer is kept.
    std::optional<int> chooseEntry(const QString&, const QStringList& entries) override {
        offeredEntries = entries;
        return entryChoice < 0 ? std::nullopt : std::optional<int>(entryChoice);
    }
    std::optional<QString> chooseFunctionFile(bool save, const QString&) override {
        events << (save ? QStringLiteral("saveDialog") : QStringLiteral("openDialog"));
        return nextFile();
    }
    // The next planned file dialog answer; a cancelled dialog when none is left.
    std::optional<QString> nextFile() {
        if (files.empty()) {
            return std::nullopt;
        }
        const std::optional<QString> file = files.front();
        files.pop_front();
        return file;
    }
    void selectListRow(int row) override { events << QStringLiteral("selectRow %1").arg(row); }
    void showFoundKey(int channelIndex, int key) override {
        foundChannel = channelIndex;
        foundKey = key;
    }
    void debugTrace(const QString& line) override { events << QStringLiteral("trace ") + line; }
    // Only records the status and returns, so the caller's code after it still runs.
    void endProgram(int status) override {
        endedWith = status;
        events << QStringLiteral("end %1").arg(status);
    }
};
