/*
 * Each call builds one modal dialog on the stack, runs it to its end and turns its outcome into a
 * plain value, so callers never handle dialog objects. Choosers and the name dialog give an empty
 * optional unless the dialog was accepted, and read the choice from the dialog while it still
 * exists. The learn and search dialogs instead drive a session passed in by the caller and carry
 * its result through the dialog's integer exit code. Message boxes and the wait cursor share
 * waitCursors_, so that a question asked during a long operation shows an arrow and the wait
 * cursor comes back afterwards.
 */
#include "ui/WindowDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "dali/FunctionsWindowModel.h"
#include "transmitters/LearnSession.h"
#include "transmitters/SearchSession.h"
#include "ui/EntryChooser.h"
#include "ui/FunctionsChangedNotice.h"
#include "ui/FunctionsWindow.h"
#include "ui/InterfaceChooser.h"
#include "ui/Mnemonics.h"
#include "ui/RemoveTransmitterDialog.h"
#include "ui/TickingDialog.h"
#include "ui/TransmitterNameDialog.h"

namespace {

// The dialog ends with the session's result as its exit code.
template <class Session>
typename Session::Result runTicking(TickingDialog& dialog, Session& session) {
    // An empty result stays empty, so a session that has not finished is kept apart from one whose
    // result has the value 0.
    auto code = [](std::optional<typename Session::Result> result) {
        return result ? std::optional<int>(static_cast<int>(*result)) : std::nullopt;
    };
    // The exit code is cast straight back to the enum. Any code the dialog can end with, including
    // the one given to its constructor, must therefore be a value of this session's Result.
    return static_cast<typename Session::Result>(dialog.run([&] { return code(session.open()); },
                                                            [&] { return code(session.tick()); },
                                                            [&] { return session.timerRunning(); }));
}

}  // namespace

UserAnswer WindowDialogs::showMessage(const UserMessage& message) {
    using Icon = UserMessage::Icon;
    using Buttons = UserMessage::Buttons;
    // Any icon kind not named here falls through to Information.
    const QMessageBox::Icon icon = message.icon == Icon::Error      ? QMessageBox::Critical
                                   : message.icon == Icon::Warning  ? QMessageBox::Warning
                                   : message.icon == Icon::Question ? QMessageBox::Question
                                                                    : QMessageBox::Information;
    QMessageBox box(icon, message.caption, message.text, QMessageBox::NoButton, dialogParent());
    if (!message.details.isEmpty()) {
        box.setDetailedText(message.details);  // what failed where, behind the box's details button
    }
    // Buttons are added as standard ones and only relabelled, because exec() then returns their
    // standard code whatever the text says; the switch at the end depends on that.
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
            add(QMessageBox::Ok, texts_.text(TextId::Ok));
            break;
        case Buttons::OkCancel:
            add(QMessageBox::Ok, texts_.text(TextId::Ok));
            safeChoice = add(QMessageBox::Cancel, texts_.text(TextId::Cancel));
            break;
        case Buttons::YesNoCancel:
        case Buttons::YesNo:
            add(QMessageBox::Yes,
                message.yesText.isEmpty() ? texts_.text(TextId::YesButton) : message.yesText);
            safeChoice = add(QMessageBox::No,
                             message.noText.isEmpty() ? texts_.text(TextId::NoButton) : message.noText);
            // No was made the safe choice just above; where a Cancel exists it takes over that
            // role.
            if (message.buttons == Buttons::YesNoCancel) {
                safeChoice =
                    add(QMessageBox::Cancel,
                        message.cancelText.isEmpty() ? texts_.text(TextId::Cancel) : message.cancelText);
            }
            break;
    }
    // An Ok-only message leaves safeChoice null, and the default button is then left to Qt.
    if (safeChoice) {
        box.setDefaultButton(safeChoice);
    }
    giveMnemonics(box);
    // Waiting for the user is no time for a wait cursor.
    const bool hadCursor = waitCursors_ > 0;
    // Qt keeps override cursors on a stack, so the arrow covers the wait cursor without removing
    // it. The state is remembered in hadCursor because exec() runs an event loop in which
    // waitCursors_ may change, and the pop below must match this push.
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
        // Cancel, and any other code the box may return, counts as Cancel, so an unexpected ending
        // never reads as consent.
        default:
            return UserAnswer::Cancel;
    }
}

// Calls nest: after on, on, off the count is 1 and the wait cursor still shows. An off without a
// matching on does nothing, which keeps it from popping an override cursor that was set elsewhere.
void WindowDialogs::setWaitCursor(bool on) {
    if (on) {
        ++waitCursors_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitCursors_ > 0) {
        --waitCursors_;
        QApplication::restoreOverrideCursor();
    }
}

std::optional<int> WindowDialogs::chooseInterface(const QStringList& interfaceTexts) {
    InterfaceChooser devices(interfaceTexts, texts_.text(TextId::SelectDevice),
                             texts_.text(TextId::SelectDevicePrompt), texts_.text(TextId::Cancel),
                             texts_.text(TextId::Select), window_);
    if (devices.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return devices.chosen();
}

// The session's own prompt wins; the general text is used only when that prompt is empty.
LearnResult WindowDialogs::runLearnDialog(LearnSession& learn) {
    TickingDialog dialog(texts_.text(TextId::NewTransmitter),
                         learn.prompt().isEmpty() ? texts_.text(TextId::PressTransmitterKey) : learn.prompt(),
                         texts_.text(TextId::Cancel), static_cast<int>(LearnResult::Cancelled), window_);
    dialog.setObjectName(QStringLiteral("learnDialog"));
    dialog.setTickInterval(dialogTickMs_);
    return runTicking(dialog, learn);
}

// NotFound is passed where the learn dialog passes Cancelled, so callers get no separate result
// for a search the user left.
SearchResult WindowDialogs::runSearchDialog(SearchSession& search) {
    TickingDialog dialog(texts_.text(TextId::FindKey), texts_.text(TextId::PressTransmitterKey),
                         texts_.text(TextId::Cancel), static_cast<int>(SearchResult::NotFound), window_);
    dialog.setObjectName(QStringLiteral("searchDialog"));
    dialog.setTickInterval(dialogTickMs_);
    return runTicking(dialog, search);
}

// An empty optional means the dialog was not accepted, which differs from an accepted name that
// happens to be empty.
std::optional<QString> WindowDialogs::askTransmitterName(const QString& startText, bool renameForm) {
    TransmitterNameDialog dialog(texts_, startText, renameForm, window_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.name();
}

// Only acceptance confirms; closing the dialog in any other way counts as a refusal.
bool WindowDialogs::confirmRemoval(const QString& transmitterName, int channelNumber) {
    RemoveTransmitterDialog dialog(texts_, transmitterName, channelNumber, window_);
    return dialog.exec() == QDialog::Accepted;
}

bool WindowDialogs::runFunctionsWindow(FunctionsWindowModel& window) {
    FunctionsWindow dialog(window, texts_, window_);
    return dialog.run();
}

// Used by showMessage and chooseFile; the other dialogs take window_ directly. A message raised
// while the functions window is open modally thus gets that window as parent and stacks above it.
// A modal widget that is not visible is passed over in favour of window_.
QWidget* WindowDialogs::dialogParent() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : window_;
}

void WindowDialogs::showFunctionsNotice() {
    FunctionsChangedNotice notice(texts_, window_);
    notice.exec();
}

std::optional<QString> WindowDialogs::chooseFile(bool save, const QString& startFolder, const QString& filter,
                                                 const QString& suffix) {
    // Qt's own dialog, so that it speaks the program's language; above the window that asks.
    QFileDialog dialog(dialogParent(), QString(), startFolder, filter);
    dialog.setObjectName(QStringLiteral("fileDialog"));
    // Set before the other properties, since Qt asks for this option to be in place before the
    // dialog is configured or shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Filters are separated by ";;", and the first one is preselected. A filter without a
    // separator is taken whole.
    dialog.selectNameFilter(filter.section(QStringLiteral(";;"), 0, 0));
    // Qt appends this only to names typed without an extension: with "dli", "lamp" becomes
    // "lamp.dli".
    dialog.setDefaultSuffix(suffix);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must allow a name that does not exist yet, while opening insists on an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    giveMnemonics(dialog);  // Qt gives its accept button one, not its Cancel
    // The emptiness check guards front(), which is undefined on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

std::optional<QString> WindowDialogs::chooseFunctionFile(bool save, const QString& startFolder) {
    const Texts& texts = texts_;
    return chooseFile(
        save, startFolder,
        texts.text(TextId::FunctionFileFilter) + QStringLiteral(";;") + texts.text(TextId::AllFilesFilter),
        QStringLiteral("dli"));
}

std::optional<QString> WindowDialogs::chooseConfigurationFile(bool save, const QString& startFolder) {
    return chooseFile(save, startFolder, texts_.text(TextId::ConfigurationFileFilter),
                      QStringLiteral("json"));
}

std::optional<int> WindowDialogs::chooseEntry(const QString& caption, const QStringList& entries) {
    EntryChooser dialog(texts_, caption, entries, window_);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenIndex();
}
