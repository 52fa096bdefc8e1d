#pragma once

#include <QStringList>
#include <QTextStream>

class Clock;
class GatewaySession;
class IowKit;
class LogFile;
class TerminalUserPort;
class TextCatalog;

// The command line: `tk570 [options] <command> [arguments]`, over the same flows as the window.
// Machine output goes to standard output, messages and progress to standard error.
class CommandLineTool {
public:
    enum Status { Success = 0, Failure = 1, UsageError = 2 };

    CommandLineTool(const TextCatalog& catalog, QTextStream& out);

    // Runs the command the arguments name and gives the exit status.
    int run(const QStringList& arguments);

private:
    int runCommand(const QStringList& positional, IowKit& kit, Clock& clock);
    int list(IowKit& kit, Clock& clock);
    int show(GatewaySession& session, TerminalUserPort& user, const QStringList& positional);
    int backup(GatewaySession& session, TerminalUserPort& user, const QString& path);
    int restore(GatewaySession& session, TerminalUserPort& user, const QString& path);
    int functions(GatewaySession& session, TerminalUserPort& user, const QStringList& positional);
    int factoryReset(GatewaySession& session, TerminalUserPort& user);
    int report(GatewaySession& session, TerminalUserPort& user, const QString& path);
    int usage(const QString& problem);

    const TextCatalog& catalog_;
    QTextStream& out_;
    QTextStream err_;
    QString helpText_;
    int languageId_ = 0;
    bool assumeYes_ = false;
    bool fixedTiming_ = false;
    bool json_ = false;
    QString interface_;
    QString settingsFolder_;
};
