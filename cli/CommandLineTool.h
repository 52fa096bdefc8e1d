#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTextStream>

#include "device/DeviceResult.h"

class Clock;
class StopRequest;
class GatewaySession;
class IowKit;
class LogFile;
class TerminalUserPort;
class TextCatalog;
class Texts;

// The command line: `tk570 [options] <command> [arguments]`, over the same flows as the window.
// Machine output goes to standard output, messages and progress to standard error.
class CommandLineTool {
public:
    // NoInterface: no interface is attached, or the user may not open it.
    enum Status { Success = 0, Failure = 1, UsageError = 2, NoInterface = 3 };
    // A function file holds eight short lines, a few hundred bytes; the window's import reads no
    // more than this, and a larger file is refused by its size.
    static constexpr qint64 MaxFunctionFileBytes = 2046;

    CommandLineTool(const TextCatalog& catalog, QTextStream& out);

    // Runs the command the arguments name and gives the exit status.
    int run(const QStringList& arguments);
    // A stop asked for (a signal) ends the command at its next safe point; the tool then says
    // what was left undone and gives 128 + the signal's number.
    void setStopRequest(const StopRequest* stop) { stop_ = stop; }

private:
    // Refuses the files of a command before anything is done: inputs that are not regular files
    // or cannot be read, targets that exist but are not regular files, and a function file that
    // is not one (which is read here, at most MaxFunctionFileBytes of it). Gives Success or Failure.
    int checkFiles(const QStringList& positional);
    int checkFunctionFile(const QString& path, const Texts& texts);
    int runCommand(const QStringList& positional, IowKit& kit, Clock& clock);
    int list(IowKit& kit, Clock& clock);
    int show(GatewaySession& session, TerminalUserPort& user, const QStringList& positional);
    int backup(GatewaySession& session, TerminalUserPort& user, const QString& path);
    int restore(GatewaySession& session, TerminalUserPort& user, const QString& path);
    int functions(GatewaySession& session, TerminalUserPort& user, const QStringList& positional);
    int factoryReset(GatewaySession& session, TerminalUserPort& user);
    int report(GatewaySession& session, TerminalUserPort& user, const QString& path);
    // Tells a usage error on one line and where the help is; gives UsageError.
    int usage(const QString& problem);
    // The help in the language of the texts: usage, options, commands.
    QString helpText() const;

    // Tells that no interface could be opened, and why; gives NoInterface.
    int noInterface(const DeviceResult& failure, const QString& systemText);

    const TextCatalog& catalog_;
    QTextStream& out_;
    QTextStream err_;
    int languageId_ = 0;
    bool assumeYes_ = false;
    bool completeUnfinished_ = false;
    bool fixedTiming_ = false;
    bool json_ = false;
    QString interface_;
    QString settingsFolder_;
    QByteArray functionFileBytes_;  // the checked function file to import
    const StopRequest* stop_ = nullptr;
    bool transferLeftOpen_ = false;  // when stopped: a transfer's journal was left behind
};
