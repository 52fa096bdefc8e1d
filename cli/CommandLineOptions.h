#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "sim/SimFaultOption.h"

class Texts;

// What the arguments of `tk570 [options] <command> [arguments]` ask for: the options, the command
// and its words. Parsing refuses a usage error before anything is opened.
struct CommandLineOptions {
    // The command words. A new one needs its row in the word table (a static_assert counts them),
    // its argument count, its file checks and its dispatch: each a `switch` without `default`.
    enum Command { List, Show, Backup, Restore, Functions, FactoryReset, Report, CommandCount };
    enum class Parsed { Run, Help, Version, UsageError };

    // The language a command's texts take: the last --language given, else the locale's. A value
    // other than de or en gives the locale's; parse() refuses it.
    static int languageOf(const QStringList& arguments);
    // The help in the language of the texts: usage, options, commands.
    static QString helpText(const Texts& texts);

    // Fills the options from the arguments (the program's name first). With UsageError,
    // `problem` tells it on one line.
    Parsed parse(const QStringList& arguments, const Texts& texts);
    // "functions import FILE": the file is read before the connect.
    bool importsFunctionFile() const;

    QString problem;
    Command command = List;
    QStringList positional;  // the command word, then its arguments
    bool simulated = false;
    QString simulationFile;  // empty: the default state file
    bool simulateLatency = false;
    std::vector<SimFaultOption> faults;
    bool hid = false;
    QString interfaceSerial;
    bool assumeYes = false;
    bool completeUnfinished = false;
    bool json = false;
    bool fixedTiming = false;
};
