#include "cli/CommandLineTool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>
#include <memory>

#include "cli/TerminalUserPort.h"
#include "config/ConfigurationDifferences.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "connection/ConnectionFlow.h"
#include "dali/FunctionsCommand.h"
#include "dali/FunctionsWindowModel.h"
#include "device/GatewayLink.h"
#include "device/SystemClock.h"
#include "device/VirtualClock.h"
#include "gateway/GatewaySession.h"
#include "gateway/SettingsFolder.h"
#include "hardware/LinuxIowKit.h"
#include "hardware/LinuxSystemCalls.h"
#include "model/ConfigurationFile.h"
#include "report/HandoverSheet.h"
#include "sim/SimulatorSession.h"
#include "texts/Language.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"

namespace {

const char* const Commands =
    "Commands:\n"
    "  list                              the attached interfaces: product, serial number, report size\n"
    "  show [--json]                     connect and print the configuration\n"
    "  backup FILE                       save the gateway's configuration to FILE (JSON)\n"
    "  restore FILE [--yes]              show what FILE would change, then write it and read it back\n"
    "  functions export FILE.dli         save the DALI function table to a function file\n"
    "  functions import FILE.dli [--yes] write a function file's table to the gateway\n"
    "  factory-reset --yes               reset the gateway to its factory state\n"
    "  report FILE.pdf                   the handover sheet for the building's owner, as a PDF\n"
    "\n"
    "Exit status: 0 success, 1 a device or file failure, 2 a usage error.\n"
    "Messages and progress go to standard error, machine output to standard output.\n";

// Messages the window shows in a box, on a line of standard error.
QString configurationProblem(const Texts& texts, const ConfigurationFileProblem& problem,
                             const QString& path) {
    return texts.text(problem.text).arg(path, problem.detail);
}

}  // namespace

CommandLineTool::CommandLineTool(const TextCatalog& catalog, QTextStream& out)
    : catalog_(catalog), out_(out), err_(stderr) {}

int CommandLineTool::usage(const QString& problem) {
    err_ << "tk570: " << problem << "\n" << helpText_ << Qt::flush;
    return UsageError;
}

int CommandLineTool::run(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Configures a TK570 DALI gateway from the command line, through its IO-Warrior USB interface or a "
        "simulated gateway."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QStringLiteral("Work on the simulated gateway (its state file, or the default one)."),
        QStringLiteral("FILE"));
    const QCommandLineOption interfaceOption(QStringLiteral("interface"),
                                             QStringLiteral("Use the interface with this serial number."),
                                             QStringLiteral("SERIAL"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Language of messages and default texts: de or en."),
                                      QStringLiteral("de|en"));
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("Answer every question with yes."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("show: print the configuration file's JSON."));
    const QCommandLineOption fixedTiming(
        QStringLiteral("fixed-timing"),
        QStringLiteral("Write the EEPROM with the fixed waits instead of waiting for its acknowledge."));
    parser.addOptions({simulate, interfaceOption, language, yes, json, fixedTiming});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("See Commands below."),
                                 QStringLiteral("<command> [arguments]"));
    helpText_ = parser.helpText() + QStringLiteral("\n") + QString::fromLatin1(Commands);

    // "--simulate" alone means the default state file.
    QStringList given = arguments;
    for (QString& argument : given) {
        if (argument == QStringLiteral("--simulate")) {
            argument = QStringLiteral("--simulate=");
        }
    }
    if (!parser.parse(given)) {
        return usage(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out_ << helpText_ << Qt::flush;
        return Success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out_ << QCoreApplication::applicationName() << " " << QCoreApplication::applicationVersion() << "\n"
             << Qt::flush;
        return Success;
    }
    const bool simulated = parser.isSet(simulate);
    const QString languageName = parser.value(language);
    if (!languageName.isEmpty() && languageName != QStringLiteral("de") &&
        languageName != QStringLiteral("en")) {
        return usage(QStringLiteral("--language takes de or en"));
    }
    languageId_ = languageName.isEmpty()
                      ? Language::idOfLocale(QLocale::system())
                      : (languageName == QStringLiteral("de") ? Language::GermanId : Language::EnglishId);
    assumeYes_ = parser.isSet(yes);
    json_ = parser.isSet(json);
    fixedTiming_ = parser.isSet(fixedTiming);
    interface_ = parser.value(interfaceOption);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        return usage(QStringLiteral("no command given"));
    }
    static const QStringList known{QStringLiteral("list"),      QStringLiteral("show"),
                                   QStringLiteral("backup"),    QStringLiteral("restore"),
                                   QStringLiteral("functions"), QStringLiteral("factory-reset"),
                                   QStringLiteral("report")};
    if (!known.contains(positional.first())) {
        return usage(QStringLiteral("unknown command \"%1\"").arg(positional.first()));
    }
    const int wanted =
        positional.first() == QStringLiteral("list") || positional.first() == QStringLiteral("show") ? 1
        : positional.first() == QStringLiteral("functions")                                          ? 3
        : positional.first() == QStringLiteral("factory-reset")                                      ? 1
                                                                                                     : 2;
    if (positional.size() != wanted ||
        (positional.first() == QStringLiteral("functions") && positional[1] != QStringLiteral("export") &&
         positional[1] != QStringLiteral("import"))) {
        return usage(QStringLiteral("wrong arguments for \"%1\"").arg(positional.first()));
    }
    if (positional.first() == QStringLiteral("factory-reset") && !assumeYes_) {
        return usage(QStringLiteral("factory-reset erases the gateway: give --yes"));
    }

    // The simulated gateway runs on a virtual clock: it answers at once and every wait of the
    // program passes without time going by, so scripts and tests on it take no time.
    SystemClock systemClock;
    VirtualClock virtualClock;
    Clock& clock = simulated ? static_cast<Clock&>(virtualClock) : systemClock;
    LinuxSystemCalls systemCalls;
    LinuxIowKit realInterfaces(systemCalls);
    std::unique_ptr<SimulatorSession> simulator;
    IowKit* kit = &realInterfaces;
    if (simulated) {
        simulator = std::make_unique<SimulatorSession>(clock);
        const QString path = parser.value(simulate).isEmpty()
                                 ? QString::fromStdString(defaultSimulatorStatePath())
                                 : parser.value(simulate);
        if (const std::string error = simulator->open(path.toStdString()); !error.empty()) {
            err_ << "tk570: " << QString::fromStdString(error) << ": " << path << Qt::endl;
            return Failure;
        }
        kit = &simulator->kit();
    }
    const int status = runCommand(positional, *kit, clock);
    if (simulator) {
        if (const std::string error = simulator->save(); !error.empty()) {
            err_ << "tk570: " << QString::fromStdString(error) << Qt::endl;
            return Failure;
        }
    }
    return status;
}

int CommandLineTool::runCommand(const QStringList& positional, IowKit& kit, Clock& clock) {
    if (positional.first() == QStringLiteral("list")) {
        return list(kit, clock);
    }
    TerminalUserPort user;
    user.setAssumeYes(assumeYes_);
    user.setInterfaceSerial(interface_);
    user.setAnswerPrompt(Texts(catalog_, languageId_).text(TextId::AnswerYesNo));
    LogFile log;
    GatewaySession session(kit, clock, user, log, catalog_, languageId_);
    session.setFixedTimingForced(fixedTiming_);
    session.setSettingsFolder(prepareSettingsFolderAndLog(
        log, user, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    ConnectionFlow connection(session);
    connection.connectGateway();
    if (!session.link().hasInterface()) {
        return Failure;  // told by the connect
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
    connection.confirmLeave();
    return status;
}

int CommandLineTool::list(IowKit& kit, Clock& clock) {
    GatewayLink link(kit, clock);
    if (!link.openAll()) {
        err_ << Texts(catalog_, languageId_).text(TextId::NoConnection) << Qt::endl;
        return Failure;
    }
    const std::vector<std::string> texts = link.listInterfaces(UINT_MAX);
    for (int index = 0; index < static_cast<int>(texts.size()); ++index) {
        if (!link.useListedInterface(index)) {
            continue;
        }
        const QString text = QString::fromStdString(texts[static_cast<std::size_t>(index)]);
        out_ << text.section(QStringLiteral(" SN: "), 0, 0) << "\t"
             << QString::fromStdString(link.serialNumber()) << "\t" << link.i2c().getReportSize() << "\n";
    }
    out_.flush();
    link.close();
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
    const ConfigurationDifferences differences = compareConfigurations(session.configuration(false), *file);
    const QStringList lines = differences.describe(*file, session.texts());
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
    user.functionFile = positional[2];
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
        if (window.importFunctionFile() != FunctionsWindowModel::Imported) {
            return false;
        }
        done = window.writeFunctionTable() == 1;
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
    if (!HandoverSheet::write(path, session.configuration(true), session.texts())) {
        user.err() << session.texts().text(TextId::HandoverNotSaved).arg(path) << Qt::endl;
        return Failure;
    }
    user.err() << session.texts().text(TextId::HandoverSaved).arg(path) << Qt::endl;
    return Success;
}
