/*
 * Carries out one command on a connected session and turns its outcome into an exit status. run
 * chooses the method; the words it passes on were counted when the arguments were parsed, so
 * positional is indexed without further checks. What show prints goes to standard output, while
 * messages go to the user port's error stream. restore and a functions import first compare, then
 * ask, and only then change the session's model or the gateway. Some flows give no result of their
 * own, so the user port's errorShown() decides the status after them.
 */
#include "cli/GatewayCommands.h"

#include <vector>

#include "cli/CommandLineTool.h"
#include "cli/TerminalUserPort.h"
#include "config/ConfigurationDifferences.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "dali/FunctionFile.h"
#include "dali/FunctionsCommand.h"
#include "dali/FunctionsWindowModel.h"
#include "gateway/GatewaySession.h"
#include "model/ConfigurationFile.h"
#include "report/HandoverSheet.h"
#include "texts/Texts.h"

namespace {

constexpr int Success = CommandLineTool::Success;
constexpr int Failure = CommandLineTool::Failure;

// Both bytes in hexadecimal, two digits each with a leading zero: value 10 and address 255 give
// "0A/FF".
QString codesText(const DaliFunction& function) {
    return QStringLiteral("%1/%2")
        .arg(function.valueByte, 2, 16, QChar(u'0'))
        .arg(function.addressByte, 2, 16, QChar(u'0'))
        .toUpper();
}

// Messages the window shows in a box, on a line of standard error.
QString configurationProblem(const Texts& texts, const ConfigurationFileProblem& problem,
                             const QString& path) {
    return problem.describe(texts.text(problem.text), path);
}

}  // namespace

int GatewayCommands::run() {
    const QStringList& positional = options_.positional;
    switch (options_.command) {
        case CommandLineOptions::Show:
            return show();
        case CommandLineOptions::Backup:
            return backup(positional[1]);
        case CommandLineOptions::Restore:
            return restore(positional[1]);
        case CommandLineOptions::Functions:
            return functions();
        case CommandLineOptions::FactoryReset:
            return factoryReset();
        case CommandLineOptions::Report:
            return report(positional[1]);
        // list is answered before a session exists, so it has no work here; reaching this point
        // ends in Failure.
        case CommandLineOptions::List:
        case CommandLineOptions::CommandCount:
            break;
    }
    return Failure;
}

// For use after a question was not confirmed. With --yes already given the hint would be of no
// help, so nothing is told.
void GatewayCommands::tellNeedsYes() {
    if (!options_.assumeYes) {
        user_.err() << session_.texts().text(TextId::RestoreNeedsYes) << Qt::endl;
    }
}

int GatewayCommands::show() {
    const GatewayConfiguration configuration = session_.configuration(true);
    // Returns before any heading is written, so that standard output holds the JSON alone and a
    // script can parse it whole.
    if (options_.json) {
        out_ << QString::fromUtf8(ConfigurationFile::toJson(configuration)) << Qt::flush;
        return Success;
    }
    const Texts& texts = session_.texts();
    out_ << texts.text(TextId::Channel) << "\t" << texts.text(TextId::Name) << "\t"
         << texts.text(TextId::KeyA) << "\t" << texts.text(TextId::KeyB) << "\t" << texts.text(TextId::KeyC)
         << "\t" << texts.text(TextId::KeyD) << "\n";
    for (const ConfiguredChannel& channel : configuration.channels) {
        out_ << QStringLiteral("%1").arg(channel.channelNumber, 2, 10, QChar(u'0')) << "\t"
             << channel.transmitterName;
        // The lowest bit of a key code is dropped and the rest counted from 1: codes 6 and 7 both
        // show as 4, codes 0 and 1 as 1.
        for (std::size_t k = 0; k < 4; ++k) {
            out_ << "\t" << channel.keyNames[k] << " (" << (channel.keyCodes[k] >> 1) + 1 << ")";
        }
        out_ << "\n";
    }
    out_ << "\n" << texts.text(TextId::DaliFunctions) << "\n";
    // Rows are numbered from 1 for the reader, as in the import's list of changes. An unassigned
    // name is shown in the language of the texts, not as it is stored.
    for (std::size_t i = 0; i < configuration.functions.size(); ++i) {
        const DaliFunction& function = configuration.functions[i];
        out_ << i + 1 << "\t" << codesText(function) << "\t"
             << (isUnassignedName(function.name) ? texts.text(TextId::FunctionNotAssigned) : function.name)
             << "\n";
    }
    out_.flush();
    return Success;
}

int GatewayCommands::backup(const QString& path) {
    ConfigurationFileProblem problem;
    if (!ConfigurationFile::save(path, session_.configuration(true), problem)) {
        user_.err() << configurationProblem(session_.texts(), problem, path) << Qt::endl;
        return Failure;
    }
    user_.err() << session_.texts().text(TextId::ConfigurationSaved).arg(path) << Qt::endl;
    return Success;
}

int GatewayCommands::restore(const QString& path) {
    ConfigurationFileProblem problem;
    // Loaded before the model is touched: a file that cannot be used ends the command with nothing
    // changed.
    const std::optional<GatewayConfiguration> file = ConfigurationFile::load(path, problem);
    if (!file) {
        user_.err() << configurationProblem(session_.texts(), problem, path) << Qt::endl;
        return Failure;
    }
    const GatewayConfiguration shown = session_.configuration(false);
    const ConfigurationDifferences differences = compareConfigurations(shown, *file);
    const QStringList lines = differences.describe(shown, *file, session_.texts());
    // Nothing to take is a success and asks no question. The lines are still told, since the
    // comparison can have something to say even then.
    if (differences.nothingToTake()) {
        for (const QString& line : lines) {
            user_.err() << line << Qt::endl;
        }
        user_.err() << session_.texts().text(TextId::NothingToTake) << Qt::endl;
        return Success;
    }
    // The differences are part of the question, so the answer covers exactly what would be taken.
    // Until it is yes the model is untouched, and a refusal needs no undoing.
    if (!user_.confirm(
            session_.texts().text(TextId::TakeConfigurationQuestion).arg(lines.join(QStringLiteral("\n"))))) {
        tellNeedsYes();
        return Failure;
    }
    // The file goes into the session's model first; the writer is given only the session and works
    // from there. Swapping the two calls would transfer the old state.
    takeConfiguration(session_.model(), *file, session_.texts().text(TextId::FunctionNotAssigned));
    ConfigurationWriter(session_).transferConfigurationCommand();
    // The transfer's outcome is read from its traces: changes still unsaved mean that it did not
    // finish, and an error shown counts as a failure even when none are left.
    return session_.model().unsavedChanges() == 0 && !user_.errorShown() ? Success : Failure;
}

int GatewayCommands::functions() {
    const QStringList& positional = options_.positional;
    const bool exporting = positional[1] == QStringLiteral("export");
    // The import takes the file checked before the connect, not what a file dialog would give.
    user_.functionFile = exporting ? positional[2] : QString();
    // Set only inside the callback below. If that never runs, or finds no table, the command ends
    // in Failure.
    bool done = false;
    // Takes the place of the window's dialog while FunctionsCommand runs. It returns true only
    // after the table was written; the command's own outcome travels through `done`, because an
    // export and an import without changes succeed but write nothing to the gateway.
    user_.functionsWindow = [&](FunctionsWindowModel& window) {
        window.open();
        if (!window.hasTable()) {
            return false;
        }
        if (exporting) {
            window.exportFunctionFile();
            // The export gives no result here, so an error shown is the sign that it failed.
            done = !user_.errorShown();
            return false;
        }
        const Texts& texts = session_.texts();
        const DaliFunctionTable before = window.table();
        const FunctionFileImport imported =
            parseFunctionFile(functionFileBytes_, before, texts.text(TextId::FunctionNotAssigned));
        QStringList changes;
        std::vector<int> changed;
        // Collects the rows that differ in name or in either byte. The row numbers serve the edits
        // later, the texts serve the question; unchanged rows are left out of both.
        for (std::size_t i = 0; i < before.size(); ++i) {
            const DaliFunction& was = before[i];
            const DaliFunction& becomes = imported.table[i];
            if (was.name != becomes.name || was.valueByte != becomes.valueByte ||
                was.addressByte != becomes.addressByte) {
                changed.push_back(static_cast<int>(i));
                // The row number is filled in first (index 4 shows as 5), then the four strings in
                // a single call. Chained calls would replace a "%" and digit inside a function's
                // name as if it were a placeholder.
                changes << texts.text(TextId::FunctionChange)
                               .arg(i + 1)
                               .arg(was.name, codesText(was), becomes.name, codesText(becomes));
            }
        }
        if (changed.empty()) {
            user_.err() << texts.text(TextId::NothingToTransfer) << Qt::endl;
            done = true;
            return false;
        }
        if (!user_.confirm(texts.text(TextId::FunctionsImportQuestion)
                               .arg(positional[2], changes.join(QStringLiteral("\n"))))) {
            tellNeedsYes();
            return false;
        }
        // All edits are made before the one write, and only after the yes, so a refused import
        // leaves the window's table as it was read.
        for (int row : changed) {
            window.applyEdit(row, imported.table[static_cast<std::size_t>(row)]);
        }
        done = window.writeFunctionTable().ok();
        if (!done) {
            session_.messages().show({TextId::WriteError}, TextId::ErrorCaption, UserMessage::Icon::Error);
        }
        return done;
    };
    FunctionsCommand(session_, QString()).showFunctionsWindow();
    // Runs after the callback has ended, and only when the import succeeded. An error shown during
    // this second transfer still turns the status below into Failure.
    if (!exporting && done && session_.model().unsavedChanges() != 0) {
        ConfigurationWriter(session_).transferConfigurationCommand();  // keys moved by changed kinds
    }
    return done && !user_.errorShown() ? Success : Failure;
}

// Asks nothing here, as parsing already refuses this command without --yes. The flow's result is
// read from whether it showed an error.
int GatewayCommands::factoryReset() {
    FactoryResetFlow(session_).factoryReset();
    return user_.errorShown() ? Failure : Success;
}

int GatewayCommands::report(const QString& path) {
    QString cause;
    // `cause` is needed only for the message of a failed write. Path and cause are filled in by
    // one call, so a percent sign in the path is not taken for a placeholder.
    if (!HandoverSheet::write(path, session_.configuration(true), session_.texts(), &cause)) {
        user_.err() << session_.texts().text(TextId::HandoverNotSaved).arg(path, cause) << Qt::endl;
        return Failure;
    }
    user_.err() << session_.texts().text(TextId::HandoverSaved).arg(path) << Qt::endl;
    return Success;
}
