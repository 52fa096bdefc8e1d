#include "cli/CommandLineTool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/SleepingClock.h"
#include "cli/TerminalUserPort.h"
#include "config/ConfigurationDifferences.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "connection/ConnectionFlow.h"
#include "dali/FunctionFile.h"
#include "dali/FunctionsCommand.h"
#include "dali/FunctionsWindowModel.h"
#include "device/GatewayLink.h"
#include "device/SystemClock.h"
#include "device/VirtualClock.h"
#include "files/FileReader.h"
#include "gateway/FailureDetails.h"
#include "gateway/GatewaySession.h"
#include "gateway/SettingsFolder.h"
#include "gateway/WriteJournal.h"
#include "hardware/IowKitFactory.h"
#include "hardware/StopSignals.h"
#include "model/ConfigurationFile.h"
#include "report/HandoverSheet.h"
#include "sim/SimFaultOption.h"
#include "sim/SimulatorSession.h"
#include "texts/Language.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"

namespace {

// What stands at a path.
struct PathKind {
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    QString problem;  // why it cannot be used as a file: it is missing, or what it is instead
};

// The system's own form of a path (wide on Windows, UTF-8 elsewhere).
std::filesystem::path systemPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

PathKind pathKind(const QString& path, const Texts& texts) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(systemPath(path), error);
    if (error) {
        return {false, false, 0, QString::fromStdString(error.message())};
    }
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(systemPath(path), error);
        return {true, true, error ? 0 : static_cast<qint64>(size), {}};
    }
    const TextId what = fs::is_directory(status)                                     ? TextId::PathIsFolder
                        : fs::is_fifo(status)                                        ? TextId::PathIsFifo
                        : fs::is_character_file(status) || fs::is_block_file(status) ? TextId::PathIsDevice
                        : fs::is_socket(status)                                      ? TextId::PathIsSocket
                                                                                     : TextId::PathIsOther;
    return {true, false, 0, texts.text(what)};
}

// Why bytes are not a function file: UTF-16LE text of at most eight lines "name;VV;AA" (empty
// lines aside), or empty when they are one.
QString functionFileFormatProblem(const QByteArray& bytes, const Texts& texts) {
    if (bytes.size() % 2 != 0) {
        return texts.text(TextId::FunctionFileOddBytes);
    }
    if (!parseFunctionFile(bytes, DaliFunctionTable{}, QString()).utf16) {
        return texts.text(TextId::FunctionFileNotUtf16Text);
    }
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        if (unit == 0) {
            return texts.text(TextId::FunctionFileZeroCharacter);
        }
        text += QChar(unit);
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    static const QRegularExpression functionLine(QStringLiteral("^[^;]+;[0-9A-Fa-f]{2};[0-9A-Fa-f]{2}$"));
    const QStringList lines = text.split(u'\n');
    int functions = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        if (!functionLine.match(line).hasMatch()) {
            return texts.text(TextId::FunctionFileBadLine).arg(i + 1);
        }
        ++functions;
    }
    if (functions == 0) {
        return texts.text(TextId::FunctionFileNoFunction);
    }
    if (functions > 8) {
        return texts.text(TextId::FunctionFileTooManyFunctions).arg(functions);
    }
    return {};
}

QString codesText(const DaliFunction& function) {
    return QStringLiteral("%1/%2")
        .arg(function.valueByte, 2, 16, QChar(u'0'))
        .arg(function.addressByte, 2, 16, QChar(u'0'))
        .toUpper();
}

// The product text, serial number and report size of every attached interface.
struct AttachedInterface {
    QString product;
    QString serial;
    int reportSize = 0;
};

// What opening the interfaces found: the attached ones, or why none could be opened.
struct OpenedInterfaces {
    bool opened = false;
    DeviceResult failure;
    QString systemText;
    std::vector<AttachedInterface> attached;
};

OpenedInterfaces attachedInterfaces(IowKit& kit, Clock& clock) {
    OpenedInterfaces found;
    std::vector<AttachedInterface>& attached = found.attached;
    GatewayLink link(kit, clock);
    found.opened = link.openAll();
    if (!found.opened) {
        found.failure = link.openFailure();
        found.systemText = QString::fromStdString(link.openProblemText());
        return found;
    }
    const std::vector<std::string> texts = link.listInterfaces(UINT_MAX);
    for (int index = 0; index < static_cast<int>(texts.size()); ++index) {
        if (!link.useListedInterface(index)) {
            continue;
        }
        const QString text = QString::fromStdString(texts[static_cast<std::size_t>(index)]);
        attached.push_back({text.section(QStringLiteral(" SN: "), 0, 0),
                            QString::fromStdString(link.serialNumber()),
                            static_cast<int>(link.i2c().getReportSize())});
    }
    link.close();
    return found;
}

// Messages the window shows in a box, on a line of standard error.
QString configurationProblem(const Texts& texts, const ConfigurationFileProblem& problem,
                             const QString& path) {
    return problem.describe(texts.text(problem.text), path);
}

// The language a command's texts take: the last --language given, else the locale's. A value
// other than de or en is refused as a usage error, in the locale's language.
int languageOfArguments(const QStringList& arguments) {
    QString name;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QStringLiteral("--language="))) {
            name = arguments[i].section(u'=', 1);
        } else if (arguments[i] == QStringLiteral("--language") && i + 1 < arguments.size()) {
            name = arguments[i + 1];
        }
    }
    return name == QStringLiteral("de")   ? Language::GermanId
           : name == QStringLiteral("en") ? Language::EnglishId
                                          : Language::idOfLocale(QLocale::system());
}

// An option's line in the help: its names and value, then what it does in a column.
QString optionLine(const QString& names, const QString& description) {
    constexpr int Column = 34;
    return QStringLiteral("  ") + names.leftJustified(Column - 1) + QStringLiteral(" ") + description +
           QStringLiteral("\n");
}

}  // namespace

CommandLineTool::CommandLineTool(const TextCatalog& catalog, QTextStream& out)
    : catalog_(catalog), out_(out), err_(stderr) {}

int CommandLineTool::noInterface(const DeviceResult& failure, const QString& systemText) {
    const Texts texts(catalog_, languageId_);
    err_ << texts.text(TextId::NoConnection) << "\n"
         << failureDetails(failure, texts, systemText) << Qt::endl;
    return NoInterface;
}

int CommandLineTool::usage(const QString& problem) {
    err_ << "tk570: " << problem << "\n"
         << Texts(catalog_, languageId_).text(TextId::CliTryHelp) << "\n"
         << Qt::flush;
    return UsageError;
}

QString CommandLineTool::helpText() const {
    const Texts texts(catalog_, languageId_);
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

int CommandLineTool::run(const QStringList& arguments) {
    // The texts follow --language from the start, so that the help and a usage error speak it.
    languageId_ = languageOfArguments(arguments);
    const Texts texts(catalog_, languageId_);
    // A language file refused (a FIFO, a device) leaves the program's own texts: said, not fatal.
    if (const QString problem = catalog_.problemWith(Language::forId(languageId_).fileName);
        !problem.isEmpty()) {
        err_ << "tk570: " << problem << Qt::endl;
    }
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption interfaceOption(QStringLiteral("interface"), QString(),
                                             QStringLiteral("SERIAL"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("de|en"));
    const QCommandLineOption yes(QStringLiteral("yes"));
    const QCommandLineOption completeUnfinished(QStringLiteral("complete-unfinished"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption fixedTiming(QStringLiteral("fixed-timing"));
    const QCommandLineOption simulateFault(QStringLiteral("simulate-fault"), QString(),
                                           QStringLiteral("KIND@N"));
    const QCommandLineOption simulateLatency(QStringLiteral("simulate-latency"));
    const QCommandLineOption hid(QStringLiteral("hid"));
    parser.addOptions({help, version, simulate, simulateFault, simulateLatency, interfaceOption, language,
                       yes, completeUnfinished, json, fixedTiming, hid});

    // "--simulate" alone means the default state file.
    QStringList given = arguments;
    for (QString& argument : given) {
        if (argument == QStringLiteral("--simulate")) {
            argument = QStringLiteral("--simulate=");
        }
    }
    if (!parser.parse(given)) {
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
            const QString dashes = unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return usage(texts.text(TextId::CliUnknownOption).arg(dashes + unknown.first()));
        }
        if (given.last() == QStringLiteral("--interface") || given.last() == QStringLiteral("--language") ||
            given.last() == QStringLiteral("--simulate-fault")) {
            return usage(texts.text(TextId::CliMissingValue).arg(given.last()));
        }
        return usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        out_ << helpText() << Qt::flush;
        return Success;
    }
    if (parser.isSet(version)) {
        out_ << QCoreApplication::applicationName() << " " << QCoreApplication::applicationVersion() << "\n"
             << Qt::flush;
        return Success;
    }
    const bool simulated = parser.isSet(simulate);
    const QString languageName = parser.value(language);
    if (!languageName.isEmpty() && languageName != QStringLiteral("de") &&
        languageName != QStringLiteral("en")) {
        return usage(texts.text(TextId::CliLanguageValue));
    }
    for (const QCommandLineOption* simulatorOnly : {&simulateFault, &simulateLatency}) {
        if (!simulated && parser.isSet(*simulatorOnly)) {
            return usage(texts.text(TextId::CliSimulateOnly).arg("--" + simulatorOnly->names().first()));
        }
    }
    if (simulated && parser.isSet(hid)) {
        return usage(texts.text(TextId::CliNotWithSimulate).arg(QStringLiteral("--hid")));
    }
    std::vector<std::string> faultTexts;
    for (const QString& fault : parser.values(simulateFault)) {
        faultTexts.push_back(fault.toStdString());
    }
    std::vector<SimFaultOption> faults;
    if (const auto refused = SimFaultOption::parseAll(faultTexts, faults)) {
        const QString given = QString::fromStdString(refused->given);
        return usage(refused->twice ? texts.text(TextId::CliSimulateFaultTwice).arg(given)
                                    : texts.text(TextId::CliSimulateFaultValue).arg(given));
    }
    assumeYes_ = parser.isSet(yes);
    completeUnfinished_ = parser.isSet(completeUnfinished);
    json_ = parser.isSet(json);
    fixedTiming_ = parser.isSet(fixedTiming);
    interface_ = parser.value(interfaceOption);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        return usage(texts.text(TextId::CliNoCommand));
    }
    static const QStringList known{QStringLiteral("list"),      QStringLiteral("show"),
                                   QStringLiteral("backup"),    QStringLiteral("restore"),
                                   QStringLiteral("functions"), QStringLiteral("factory-reset"),
                                   QStringLiteral("report")};
    if (!known.contains(positional.first())) {
        return usage(texts.text(TextId::CliUnknownCommand).arg(positional.first()));
    }
    const int wanted =
        positional.first() == QStringLiteral("list") || positional.first() == QStringLiteral("show") ? 1
        : positional.first() == QStringLiteral("functions")                                          ? 3
        : positional.first() == QStringLiteral("factory-reset")                                      ? 1
                                                                                                     : 2;
    if (positional.size() != wanted ||
        (positional.first() == QStringLiteral("functions") && positional[1] != QStringLiteral("export") &&
         positional[1] != QStringLiteral("import"))) {
        return usage(texts.text(TextId::CliWrongArguments).arg(positional.first()));
    }
    if (positional.first() == QStringLiteral("factory-reset") && !assumeYes_) {
        return usage(texts.text(TextId::CliFactoryResetNeedsYes));
    }
    if (checkFiles(positional) != Success) {
        return Failure;  // told; nothing was opened or connected
    }

    // The simulated gateway runs on a virtual clock: it answers at once and every wait of the
    // program passes without time going by, so scripts and tests on it take no time. With
    // --simulate-latency its transfers and the program's waits take their time, as on hardware.
    SystemClock systemClock;
    VirtualClock virtualClock;
    SleepingClock sleepingClock;
    Clock& clock = !simulated                      ? static_cast<Clock&>(systemClock)
                   : parser.isSet(simulateLatency) ? static_cast<Clock&>(sleepingClock)
                                                   : virtualClock;
    IowKitFactory backends;
    SimulatorSession* simulator = nullptr;
    IowKit* kit = nullptr;
    if (simulated) {
        std::string error;
        simulator = backends.simulatedGateway(parser.value(simulate).toStdString(), clock, error);
        if (!simulator) {
            err_ << "tk570: " << QString::fromStdString(error) << ": "
                 << QString::fromStdString(backends.statePath()) << Qt::endl;
            return Failure;
        }
        kit = &simulator->kit();
        for (const SimFaultOption& fault : faults) {
            fault.arm(simulator->kit().simInterface(0).faults());
        }
    } else {
        kit = &backends.realInterfaces(parser.isSet(hid));
    }
    const int status = runCommand(positional, *kit, clock);
    if (simulator) {
        if (const std::string error = simulator->save(); !error.empty()) {
            err_ << "tk570: " << QString::fromStdString(error) << Qt::endl;
            return Failure;
        }
    }
    if (stop_ && stop_->requested()) {
        err_ << texts.text(TextId::CliInterrupted)
                    .arg(QString::fromStdString(StopSignals::nameOf(stop_->signalNumber())))
             << "\n"
             << texts.text(transferLeftOpen_ ? TextId::CliInterruptedTransferKept
                                             : TextId::CliInterruptedNothingOpen)
             << Qt::endl;
        return StopSignals::exitStatusOf(stop_->signalNumber());
    }
    return status;
}

int CommandLineTool::checkFiles(const QStringList& positional) {
    const Texts texts(catalog_, languageId_);
    const QString& command = positional.first();
    const bool importing =
        command == QStringLiteral("functions") && positional[1] == QStringLiteral("import");
    if (command == QStringLiteral("restore") || importing) {
        const QString& path = positional.back();
        const PathKind kind = pathKind(path, texts);
        if (!kind.regular) {
            err_ << texts.text(TextId::ConfigurationFileCannotRead).arg(path, kind.problem) << Qt::endl;
            return Failure;
        }
        return importing ? checkFunctionFile(path, texts) : Success;
    }
    if (command == QStringLiteral("backup") || command == QStringLiteral("report") ||
        command == QStringLiteral("functions")) {
        const QString& path = positional.back();
        if (const PathKind kind = pathKind(path, texts); kind.exists && !kind.regular) {
            err_ << texts.text(TextId::ConfigurationFileCannotWrite).arg(path, kind.problem) << Qt::endl;
            return Failure;
        }
    }
    return Success;
}

int CommandLineTool::checkFunctionFile(const QString& path, const Texts& texts) {
    auto refuse = [&](const QString& problem, bool format) {
        err_ << texts.text(TextId::ConfigurationFileCannotRead).arg(path, problem) << "\n";
        if (format) {
            err_ << texts.text(TextId::FunctionFileNotUtf16) << "\n";
        }
        err_.flush();
        return Failure;
    };
    const PathKind kind = pathKind(path, texts);
    if (kind.size > MaxFunctionFileBytes) {
        return refuse(texts.text(TextId::FunctionFileTooLarge).arg(kind.size).arg(MaxFunctionFileBytes),
                      false);
    }
    // One byte more tells a file that grew since its size was looked at. A FIFO swapped in
    // meanwhile is refused by the reading itself.
    const FileReadResult read = FileReader::read(path, MaxFunctionFileBytes + 1, FileReader::Oversize::Cut);
    if (!read) {
        return refuse(read.cause, false);
    }
    const QByteArray& bytes = read.bytes;
    if (bytes.size() > MaxFunctionFileBytes) {
        return refuse(texts.text(TextId::FunctionFileTooLargeUnknown).arg(MaxFunctionFileBytes), false);
    }
    if (bytes.isEmpty()) {
        return refuse(texts.text(TextId::FunctionFileEmpty), false);
    }
    if (const QString format = functionFileFormatProblem(bytes, texts); !format.isEmpty()) {
        return refuse(format, true);
    }
    // Which line, which name, which character: as the window's import tells it.
    const FunctionFileImport imported =
        parseFunctionFile(bytes, DaliFunctionTable{}, texts.text(TextId::FunctionNotAssigned));
    if (!imported.storable) {
        const QChar bad = imported.badCharacter;
        err_ << texts.text(TextId::FunctionFileRefused)
                    .arg(path, QString::number(imported.badLine), imported.badName,
                         bad.isPrint() ? QString(bad) : QString(),
                         QStringLiteral("%1").arg(bad.unicode(), 4, 16, QLatin1Char('0')).toUpper())
             << Qt::endl;
        return Failure;
    }
    functionFileBytes_ = bytes;
    return Success;
}

int CommandLineTool::runCommand(const QStringList& positional, IowKit& kit, Clock& clock) {
    if (positional.first() == QStringLiteral("list")) {
        return list(kit, clock);
    }
    // The serial number chooses among several interfaces, and must name one also when there is
    // only one: a command meant for another gateway goes nowhere.
    if (!interface_.isEmpty()) {
        const OpenedInterfaces found = attachedInterfaces(kit, clock);
        if (!found.opened) {
            return noInterface(found.failure, found.systemText);
        }
        const std::vector<AttachedInterface>& attached = found.attached;
        if (std::none_of(attached.begin(), attached.end(),
                         [&](const AttachedInterface& a) { return a.serial == interface_; })) {
            err_ << Texts(catalog_, languageId_).text(TextId::CliNoInterfaceWithSerial).arg(interface_)
                 << Qt::endl;
            return Failure;
        }
    }
    const Texts texts(catalog_, languageId_);
    TerminalUserPort user;
    user.setAssumeYes(assumeYes_);
    user.setCompleteUnfinished(completeUnfinished_);
    user.setUnfinishedTransferNote(texts.text(TextId::UnfinishedTransferLeft));
    user.setUnfinishedResetNote(texts.text(TextId::UnfinishedResetLeft));
    user.setMismatchedFunctionsNote(texts.text(TextId::FunctionsDoNotMatchLeft));
    user.setInterfaceSerial(interface_);
    user.setAnswerPrompt(texts.text(TextId::AnswerYesNo));
    LogFile log;
    GatewaySession session(kit, clock, user, log, catalog_, languageId_);
    session.link().i2c().setStopRequest(stop_);
    session.setFixedTimingForced(fixedTiming_);
    session.setOffersUnsavedWork(false);  // changes kept from a pulled cable are the window's to offer
    // Without a log the command still does its work, and its status is its own.
    session.setSettingsFolder(prepareSettingsFolderAndLog(
        log, user, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        UserMessage::Icon::Warning));
    ConnectionFlow connection(session);
    const ConnectionFlow::Connect connected = connection.connectGateway();
    if (connected == ConnectionFlow::Connect::NoInterface) {
        return NoInterface;  // told by the connect, with the cause
    }
    if (!session.link().hasInterface()) {
        return Failure;  // told by the connect
    }
    if (!interface_.isEmpty() && session.interfaceSerial() != interface_) {
        // It was replaced meanwhile.
        err_ << texts.text(TextId::CliNoInterfaceWithSerial).arg(interface_) << Qt::endl;
        connection.leave();
        return Failure;
    }
    int status = Failure;
    const QString& command = positional.first();
    if (command == QStringLiteral("show")) {
        status = show(session, user, positional);
    } else if (command == QStringLiteral("backup")) {
        status = backup(session, user, positional[1]);
    } else if (command == QStringLiteral("restore")) {
        status = restore(session, user, positional[1]);
    } else if (command == QStringLiteral("functions")) {
        status = functions(session, user, positional);
    } else if (command == QStringLiteral("factory-reset")) {
        status = factoryReset(session, user);
    } else if (command == QStringLiteral("report")) {
        status = report(session, user, positional[1]);
    }
    if (stop_ && stop_->requested()) {
        transferLeftOpen_ =
            WriteJournal(session.settingsFolder()).unfinished(session.interfaceSerial()).has_value();
    }
    // Nobody is asked about changes at the end: the command line's changes come from a file.
    connection.leave();
    return status;
}

int CommandLineTool::list(IowKit& kit, Clock& clock) {
    const OpenedInterfaces found = attachedInterfaces(kit, clock);
    if (!found.opened) {
        return noInterface(found.failure, found.systemText);
    }
    for (const AttachedInterface& a : found.attached) {
        out_ << a.product << "\t" << a.serial << "\t" << a.reportSize << "\n";
    }
    out_.flush();
    return Success;
}

int CommandLineTool::show(GatewaySession& session, TerminalUserPort&, const QStringList&) {
    const GatewayConfiguration configuration = session.configuration(true);
    if (json_) {
        out_ << QString::fromUtf8(ConfigurationFile::toJson(configuration)) << Qt::flush;
        return Success;
    }
    const Texts& texts = session.texts();
    out_ << texts.text(TextId::Channel) << "\t" << texts.text(TextId::Name) << "\t"
         << texts.text(TextId::KeyA) << "\t" << texts.text(TextId::KeyB) << "\t" << texts.text(TextId::KeyC)
         << "\t" << texts.text(TextId::KeyD) << "\n";
    for (const ConfiguredChannel& channel : configuration.channels) {
        out_ << QStringLiteral("%1").arg(channel.channelNumber, 2, 10, QChar(u'0')) << "\t"
             << channel.transmitterName;
        for (std::size_t k = 0; k < 4; ++k) {
            out_ << "\t" << channel.keyNames[k] << " (" << (channel.keyCodes[k] >> 1) + 1 << ")";
        }
        out_ << "\n";
    }
    out_ << "\n" << texts.text(TextId::DaliFunctions) << "\n";
    for (std::size_t i = 0; i < configuration.functions.size(); ++i) {
        const DaliFunction& function = configuration.functions[i];
        out_ << i + 1 << "\t"
             << QStringLiteral("%1/%2")
                    .arg(function.valueByte, 2, 16, QChar(u'0'))
                    .arg(function.addressByte, 2, 16, QChar(u'0'))
                    .toUpper()
             << "\t"
             << (isUnassignedName(function.name) ? texts.text(TextId::FunctionNotAssigned) : function.name)
             << "\n";
    }
    out_.flush();
    return Success;
}

int CommandLineTool::backup(GatewaySession& session, TerminalUserPort& user, const QString& path) {
    ConfigurationFileProblem problem;
    if (!ConfigurationFile::save(path, session.configuration(true), problem)) {
        user.err() << configurationProblem(session.texts(), problem, path) << Qt::endl;
        return Failure;
    }
    user.err() << session.texts().text(TextId::ConfigurationSaved).arg(path) << Qt::endl;
    return Success;
}

int CommandLineTool::restore(GatewaySession& session, TerminalUserPort& user, const QString& path) {
    ConfigurationFileProblem problem;
    const std::optional<GatewayConfiguration> file = ConfigurationFile::load(path, problem);
    if (!file) {
        user.err() << configurationProblem(session.texts(), problem, path) << Qt::endl;
        return Failure;
    }
    const GatewayConfiguration shown = session.configuration(false);
    const ConfigurationDifferences differences = compareConfigurations(shown, *file);
    const QStringList lines = differences.describe(shown, *file, session.texts());
    if (differences.nothingToTake()) {
        for (const QString& line : lines) {
            user.err() << line << Qt::endl;
        }
        user.err() << session.texts().text(TextId::NothingToTake) << Qt::endl;
        return Success;
    }
    if (!user.confirm(
            session.texts().text(TextId::TakeConfigurationQuestion).arg(lines.join(QStringLiteral("\n"))))) {
        if (!assumeYes_) {
            user.err() << session.texts().text(TextId::RestoreNeedsYes) << Qt::endl;
        }
        return Failure;
    }
    takeConfiguration(session.model(), *file, session.texts().text(TextId::FunctionNotAssigned));
    ConfigurationWriter(session).transferConfigurationCommand();
    return session.model().unsavedChanges() == 0 && !user.errorShown() ? Success : Failure;
}

int CommandLineTool::functions(GatewaySession& session, TerminalUserPort& user,
                               const QStringList& positional) {
    const bool exporting = positional[1] == QStringLiteral("export");
    // The import takes the file checked before the connect, not what a file dialog would give.
    user.functionFile = exporting ? positional[2] : QString();
    bool done = false;
    user.functionsWindow = [&](FunctionsWindowModel& window) {
        window.open();
        if (!window.hasTable()) {
            return false;
        }
        if (exporting) {
            window.exportFunctionFile();
            done = !user.errorShown();
            return false;
        }
        const Texts& texts = session.texts();
        const DaliFunctionTable before = window.table();
        const FunctionFileImport imported =
            parseFunctionFile(functionFileBytes_, before, texts.text(TextId::FunctionNotAssigned));
        QStringList changes;
        std::vector<int> changed;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const DaliFunction& was = before[i];
            const DaliFunction& becomes = imported.table[i];
            if (was.name != becomes.name || was.valueByte != becomes.valueByte ||
                was.addressByte != becomes.addressByte) {
                changed.push_back(static_cast<int>(i));
                changes << texts.text(TextId::FunctionChange)
                               .arg(i + 1)
                               .arg(was.name, codesText(was), becomes.name, codesText(becomes));
            }
        }
        if (changed.empty()) {
            user.err() << texts.text(TextId::NothingToTransfer) << Qt::endl;
            done = true;
            return false;
        }
        if (!user.confirm(texts.text(TextId::FunctionsImportQuestion)
                              .arg(positional[2], changes.join(QStringLiteral("\n"))))) {
            if (!assumeYes_) {
                user.err() << texts.text(TextId::RestoreNeedsYes) << Qt::endl;
            }
            return false;
        }
        for (int row : changed) {
            window.applyEdit(row, imported.table[static_cast<std::size_t>(row)]);
        }
        done = window.writeFunctionTable().ok();
        if (!done) {
            session.messages().show({TextId::WriteError}, TextId::ErrorCaption, UserMessage::Icon::Error);
        }
        return done;
    };
    FunctionsCommand(session, QString()).showFunctionsWindow();
    if (!exporting && done && session.model().unsavedChanges() != 0) {
        ConfigurationWriter(session).transferConfigurationCommand();  // keys moved by changed kinds
    }
    return done && !user.errorShown() ? Success : Failure;
}

int CommandLineTool::factoryReset(GatewaySession& session, TerminalUserPort& user) {
    FactoryResetFlow(session).factoryReset();
    return user.errorShown() ? Failure : Success;
}

int CommandLineTool::report(GatewaySession& session, TerminalUserPort& user, const QString& path) {
    QString cause;
    if (!HandoverSheet::write(path, session.configuration(true), session.texts(), &cause)) {
        user.err() << session.texts().text(TextId::HandoverNotSaved).arg(path, cause) << Qt::endl;
        return Failure;
    }
    user.err() << session.texts().text(TextId::HandoverSaved).arg(path) << Qt::endl;
    return Success;
}
