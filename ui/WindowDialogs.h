#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "device/Waits.h"
#include "gateway/UserPort.h"
#include "texts/Texts.h"

class QWidget;

// The dialogs the commands open above the main window: messages and questions, the choosers,
// the learn, search and name dialogs, the functions window and the file dialogs, in the
// language of the texts. A dialog opens above the window that asks: an open dialog such as the
// functions window, else the main window.
class WindowDialogs {
public:
    WindowDialogs(const Texts& texts, QWidget* window) : texts_(texts), window_(window) {}

    UserAnswer showMessage(const UserMessage& message);
    void setWaitCursor(bool on);
    std::optional<int> chooseInterface(const QStringList& interfaceTexts);
    LearnResult runLearnDialog(LearnSession& learn);
    SearchResult runSearchDialog(SearchSession& search);
    std::optional<QString> askTransmitterName(const QString& startText, bool renameForm);
    bool confirmRemoval(const QString& transmitterName, int channelNumber);
    bool runFunctionsWindow(FunctionsWindowModel& window);
    void showFunctionsNotice();
    std::optional<QString> chooseFunctionFile(bool save, const QString& startFolder);
    std::optional<QString> chooseConfigurationFile(bool save, const QString& startFolder);
    std::optional<int> chooseEntry(const QString& caption, const QStringList& entries);
    // A file to save or open, starting in the folder; none when cancelled.
    std::optional<QString> chooseFile(bool save, const QString& startFolder, const QString& filter,
                                      const QString& suffix);

    // The period of the learn and search dialogs' timer; tests make it 0.
    void setDialogTickMs(int milliseconds) { dialogTickMs_ = milliseconds; }

private:
    // The window a dialog opens above: an open dialog such as the functions window, else the
    // main window.
    QWidget* dialogParent();

    const Texts& texts_;
    QWidget* window_;
    int waitCursors_ = 0;
    int dialogTickMs_ = Waits::DialogTickMs;
};
