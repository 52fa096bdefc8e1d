/*
 * Starts the window program: it picks the language, reads the options, takes either the simulated
 * gateway or the real interfaces, builds the main window on that choice and runs the event loop.
 * The command line becomes an Options value, and a problem noted there ends the program with
 * status 2 before an interface is chosen. Help and version are answered earlier still. With a
 * simulator, a second window works on the same simulated kit, and the state is saved through a
 * hook after commands and once more after the loop. The objects in main() are declared so that
 * those the windows are built from are destroyed after them.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gateway/SettingsFolder.h"
#include "hardware/DeviceWatch.h"
#include "hardware/IowKitFactory.h"
#include "sim/SimFaultOption.h"
#include "sim/SimulatorSession.h"
#include "texts/Language.h"
#include "texts/TextCatalog.h"
#include "texts/Texts.h"
#include "ui/EventPumpingClock.h"
#include "ui/MainWindow.h"
#include "ui/SimulatorWindow.h"
#include "ui/WindowPlacement.h"

namespace {

// The window program's own options; Qt's (-platform, -style, ...) are taken by QApplication.
struct Options {
    bool help = false;
    bool version = false;
    bool simulate = false;
    bool hid = false;  // the real interfaces through the HID library
    // Empty when "--simulate" came without a file.
    QString statePath;
    std::vector<SimFaultOption> faults;  // for the simulated gateway
    // Empty when the arguments can be used. main() looks at help and version first, so a problem
    // does not keep those from being answered.
    QString problem;                     // a usage error, in the user's language
};

// Fills in the options even if parsing failed, and reports one problem: the first that applies in
// the chain below, from unknown options down to refused fault values.
Options parseOptions(const QStringList& arguments, const Texts& texts) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption simulateFault(QStringLiteral("simulate-fault"), QString(),
                                           QStringLiteral("KIND@N"));
    const QCommandLineOption hid(QStringLiteral("hid"));
    parser.addOptions({help, version, simulate, simulateFault, hid});
    // "--simulate" alone means the default state file.
    QStringList given = arguments;
    for (QString& argument : given) {
        if (argument == QStringLiteral("--simulate")) {
            // The option is declared with a value, so without the equals sign the parser would
            // take the next argument as the file, or fail if there is none. "--simulate --hid"
            // would then lose its "--hid".
            argument = QStringLiteral("--simulate=");
        }
    }
    Options options;
    const bool parsed = parser.parse(given);
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    options.simulate = parser.isSet(simulate);
    options.statePath = parser.value(simulate);
    options.hid = parser.isSet(hid);
    std::vector<std::string> faultTexts;
    for (const QString& fault : parser.values(simulateFault)) {
        faultTexts.push_back(fault.toStdString());
    }
    // Parsed up front because it fills options.faults, but a refusal is reported last, after the
    // more general mistakes.
    const auto refusedFault = SimFaultOption::parseAll(faultTexts, options.faults);
    // An unknown option also makes the parse fail. Asking for it first gives the message from the
    // text catalog instead of the parser's own.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        // The parser gives the name without its dashes, so they are put back by length: "x" is
        // shown as "-x", "foo" as "--foo".
        const QString dashes = unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        options.problem = texts.text(TextId::CliUnknownOption).arg(dashes + unknown.first());
    } else if (!parsed) {
        options.problem = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        options.problem = texts.text(TextId::AppUnexpectedArgument).arg(parser.positionalArguments().first());
    } else if (parser.isSet(simulateFault) && !options.simulate) {
        options.problem = texts.text(TextId::CliSimulateOnly).arg(QStringLiteral("--simulate-fault"));
    } else if (options.hid && options.simulate) {
        options.problem = texts.text(TextId::CliNotWithSimulate).arg(QStringLiteral("--hid"));
    } else if (refusedFault) {
        const QString given = QString::fromStdString(refusedFault->given);
        options.problem = refusedFault->twice ? texts.text(TextId::CliSimulateFaultTwice).arg(given)
                                              : texts.text(TextId::CliSimulateFaultValue).arg(given);
    }
    return options;
}

QString optionLine(const QString& names, const QString& description) {
    constexpr int Column = 34;
    // Names are padded to 33 characters, so "-h, --help" with its 10 gets 23 spaces. Longer names
    // are not cut, and the extra space still separates them from the description.
    return QStringLiteral("  ") + names.leftJustified(Column - 1) + QStringLiteral(" ") + description +
           QStringLiteral("\n");
}

QString helpText(const Texts& texts) {
    return texts.text(TextId::AppUsage) + QStringLiteral("\n\n") + texts.text(TextId::AppDescription) +
           QStringLiteral("\n\n") + texts.text(TextId::CliOptionsHeading) + QStringLiteral("\n") +
           optionLine(QStringLiteral("-h, --help"), texts.text(TextId::CliHelpOption)) +
           optionLine(QStringLiteral("-v, --version"), texts.text(TextId::CliVersionOption)) +
           optionLine(QStringLiteral("--simulate[=%1]").arg(texts.text(TextId::CliFileValue)),
                      texts.text(TextId::AppSimulateOption)) +
           optionLine(QStringLiteral("--simulate-fault=%1").arg(texts.text(TextId::CliFaultValue)),
                      texts.text(TextId::CliSimulateFaultOption)) +
           optionLine(QStringLiteral("--hid"), texts.text(TextId::CliHidOption));
}

// The help and the version need no display: asked for, the program starts no window system.
bool asksHelpOrVersion(int argc, char** argv) {
    // Reads the raw arguments because no application object exists yet. The search stops at "--",
    // since what follows is not an option. Only whole arguments match: a combined "-hv" is missed
    // here and still answered later by the parser, but with the window system started.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        for (const char* option : {"-h", "--help", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

// What went to standard output arrived; false when it could not be written (a full disk, say).
bool printed(const QString& text) {
    QTextStream out(stdout);
    // Flushing the text stream hands the text to the C library's buffer; the fflush below pushes
    // it on to the system, and a full disk may show up no earlier than that.
    out << text << Qt::flush;
    return out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

// The language files stand beside the program in the build tree, and in the shared data folder
// once installed.
QString languageFolder() {
    // Needs the application object, so main() creates that first.
    const QString programFolder = QCoreApplication::applicationDirPath();
    // One language file serves as the sign that the whole set is here. Otherwise a program in
    // /usr/bin looks in /usr/share/tk570-konfigurator.
    if (QFileInfo::exists(programFolder + QStringLiteral("/german.txt"))) {
        return programFolder;
    }
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/tk570-konfigurator"));
}

}  // namespace

int main(int argc, char** argv) {
    // Held through the base class so that either kind fits. Being the first object in main(), it
    // is destroyed last, after the windows that depend on it.
    const std::unique_ptr<QCoreApplication> app = asksHelpOrVersion(argc, argv)
                                                      ? std::make_unique<QCoreApplication>(argc, argv)
                                                      : std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tk570-konfigurator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TK570_VERSION));
    const int languageId = Language::idOfLocale(QLocale::system());
    const TextCatalog texts(languageFolder());
    const Texts userTexts(texts, languageId);
    // A language file refused (a FIFO, a device) leaves the program's own texts: said, not fatal.
    if (const QString problem = texts.problemWith(Language::forId(languageId).fileName); !problem.isEmpty()) {
        QTextStream(stderr) << "tk570-konfigurator: " << problem << Qt::endl;
    }
    // Taken from the application and not from argv, because QApplication has by then removed the
    // options it handles itself.
    const Options options = parseOptions(QCoreApplication::arguments(), userTexts);
    // Comes before the check for problems, so "--help" with a mistyped option beside it still
    // prints the help. The status is 1 if the text could not be written.
    if (options.help || options.version) {
        return printed(options.help ? helpText(userTexts)
                                    : QStringLiteral("tk570-konfigurator " TK570_VERSION "\n"))
                   ? 0
                   : 1;
    }
    if (!options.problem.isEmpty()) {
        QTextStream(stderr) << "tk570-konfigurator: " << options.problem << "\n"
                            << userTexts.text(TextId::AppTryHelp) << Qt::endl;
        return 2;
    }
    EventPumpingClock clock;
    LogFile log;

    IowKitFactory backends;
    // The factory hands out the simulator and the kit, and main() merely borrows them. That is why
    // the factory is declared before the window that uses the kit.
    SimulatorSession* simulator = nullptr;
    IowKit* kit = nullptr;
    if (options.simulate) {
        std::string error;
        simulator = backends.simulatedGateway(options.statePath.toStdString(), clock, error);
        if (!simulator) {
            QMessageBox::critical(nullptr, QStringLiteral("TK570 Konfigurator"),
                                  QString::fromStdString(error) + QStringLiteral("\n\n") +
                                      QString::fromStdString(backends.statePath()));
            return 2;
        }
        kit = &simulator->kit();
        for (const SimFaultOption& fault : options.faults) {
            // Armed before the main window exists, so the window's first access to the interface
            // already meets the faults.
            fault.arm(simulator->kit().simInterface(0).faults());
        }
    } else {
        kit = &backends.realInterfaces(options.hid);
    }

    MainWindow window(*kit, clock, texts, log, languageId);
    // Unfinished transfers, snapshots and function files are kept in the settings folder.
    window.setSettingsFolder(prepareSettingsFolderAndLog(
        log, window, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));

    const std::unique_ptr<DeviceWatch> deviceWatch = DeviceWatch::forThisSystem();
    // With a simulator, changes of real devices are of no interest; the simulator window then
    // reports its own changes to the same slot.
    if (!simulator) {
        QObject::connect(deviceWatch.get(), &DeviceWatch::devicesChanged, &window,
                         &MainWindow::deviceChanged);
    }
    // Declared after the main window and so destroyed before it, which matters because it is given
    // the texts of that window's session.
    std::unique_ptr<SimulatorWindow> simulatorWindow;
    if (simulator) {
        simulatorWindow = std::make_unique<SimulatorWindow>(simulator->kit(), window.session().texts());
        // Closing the main window ends the program even if the simulator window is still open.
        simulatorWindow->setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(simulatorWindow.get(), &SimulatorWindow::devicesChanged, &window,
                         &MainWindow::deviceChanged);
        // A save that fails is shown once; the next failure only after a save worked again.
        window.setAfterCommand([simulator, &window] {
            const std::string error = simulator->saveAfterCommand();
            if (error.empty()) {
                return;
            }
            const QString text = window.session().texts().text(TextId::SimulatorNotSaved);
            QMessageBox::warning(&window, QStringLiteral("TK570 Konfigurator"),
                                 text.arg(QString::fromStdString(error)));
        });
        // Beside the main window, never over it: both are placed before either is shown.
        placeSideBySide(window, *simulatorWindow);
    }
    window.show();
    if (simulatorWindow) {
        simulatorWindow->show();
    }
    const int status = QApplication::exec();
    if (simulator) {
        // The last changes are lost if this fails: say so, and let the exit status say so too.
        if (const std::string error = simulator->save(); !error.empty()) {
            std::fprintf(stderr, "tk570-konfigurator: %s\n", error.c_str());
            // A failure status from the event loop is kept; a 0 is turned into 1.
            return status != 0 ? status : 1;
        }
    }
    return status;
}
