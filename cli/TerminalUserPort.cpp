/*
 * Answers the program's messages and questions over standard error and standard input, without
 * windows. showMessage is the centre: plain notes are printed and acknowledged, unfinished
 * transfers and mismatched function names go to their own handlers, and other questions become a
 * yes or no from assumeYes_ or the terminal. The progress bar shares the error stream, so a
 * message ends the bar before it prints. A question that neither an option nor a person answers is
 * declined.
 */
#include "cli/TerminalUserPort.h"

#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "dali/FunctionsWindowModel.h"
#include "device/SystemFile.h"

TerminalUserPort::TerminalUserPort() : err_(stderr) {
    // Standard error decides whether the bar is drawn. Questions test standard input separately,
    // so redirecting one leaves the other as it was.
    terminal_ = SystemFile::isTerminal(stderr);
}

UserAnswer TerminalUserPort::showMessage(const UserMessage& message) {
    if (message.icon == UserMessage::Icon::Error) {
        errorShown_ = true;
    }
    progress_.end();
    const bool question = message.buttons != UserMessage::Buttons::Ok;
    if (!question) {
        err_ << message.caption << ": " << message.text << Qt::endl;
        if (!message.details.isEmpty()) {
            err_ << message.details << Qt::endl;
        }
        return UserAnswer::Ok;
    }
    auto carries = [&message](TextId id) {
        return std::find(message.textIds.begin(), message.textIds.end(), id) != message.textIds.end();
    };
    // Checked before assumeYes_ is read, so that --yes cannot complete an unfinished transfer or
    // reset.
    if (carries(TextId::UnfinishedTransfer) || carries(TextId::UnfinishedReset)) {
        return offerUnfinishedTransfer(message);
    }
    if (carries(TextId::FunctionsDoNotMatchCodes)) {
        return leaveMismatchedFunctions(message);
    }
    const bool yes = assumeYes_ || confirm(message.caption + QStringLiteral(": ") + message.text);
    switch (message.buttons) {
        case UserMessage::Buttons::OkCancel:
            return yes ? UserAnswer::Ok : UserAnswer::Cancel;
        case UserMessage::Buttons::YesNo:
            return yes ? UserAnswer::Yes : UserAnswer::No;
        case UserMessage::Buttons::YesNoCancel:
            // A refusal becomes Cancel and not No, because No is a choice of its own here:
            // offerKeptWork labels it as discarding.
            return yes ? UserAnswer::Yes : UserAnswer::Cancel;
        case UserMessage::Buttons::Ok:
            break;
    }
    return UserAnswer::Ok;
}

// Yes completes the transfer now; Cancel leaves it for the next connect. No, which discards it,
// is never given: nobody chose it.
UserAnswer TerminalUserPort::offerUnfinishedTransfer(const UserMessage& message) {
    if (completeUnfinished_) {
        return UserAnswer::Yes;
    }
    if (SystemFile::isTerminal(stdin)) {
        return askOnTerminal(message.caption + QStringLiteral(": ") + message.text) ? UserAnswer::Yes
                                                                                    : UserAnswer::Cancel;
    }
    const bool reset = std::find(message.textIds.begin(), message.textIds.end(), TextId::UnfinishedReset) !=
                       message.textIds.end();
    err_ << (reset ? unfinishedResetNote_ : unfinishedTransferNote_) << Qt::endl;
    return UserAnswer::Cancel;
}

// The window offers the factory reset or a snapshot here; a command that came to do one thing
// changes nothing and says which commands would.
UserAnswer TerminalUserPort::leaveMismatchedFunctions(const UserMessage& message) {
    err_ << message.caption << ": " << message.text.section(u'\n', 0, 0) << "\n"
         << mismatchedFunctionsNote_ << Qt::endl;
    return UserAnswer::Cancel;
}

bool TerminalUserPort::confirm(const QString& question) {
    if (assumeYes_) {
        return true;
    }
    return askOnTerminal(question);
}

bool TerminalUserPort::askOnTerminal(const QString& question) {
    // Printed even when standard input is no terminal, so the error output shows which question
    // was refused.
    err_ << question << Qt::endl;
    if (!SystemFile::isTerminal(stdin)) {
        return false;  // nobody to ask: nothing is changed
    }
    err_ << answerPrompt_ << Qt::flush;
    QTextStream in(stdin);
    // At the end of input readLine gives a null string, which matches none of the accepted answers
    // and so counts as no.
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QStringLiteral("y") || answer == QStringLiteral("j") ||
           answer == QStringLiteral("yes") || answer == QStringLiteral("ja");
}

std::optional<int> TerminalUserPort::chooseInterface(const QStringList& interfaceTexts) {
    // The "SN: " is part of the match so that a serial is compared whole: 234 does not match a
    // text ending in "SN: 1234". With an empty serial the loop does not run, and the interfaces
    // are printed with no choice made.
    for (qsizetype i = 0; i < interfaceTexts.size() && !interfaceSerial_.isEmpty(); ++i) {
        if (interfaceTexts[i].endsWith(QStringLiteral("SN: ") + interfaceSerial_)) {
            return static_cast<int>(i);
        }
    }
    err_ << interfaceTexts.join(QStringLiteral("\n")) << Qt::endl;
    return std::nullopt;
}

bool TerminalUserPort::runFunctionsWindow(FunctionsWindowModel& window) {
    return functionsWindow ? functionsWindow(window) : false;
}

std::optional<QString> TerminalUserPort::chooseFunctionFile(bool, const QString&) {
    if (functionFile.isEmpty()) {
        return std::nullopt;
    }
    return functionFile;
}

Progress& TerminalUserPort::progressWindow(const ProgressTexts& texts) {
    progress_.message_ = texts.message;
    return progress_;
}

void TerminalUserPort::TerminalProgress::begin(int maximum) {
    // At least 1, because draw divides by it.
    maximum_ = std::max(1, maximum);
    position_ = 0;
    open_ = true;
    draw();
}

void TerminalUserPort::TerminalProgress::set(int position) {
    position_ = std::clamp(position, 0, maximum_);
    draw();
}

void TerminalUserPort::TerminalProgress::step(int steps) {
    position_ = std::min(maximum_, position_ + steps);
    draw();
}

void TerminalUserPort::TerminalProgress::end() {
    if (open_ && port_.terminal_) {
        // Goes back to the line start and erases to its end, so the next output finds an empty
        // line.
        port_.err_ << "\r\033[K" << Qt::flush;
    }
    open_ = false;
}

void TerminalUserPort::TerminalProgress::draw() {
    if (!open_ || !port_.terminal_) {
        return;
    }
    constexpr int Width = 30;
    // Integer division rounds down: position 5 of 8 fills 150 / 8 = 18 of the 30 cells and shows
    // 500 / 8 = 62%.
    const int filled = position_ * Width / maximum_;
    port_.err_ << "\r" << message_ << " [" << QString(filled, u'#') << QString(Width - filled, u' ') << "] "
               << position_ * 100 / maximum_ << "%" << Qt::flush;
}
