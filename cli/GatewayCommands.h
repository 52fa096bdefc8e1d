#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include "cli/CommandLineOptions.h"

class GatewaySession;
class TerminalUserPort;

// The commands of `tk570` that work on a connected gateway. Machine output goes to standard
// output, messages to the user port's standard error. Each gives the command's exit status
// (CommandLineTool::Status).
class GatewayCommands {
public:
    // `functionFileBytes`: the function file checked before the connect, for an import.
    GatewayCommands(GatewaySession& session, TerminalUserPort& user, QTextStream& out,
                    const CommandLineOptions& options, const QByteArray& functionFileBytes)
        : session_(session),
          user_(user),
          out_(out),
          options_(options),
          functionFileBytes_(functionFileBytes) {}

    // Runs the command of the options ("list" needs no gateway and is not one of these).
    int run();

private:
    int show();
    int backup(const QString& path);
    int restore(const QString& path);
    int functions();
    int factoryReset();
    int report(const QString& path);
    // Tells that a change needs --yes when it was not given.
    void tellNeedsYes();

    GatewaySession& session_;
    TerminalUserPort& user_;
    QTextStream& out_;
    const CommandLineOptions& options_;
    const QByteArray& functionFileBytes_;
};
