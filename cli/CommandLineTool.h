#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTextStream>

#include "cli/CommandLineOptions.h"
#include "device/DeviceResult.h"

class Clock;
class StopRequest;
class IowKit;
class TextCatalog;
class Texts;

// The command line: `tk570 [options] <command> [arguments]`, over the same flows as the window.
// Machine output goes to standard output, messages and progress to standard error.
class CommandLineTool {
public:
    // NoInterface: no interface is attached, or the user may not open it.
    enum Status { Success = 0, Failure = 1, UsageError = 2, NoInterface = 3 };

    CommandLineTool(const TextCatalog& catalog, QTextStream& out);

    // Runs the command the arguments name and gives the exit status.
    int run(const QStringList& arguments);
    // A stop asked for (a signal) ends the command at its next safe point; the tool then says
    // what was left undone and gives 128 + the signal's number.
    void setStopRequest(const StopRequest* stop) { stop_ = stop; }

private:
    // Opens the simulated gateway or the real interfaces, runs the command on them, keeps the
    // simulated gateway's state and tells a stop.
    int runOnBackend(const Texts& texts);
    int runCommand(IowKit& kit, Clock& clock);
    // Whether the interface --interface names is attached; tells it when it is not.
    int checkInterfaceSerial(IowKit& kit, Clock& clock);
    int list(IowKit& kit, Clock& clock);
    // Tells a usage error on one line and where the help is; gives UsageError.
    int usage(const QString& problem);
    // Tells what a stop left undone; gives 128 + the signal's number.
    int interrupted(const Texts& texts);

    // Tells that no interface could be opened, and why; gives NoInterface.
    int noInterface(const DeviceResult& failure, const QString& systemText);

    const TextCatalog& catalog_;
    QTextStream& out_;
    QTextStream err_;
    int languageId_ = 0;
    CommandLineOptions options_;
    QByteArray functionFileBytes_;  // the checked function file to import
    const StopRequest* stop_ = nullptr;
    bool transferLeftOpen_ = false;  // when stopped: a transfer's journal was left behind
};
