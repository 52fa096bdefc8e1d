/*
 * Turns the program's arguments into option fields, a command and its words, or into one line that
 * says why they are refused. languageOf reads the raw arguments, because parse and helpText need
 * texts in the chosen language before they can say anything. parse then settles the syntax, help
 * and version, the option values and their combinations, and last the command word with its
 * argument count. Fields are filled along the way, so they describe a complete request only when
 * parse returns Run.
 */
#include "cli/CommandLineOptions.h"

#include <QCommandLineParser>
#include <QLocale>
#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "texts/Language.h"
#include "texts/Texts.h"

namespace {

// The command words in the order of CommandLineOptions::Command.
constexpr std::array CommandWords{"list",      "show",          "backup", "restore",
                                  "functions", "factory-reset", "report"};
// parse casts a word's index to Command, so the words must keep the order of the enum: "backup" at
// index 2 becomes Backup. The assert compares the counts, not the order.
static_assert(std::size(CommandWords) == CommandLineOptions::CommandCount, "every command has its word");

// The words a command takes, its own included.
int wordsOf(CommandLineOptions::Command command) {
    switch (command) {
        case CommandLineOptions::List:
        case CommandLineOptions::Show:
        case CommandLineOptions::FactoryReset:
            return 1;
        case CommandLineOptions::Backup:
        case CommandLineOptions::Restore:
        case CommandLineOptions::Report:
            return 2;
        case CommandLineOptions::Functions:
            return 3;
        // The enum's count is not a command. Its 0 matches no command line, as parse asks for the
        // count only once there is at least one word.
        case CommandLineOptions::CommandCount:
            break;
    }
    return 0;
}

// An option's line in the help: its names and value, then what it does in a column.
QString optionLine(const QString& names, const QString& description) {
    // Two spaces, the names padded to 33 characters and one space put the description after 36
    // characters. Longer names are not cut: they push their description to the right, and the
    // separate space still divides the two.
    constexpr int Column = 34;
    return QStringLiteral("  ") + names.leftJustified(Column - 1) + QStringLiteral(" ") + description +
           QStringLiteral("\n");
}

}  // namespace

int CommandLineOptions::languageOf(const QStringList& arguments) {
    QString name;
    // Starts behind the program's name and runs to the end, so the last value wins: `--language=de
    // --language en` gives English. parser.value() in parse takes the last value too, so both
    // judge the same one.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QStringLiteral("--language="))) {
            // Keeps all that follows the first equals sign: `--language=de=x` gives "de=x", which
            // is neither language and so falls back to the locale.
            name = arguments[i].section(u'=', 1);
        } else if (arguments[i] == QStringLiteral("--language") && i + 1 < arguments.size()) {
            name = arguments[i + 1];
        }
    }
    return name == QStringLiteral("de")   ? Language::GermanId
           : name == QStringLiteral("en") ? Language::EnglishId
                                          : Language::idOfLocale(QLocale::system());
}

// The parser's own help is not used, and its options carry no descriptions. An option added in
// parse therefore needs its line here as well.
QString CommandLineOptions::helpText(const Texts& texts) {
    const QString file = texts.text(TextId::CliFileValue);
    return texts.text(TextId::CliUsage) + QStringLiteral("\n\n") + texts.text(TextId::CliDescription) +
           QStringLiteral("\n\n") + texts.text(TextId::CliOptionsHeading) + QStringLiteral("\n") +
           optionLine(QStringLiteral("-h, --help"), texts.text(TextId::CliHelpOption)) +
           optionLine(QStringLiteral("-v, --version"), texts.text(TextId::CliVersionOption)) +
           optionLine(QStringLiteral("--simulate[=%1]").arg(file), texts.text(TextId::CliSimulateOption)) +
           optionLine(QStringLiteral("--simulate-fault=%1").arg(texts.text(TextId::CliFaultValue)),
                      texts.text(TextId::CliSimulateFaultOption)) +
           optionLine(QStringLiteral("--simulate-latency"), texts.text(TextId::CliSimulateLatencyOption)) +
           optionLine(QStringLiteral("--interface %1").arg(texts.text(TextId::CliSerialValue)),
                      texts.text(TextId::CliInterfaceOption)) +
           optionLine(QStringLiteral("--language de|en"), texts.text(TextId::CliLanguageOption)) +
           optionLine(QStringLiteral("--yes"), texts.text(TextId::CliYesOption)) +
           optionLine(QStringLiteral("--complete-unfinished"),
                      texts.text(TextId::CliCompleteUnfinishedOption)) +
           optionLine(QStringLiteral("--json"), texts.text(TextId::CliJsonOption)) +
           optionLine(QStringLiteral("--fixed-timing"), texts.text(TextId::CliFixedTimingOption)) +
           optionLine(QStringLiteral("--hid"), texts.text(TextId::CliHidOption)) + QStringLiteral("\n") +
           texts.text(TextId::CliCommands) + QStringLiteral("\n");
}

// Call it after parse has returned Run: positional[1] exists then, because `functions` is accepted
// with exactly three words.
bool CommandLineOptions::importsFunctionFile() const {
    return command == Functions && positional[1] == QStringLiteral("import");
}

CommandLineOptions::Parsed CommandLineOptions::parse(const QStringList& arguments, const Texts& texts) {
    auto refuse = [&](const QString& why) {
        problem = why;
        return Parsed::UsageError;
    };
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // A value name makes the parser expect a value after the option; the options without one are
    // plain switches. These names are not shown in the help, which takes its own from the texts.
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption interfaceOption(QStringLiteral("interface"), QString(),
                                             QStringLiteral("SERIAL"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("de|en"));
    const QCommandLineOption yes(QStringLiteral("yes"));
    const QCommandLineOption completeUnfinishedOption(QStringLiteral("complete-unfinished"));
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    const QCommandLineOption fixedTimingOption(QStringLiteral("fixed-timing"));
    const QCommandLineOption simulateFault(QStringLiteral("simulate-fault"), QString(),
                                           QStringLiteral("KIND@N"));
    const QCommandLineOption simulateLatencyOption(QStringLiteral("simulate-latency"));
    const QCommandLineOption hidOption(QStringLiteral("hid"));
    parser.addOptions({help, version, simulate, simulateFault, simulateLatencyOption, interfaceOption,
                       language, yes, completeUnfinishedOption, jsonOption, fixedTimingOption, hidOption});

    // "--simulate" alone means the default state file.
    QStringList given = arguments;
    // Without the equals sign the parser would take the next word as the value: `--simulate list`
    // would lose its command to the file name. So a state file must be attached, as in
    // `--simulate=FILE`; after a space it counts as the command word.
    for (QString& argument : given) {
        if (argument == QStringLiteral("--simulate")) {
            argument = QStringLiteral("--simulate=");
        }
    }
    // Unlike process(), parse() neither prints nor ends the program, so the refusals below can be
    // worded in the chosen language.
    if (!parser.parse(given)) {
        // The parser gives unknown names without their dashes. They are put back by length: "x" is
        // told as -x, "foo" as --foo.
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
            const QString dashes = unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return refuse(texts.text(TextId::CliUnknownOption).arg(dashes + unknown.first()));
        }
        // A value can be missing only at the end of the line, since elsewhere the parser takes the
        // next word for it. A bare --simulate does not get here, having been given its equals sign
        // above.
        if (given.last() == QStringLiteral("--interface") || given.last() == QStringLiteral("--language") ||
            given.last() == QStringLiteral("--simulate-fault")) {
            return refuse(texts.text(TextId::CliMissingValue).arg(given.last()));
        }
        // What is left, such as a value given to a switch (`--yes=1`), is told in the parser's own
        // words.
        return refuse(parser.errorText());
    }
    // Help and version come before the checks of values and command, so `--help` works without a
    // command or beside a wrong language. Syntax errors above still win, and help wins over
    // version.
    if (parser.isSet(help)) {
        return Parsed::Help;
    }
    if (parser.isSet(version)) {
        return Parsed::Version;
    }
    // Set ahead of the other fields because the combination checks below read it.
    simulated = parser.isSet(simulate);
    const QString languageName = parser.value(language);
    // An empty value passes: it is what the parser gives when the option is absent, and languageOf
    // takes the locale for it as well.
    if (!languageName.isEmpty() && languageName != QStringLiteral("de") &&
        languageName != QStringLiteral("en")) {
        return refuse(texts.text(TextId::CliLanguageValue));
    }
    // Refused rather than ignored, so that nobody runs a command on real hardware believing that a
    // simulated fault or latency applies.
    for (const QCommandLineOption* simulatorOnly : {&simulateFault, &simulateLatencyOption}) {
        if (!simulated && parser.isSet(*simulatorOnly)) {
            return refuse(texts.text(TextId::CliSimulateOnly).arg("--" + simulatorOnly->names().first()));
        }
    }
    if (simulated && parser.isSet(hidOption)) {
        return refuse(texts.text(TextId::CliNotWithSimulate).arg(QStringLiteral("--hid")));
    }
    std::vector<std::string> faultTexts;
    for (const QString& fault : parser.values(simulateFault)) {
        faultTexts.push_back(fault.toStdString());
    }
    // The list is empty when no fault was given. A refusal carries the text as typed, and `twice`
    // chooses between the message for a repeated fault and the one for a wrong value.
    if (const auto refused = SimFaultOption::parseAll(faultTexts, faults)) {
        const QString what = QString::fromStdString(refused->given);
        return refuse(refused->twice ? texts.text(TextId::CliSimulateFaultTwice).arg(what)
                                     : texts.text(TextId::CliSimulateFaultValue).arg(what));
    }
    // The name is empty both for a bare --simulate and without the option; `simulated` tells the
    // two apart.
    simulationFile = parser.value(simulate);
    simulateLatency = parser.isSet(simulateLatencyOption);
    hid = parser.isSet(hidOption);
    assumeYes = parser.isSet(yes);
    completeUnfinished = parser.isSet(completeUnfinishedOption);
    json = parser.isSet(jsonOption);
    fixedTiming = parser.isSet(fixedTimingOption);
    interfaceSerial = parser.value(interfaceOption);
    positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        return refuse(texts.text(TextId::CliNoCommand));
    }
    const auto word = std::find_if(CommandWords.begin(), CommandWords.end(), [&](const char* known) {
        return positional.first() == QLatin1String(known);
    });
    if (word == CommandWords.end()) {
        return refuse(texts.text(TextId::CliUnknownCommand).arg(positional.first()));
    }
    command = static_cast<Command>(word - CommandWords.begin());
    // The size is compared first, which keeps positional[1] within the list. The count must match
    // exactly: `functions export` has two words instead of three and is refused, and so is `list
    // extra` with two instead of one.
    if (positional.size() != wordsOf(command) ||
        (command == Functions && positional[1] != QStringLiteral("export") &&
         positional[1] != QStringLiteral("import"))) {
        return refuse(texts.text(TextId::CliWrongArguments).arg(positional.first()));
    }
    // Refused here, before any connect. restore and a functions import ask later instead, when
    // they can show what would change.
    if (command == FactoryReset && !assumeYes) {
        return refuse(texts.text(TextId::CliFactoryResetNeedsYes));
    }
    return Parsed::Run;
}
