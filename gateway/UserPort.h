#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "device/Progress.h"
#include "model/ChannelRow.h"
#include "model/FunctionList.h"
#include "texts/TextId.h"

// A message box: the texts (shown one after the other) and the caption by id, the looked-up
// texts, an icon and the buttons. Fixed texts carry no ids. A failure's message carries what
// failed where as its details, shown apart from the text (a message box's detailed text).
struct UserMessage {
    enum class Icon { Error, Warning, Information, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

    std::vector<TextId> textIds;
    TextId captionId = TextId::None;
    QString text;
    QString caption;
    QString details;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    // Button texts that say what each answer does; empty: Ja, Nein, Abbrechen.
    QString yesText;
    QString noText;
    QString cancelText;
};

enum class UserAnswer { Ok, Cancel, Yes, No };

// The texts of the progress window.
struct ProgressTexts {
    TextId captionId = TextId::None;
    TextId messageId = TextId::None;
    QString caption;
    QString message;
};

// How the learn dialog ends; the values are the dialog's exit codes.
enum class LearnResult { Learned = 1, AlreadyKnown = 2, Cancelled = 3 };
// How the search dialog ends; the values are the dialog's exit codes.
enum class SearchResult { Found = 1, NotFound = 2, Unknown = 3 };

class FunctionsWindowModel;
class LearnSession;
class SearchSession;

// Everything the core needs from the user: the main window implements it with real windows,
// tests with a script that records each call and gives planned answers.
class UserPort {
public:
    virtual ~UserPort() = default;

    virtual UserAnswer showMessage(const UserMessage& message) = 0;

    // The modeless progress window, showing the texts: it opens on begin() and closes on end().
    virtual Progress& progressWindow(const ProgressTexts& texts) = 0;

    virtual void setWaitCursor(bool on) = 0;
    // The choice among several interfaces: the index of the chosen text; none when cancelled.
    virtual std::optional<int> chooseInterface(const QStringList& interfaceTexts) = 0;

    // The channel list and the key panel.
    virtual void showChannelRows(const std::vector<ChannelRow>& rows) = 0;
    virtual void clearKeyPanel() = 0;
    virtual void emptyKeyPanel() = 0;
    virtual void enableKeyPanel(bool on) = 0;
    virtual void setKeyFieldsEnabled(bool on) = 0;
    virtual void showFunctionList(const FunctionList& functions) = 0;
    virtual void hideKeyMarks() = 0;

    // Commands and status line.
    virtual void setOnline(bool online) = 0;
    virtual void enableTransmitterButtons(bool on) = 0;

    // The transmitter dialogs. The learn and search dialogs open their session and tick it every
    // 100 ms until it gives a result; Cancel or Escape end them with LearnResult::Cancelled or
    // SearchResult::NotFound.
    virtual LearnResult runLearnDialog(LearnSession& learn) = 0;
    virtual SearchResult runSearchDialog(SearchSession& search) = 0;
    // The name dialog: the accepted name, or none when it was cancelled (rename form only).
    virtual std::optional<QString> askTransmitterName(const QString& startText, bool renameForm) = 0;
    // The remove dialog, naming the transmitter (its name may be empty) and its channel 1..32:
    // true when the user chose Delete.
    virtual bool confirmRemoval(const QString& transmitterName, int channelNumber) = 0;
    // Selects a row of the channel list as a click would, and scrolls it into view.
    virtual void selectListRow(int row) = 0;
    // Shows the keys of the channel a search found and highlights the pressed key's name field.
    virtual void showFoundKey(int channelIndex, int key) = 0;

    // The functions window, modal; true when it was closed with OK.
    virtual bool runFunctionsWindow(FunctionsWindowModel& window) = 0;
    // The notice that the DALI functions changed and the configuration should be transferred.
    virtual void showFunctionsNotice() = 0;
    // A function file to save or to open, starting in the folder; none when cancelled.
    virtual std::optional<QString> chooseFunctionFile(bool save, const QString& startFolder) = 0;
    // A configuration file to save or to open, starting in the folder; none when cancelled.
    virtual std::optional<QString> chooseConfigurationFile(bool save, const QString& startFolder) = 0;
    // One entry of a list (the snapshots, say): its index; none when cancelled.
    virtual std::optional<int> chooseEntry(const QString& caption, const QStringList& entries) = 0;

    // A diagnostic line for a developer, not shown to the user.
    virtual void debugTrace(const QString& line) = 0;
    // Ends the program at once with the exit status.
    virtual void endProgram(int status) = 0;
};
