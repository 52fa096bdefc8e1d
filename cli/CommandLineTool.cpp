#include "cli/CommandLineTool.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <algorithm>
#include <climits>
#include <vector>

#include "cli/CommandLineFiles.h"
#include "cli/GatewayCommands.h"
#include "cli/SleepingClock.h"
#include "cli/TerminalUserPort.h"
#include "connection/ConnectionFlow.h"
#include "device/GatewayLink.h"
#include "device/SystemClock.h"
#include "device/VirtualClock.h"
#include "gateway/FailureDetails.h"
#include "gateway/GatewaySession.h"
#include "gateway/SettingsFolder.h"
#include "gateway/WriteJournal.h"
#include "hardware/IowKitFactory.h"
#include "hardware/StopSignals.h"
#include "sim/SimulatorSession.h"
#include "texts/Language.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"

namespace {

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

int CommandLineTool::run(const QStringList& arguments) {
    // The texts follow --language from the start, so that the help and a usage error speak it.
    languageId_ = CommandLineOptions::languageOf(arguments);
    const Texts texts(catalog_, languageId_);
    // A language file refused (a FIFO, a device) leaves the program's own texts: said, not fatal.
    if (const QString problem = catalog_.problemWith(Language::forId(languageId_).fileName);
        !problem.isEmpty()) {
        err_ << "tk570: " << problem << Qt::endl;
    }
    switch (options_.parse(arguments, texts)) {
        case CommandLineOptions::Parsed::UsageError:
            return usage(options_.problem);
        case CommandLineOptions::Parsed::Help:
            out_ << CommandLineOptions::helpText(texts) << Qt::flush;
            return Success;
        case CommandLineOptions::Parsed::Version:
            out_ << QCoreApplication::applicationName() << " " << QCoreApplication::applicationVersion()
                 << "\n"
                 << Qt::flush;
            return Success;
        case CommandLineOptions::Parsed::Run:
            break;
    }
    CommandLineFiles files(texts, err_);
    if (!files.check(options_)) {
        return Failure;  // told; nothing was opened or connected
    }
    functionFileBytes_ = files.functionFileBytes();
    return runOnBackend(texts);
}

int CommandLineTool::runOnBackend(const Texts& texts) {
    // The simulated gateway runs on a virtual clock: it answers at once and every wait of the
    // program passes without time going by, so scripts and tests on it take no time. With
    // --simulate-latency its transfers and the program's waits take their time, as on hardware.
    SystemClock systemClock;
    VirtualClock virtualClock;
    SleepingClock sleepingClock;
    Clock& clock = !options_.simulated        ? static_cast<Clock&>(systemClock)
                   : options_.simulateLatency ? static_cast<Clock&>(sleepingClock)
                                              : virtualClock;
    IowKitFactory backends;
    SimulatorSession* simulator = nullptr;
    IowKit* kit = nullptr;
    if (options_.simulated) {
        std::string error;
        simulator = backends.simulatedGateway(options_.simulationFile.toStdString(), clock, error);
        if (!simulator) {
            err_ << "tk570: " << QString::fromStdString(error) << ": "
                 << QString::fromStdString(backends.statePath()) << Qt::endl;
            return Failure;
        }
        kit = &simulator->kit();
        for (const SimFaultOption& fault : options_.faults) {
            fault.arm(simulator->kit().simInterface(0).faults());
        }
    } else {
        kit = &backends.realInterfaces(options_.hid);
    }
    const int status = runCommand(*kit, clock);
    if (simulator) {
        if (const std::string error = simulator->save(); !error.empty()) {
            err_ << "tk570: " << QString::fromStdString(error) << Qt::endl;
            return Failure;
        }
    }
    if (stop_ && stop_->requested()) {
        return interrupted(texts);
    }
    return status;
}

int CommandLineTool::interrupted(const Texts& texts) {
    err_ << texts.text(TextId::CliInterrupted)
                .arg(QString::fromStdString(StopSignals::nameOf(stop_->signalNumber())))
         << "\n"
         << texts.text(transferLeftOpen_ ? TextId::CliInterruptedTransferKept
                                         : TextId::CliInterruptedNothingOpen)
         << Qt::endl;
    return StopSignals::exitStatusOf(stop_->signalNumber());
}

int CommandLineTool::checkInterfaceSerial(IowKit& kit, Clock& clock) {
    const OpenedInterfaces found = attachedInterfaces(kit, clock);
    if (!found.opened) {
        return noInterface(found.failure, found.systemText);
    }
    const std::vector<AttachedInterface>& attached = found.attached;
    if (std::none_of(attached.begin(), attached.end(),
                     [&](const AttachedInterface& a) { return a.serial == options_.interfaceSerial; })) {
        err_ << Texts(catalog_, languageId_)
                    .text(TextId::CliNoInterfaceWithSerial)
                    .arg(options_.interfaceSerial)
             << Qt::endl;
        return Failure;
    }
    return Success;
}

int CommandLineTool::runCommand(IowKit& kit, Clock& clock) {
    if (options_.command == CommandLineOptions::List) {
        return list(kit, clock);
    }
    const QString& serial = options_.interfaceSerial;
    // The serial number chooses among several interfaces, and must name one also when there is
    // only one: a command meant for another gateway goes nowhere.
    if (!serial.isEmpty()) {
        if (const int status = checkInterfaceSerial(kit, clock); status != Success) {
            return status;
        }
    }
    const Texts texts(catalog_, languageId_);
    TerminalUserPort user;
    user.setAssumeYes(options_.assumeYes);
    user.setCompleteUnfinished(options_.completeUnfinished);
    user.setUnfinishedTransferNote(texts.text(TextId::UnfinishedTransferLeft));
    user.setUnfinishedResetNote(texts.text(TextId::UnfinishedResetLeft));
    user.setMismatchedFunctionsNote(texts.text(TextId::FunctionsDoNotMatchLeft));
    user.setInterfaceSerial(serial);
    user.setAnswerPrompt(texts.text(TextId::AnswerYesNo));
    LogFile log;
    GatewaySession session(kit, clock, user, log, catalog_, languageId_);
    session.link().i2c().setStopRequest(stop_);
    session.setFixedTimingForced(options_.fixedTiming);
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
    if (!serial.isEmpty() && session.interfaceSerial() != serial) {
        // It was replaced meanwhile.
        err_ << texts.text(TextId::CliNoInterfaceWithSerial).arg(serial) << Qt::endl;
        connection.leave();
        return Failure;
    }
    const int status = GatewayCommands(session, user, out_, options_, functionFileBytes_).run();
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
