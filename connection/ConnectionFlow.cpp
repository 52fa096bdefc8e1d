#include "connection/ConnectionFlow.h"

#include <QDir>

#include "config/ConfigurationDifferences.h"
#include "config/ConfigurationFileCommands.h"
#include "config/ConfigurationReader.h"
#include "config/FactoryResetFlow.h"
#include "gateway/GuardedTransfer.h"
#include "gateway/UnsavedWorkFile.h"
#include "gateway/VerifiedWrite.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

namespace {

// A kept file that cannot be used is told, with its name and why, and left as it stands.
void tellUnusableFile(Messages& messages, const QString& text) {
    messages.log(QStringLiteral("Fehler"), QStringLiteral("Datei nicht gelesen: ") + text);
    messages.showFixed(text, messages.text(TextId::ErrorCaption), Icon::Warning);
}

}  // namespace

ConnectionFlow::Connect ConnectionFlow::connectGateway() {
    s_.forgetSelectedRow();
    link_.forget();
    s_.image().clear();  // another gateway, perhaps: nothing of it is known before it is read
    s_.setUnfinishedFunctionTable(std::nullopt);
    if (!openGatewayInterface()) {
        const Connect outcome = link_.isOpen() ? Connect::NoChoice : Connect::NoInterface;
        closeAfterFailedConnect();
        return outcome;
    }
    link_.i2c().setI2cMode(0);
    const DeviceResult initialised = probeAndInitialise();
    if (initialised.ok()) {
        offerUnsavedWork();
        offerRepairOfMismatchedFunctions();
        ignoreResult(s_.writeTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
        return Connect::Online;
    }
    messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Fehler bei Initialisierung"), initialised);
    // The module may have been left in mode 3, where it does not act on the hand transmitters.
    ignoreResult(
        link_.transceiver().writeTransceiverRegister(Transceiver::ModeRegister, Transceiver::Resting),
        "the failed initialisation and its cause are logged already");
    link_.i2c().setI2cMode(0);
    closeAfterFailedConnect();
    // Nothing of a half-read gateway stays in the window or the model.
    resetToOffline();
    user_.enableTransmitterButtons(false);
    return Connect::Failed;
}

// A failed connect does not keep the interface open until the next attempt.
void ConnectionFlow::closeAfterFailedConnect() {
    link_.close();
}

bool ConnectionFlow::openGatewayInterface() {
    if (!link_.openAll()) {
        const DeviceResult failure = link_.openFailure();
        const QString system = QString::fromStdString(link_.openProblemText());
        messages_.showFailure({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error, failure, system);
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Kein USB-Interface gefunden"), failure,
                             system);
        return false;
    }
    if (link_.interfaceCount() > 1) {
        QStringList texts;
        for (const std::string& text : link_.listInterfaces(16)) {
            texts << QString::fromStdString(text);
        }
        // No entry chosen is a cancelled choice: no transaction may start without an interface.
        const std::optional<int> chosen = user_.chooseInterface(texts);
        return chosen && link_.useListedInterface(*chosen);
    }
    if (link_.interfaceCount() != 1) {
        return false;
    }
    link_.useFirstInterface();
    return true;
}

// A device counts as missing also when one probed before it did not answer; its entry then
// gives that one's cause.
DeviceResult ConnectionFlow::probeGatewayBus() {
    const BusProbe probe = link_.probeBus();
    auto cause = [&probe](const DeviceResult& own) { return own.ok() ? probe.firstFailure() : own; };
    if (!(probe.presence & GatewayLink::BridgePresent)) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("DALI-Bridge nicht gefunden"),
                             cause(probe.bridge));
    }
    if (!(probe.presence & GatewayLink::EepromPresent)) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Speicher nicht gefunden"),
                             cause(probe.eeprom));
    }
    if (!(probe.presence & GatewayLink::TransceiverPresent)) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("PXM31 Transiver nicht gefunden"),
                             cause(probe.transceiver));
    }
    if (probe.complete()) {
        return I2cResult::Success;
    }
    messages_.showFailure({TextId::NoConnection, TextId::CheckDeviceAndRetry}, TextId::ErrorCaption,
                          Icon::Error, probe.firstFailure());
    return probe.firstFailure();
}

DeviceResult ConnectionFlow::probeAndInitialise() {
    WaitCursor waitCursor(user_);
    if (const DeviceResult probed = probeGatewayBus(); !probed.ok()) {
        return probed;
    }
    resetChannelTable(model_.channels);
    resetChannelTable(model_.savedChannels);
    clearFunctionList(model_.functions);
    if (const DeviceResult mode = s_.setTransceiverMode(Transceiver::Receive); !mode.ok()) {
        messages_.showFailure({TextId::NoConnection, TextId::CheckDeviceAndRetry}, TextId::ErrorCaption,
                              Icon::Error,
                              mode);  // the module did not answer: say so
        return mode;
    }
    const bool unfinishedLeft = offerToCompleteUnfinishedTransfer();
    if (const DeviceResult initialised = initialiseFunctions(unfinishedLeft); !initialised.ok()) {
        return initialised;
    }
    // Going online with a part of the gateway's configuration would let a transfer write the
    // missing rest as empty: every read must succeed.
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    DeviceResult read = link_.transceiver().readChannelBitmap(occupied, count);
    if (read.ok() && count == 0) {
        // "No transmitters" leaves the list empty, and a transfer would write it so: one misread
        // byte must not say it.
        read = link_.transceiver().readConfirmedChannelBitmap(occupied, count);
    }
    if (!read.ok()) {
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        return read;
    }
    if (count >= 1) {
        ConfigurationReader reader(s_);
        const DeviceResult read = reader.readConfiguration();
        if (reader.failed()) {
            return read;
        }
    } else {
        messages_.show({TextId::NoTransmittersFound}, TextId::NoteCaption, Icon::Information);
    }
    if (const DeviceResult read = ConfigurationReader(s_).readFunctionList(); !read.ok()) {
        return read;
    }
    setOnlineState();
    user_.enableKeyPanel(false);
    return I2cResult::Success;
}

// Runs before the first reading, so that the window shows the gateway as the completed
// transfer or factory reset left it. True when an unfinished one of this gateway is left.
bool ConnectionFlow::offerToCompleteUnfinishedTransfer() {
    const WriteJournal journal(s_.settingsFolder());
    const QString serial = s_.interfaceSerial();
    QString refused;
    const std::optional<JournaledTransfer> transfer = journal.unfinished(serial, &refused);
    if (!transfer) {
        if (!refused.isEmpty()) {
            tellUnusableFile(messages_, messages_.text(TextId::ConfigurationFileCannotRead)
                                            .arg(QDir::toNativeSeparators(journal.pathFor(serial)), refused));
        }
        return false;
    }
    const bool reset = transfer->resets();
    GuardedTransfer guard(s_);
    switch (guard.match(*transfer)) {
        case GuardedTransfer::Match::Unfinished:
            break;
        case GuardedTransfer::Match::Done:
            journal.finish(serial);  // every write had reached the gateway: nothing to complete
            return false;
        case GuardedTransfer::Match::Other:
            // Written into this gateway, another one's names and key bytes would replace its own.
            messages_.log(QStringLiteral("Info"),
                          reset
                              ? QStringLiteral("Unterbrochene Werkseinstellung gehört zu einem anderen TK570")
                              : QStringLiteral("Unterbrochene Übertragung gehört zu einem anderen TK570"));
            messages_.show(
                {reset ? TextId::UnfinishedResetOtherGateway : TextId::UnfinishedTransferOtherGateway},
                TextId::NoteCaption, Icon::Information);
            return false;
        case GuardedTransfer::Match::Unreadable:
            return true;  // the reading that follows reports what fails
    }
    switch (messages_.show({reset ? TextId::UnfinishedReset : TextId::UnfinishedTransfer},
                           TextId::NoteCaption, Icon::Question, Buttons::YesNoCancel)) {
        case UserAnswer::Yes:
            break;
        case UserAnswer::No:
            journal.finish(serial);
            return false;
        default:
            return true;
    }
    messages_.log(QStringLiteral("Aufruf"), reset
                                                ? QStringLiteral("Unterbrochene Werkseinstellung abschließen")
                                                : QStringLiteral("Unterbrochene Übertragung abschließen"));
    const DeviceResult result = guard.complete(*transfer, s_.progressWindow(TextId::Writing));
    if (result.ok()) {
        journal.finish(serial);
        messages_.show({reset ? TextId::FactorySettingsRestored : TextId::DataSaved}, TextId::NoteCaption,
                       Icon::Information);
        return false;
    }
    messages_.logFailure(QStringLiteral("Fehler"),
                         reset ? QStringLiteral("Unterbrochene Werkseinstellung nicht abgeschlossen")
                               : QStringLiteral("Unterbrochene Übertragung nicht abgeschlossen"),
                         result);
    messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, Icon::Error, result);
    return true;
}

// Only a names block that was read whole and holds no table is a new gateway's, and only with
// codes a gateway without a table holds: the default table is written then. Names that do not
// match the codes (a cut reset or write) are left as they are and told once online.
DeviceResult ConnectionFlow::initialiseFunctions(bool unfinishedLeft) {
    QString block;
    if (!s_.readNamesBlock(EepromMap::FunctionNames, nullptr, block).ok()) {
        return I2cResult::Success;  // the following reads report their own failures
    }
    if (!functionNamesBeforeEnd(block).isEmpty()) {
        functionsMismatch_ = !unfinishedLeft && isPartlyCleared(block);
        return I2cResult::Success;
    }
    BridgeBlock codes{};
    if (const DeviceResult read = link_.bridge().readBridgeBlock(codes); !read.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("EEPROM DALI Funktionen ermitteln"),
                             read);
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        return read;
    }
    s_.image().take(VerifiedWrite::bridgeStep(codes));
    if (!codesOfAGatewayWithoutTable(codes)) {
        functionsMismatch_ = !unfinishedLeft;  // the bridge's own codes stay
        return I2cResult::Success;
    }
    user_.debugTrace(QStringLiteral("Leere Funktionen !"));
    if (const DeviceResult written = FactoryResetFlow(s_).writeDefaultFunctions(nullptr); !written.ok()) {
        messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, Icon::Error, written);
        return written;
    }
    return I2cResult::Success;
}

// Nothing is written on its own: the user chooses the factory reset or a snapshot to restore.
void ConnectionFlow::offerRepairOfMismatchedFunctions() {
    if (!functionsMismatch_) {
        return;
    }
    functionsMismatch_ = false;
    messages_.log(QStringLiteral("Info"),
                  QStringLiteral("Funktionsnamen passen nicht zu den Funktionscodes"));
    switch (messages_.show({TextId::FunctionsDoNotMatchCodes, TextId::FunctionsDoNotMatchChoices},
                           TextId::NoteCaption, Icon::Warning, Buttons::YesNoCancel)) {
        case UserAnswer::Yes:
            FactoryResetFlow(s_).factoryReset();  // asks once more, naming what is lost
            break;
        case UserAnswer::No:
            ConfigurationFileCommands(s_).restoreSnapshotCommand();
            break;
        default:
            break;
    }
}

DeviceResult ConnectionFlow::readNamesText(QString& names) {
    QString block;
    const DeviceResult result = s_.readNamesBlock(EepromMap::FunctionNames, nullptr, block);
    names = functionNamesBeforeEnd(block);
    return result;
}

void ConnectionFlow::disconnectGateway() {
    if (model_.unsavedChanges() != 0 && messages_.show({TextId::UnsavedChangesLost}, TextId::Disconnect,
                                                       Icon::Question, Buttons::OkCancel) != UserAnswer::Ok) {
        user_.enableTransmitterButtons(false);
        return;
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
    link_.i2c().setI2cMode(0);
    link_.close();
    resetToOffline();
    user_.enableTransmitterButtons(false);
}

void ConnectionFlow::resetToOffline() {
    user_.setOnline(false);
    user_.emptyKeyPanel();
    link_.forget();
    s_.image().clear();
    s_.setUnfinishedFunctionTable(std::nullopt);
    resetChannelTable(model_.channels);
    resetChannelTable(model_.savedChannels);
    clearFunctionList(model_.functions);
    model_.listed = {};
    user_.showChannelRows({});
}

void ConnectionFlow::setOnlineState() {
    user_.setOnline(true);
    user_.setKeyFieldsEnabled(true);
}

bool ConnectionFlow::confirmLeave() {
    if (model_.unsavedChanges() != 0 && messages_.show({TextId::UnsavedChangesLost}, TextId::Exit,
                                                       Icon::Question, Buttons::OkCancel) != UserAnswer::Ok) {
        return false;
    }
    leave();
    return true;
}

void ConnectionFlow::leave() {
    if (link_.isOpen()) {
        if (link_.hasInterface()) {
            ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
            link_.i2c().setI2cMode(0);
        }
        link_.close();
    }
}

void ConnectionFlow::onDeviceChange() {
    if (!link_.hasInterface()) {
        return;
    }
    if (link_.reopenAndFindInterfaceInUse()) {
        return;
    }
    messages_.log(QStringLiteral("Info"), QStringLiteral("USB wurde getrennt"));
    const GatewayConfiguration unsaved = s_.configuration(false);  // named by the interface in use
    link_.close();
    user_.setOnline(false);  // the status line says so before the message
    // The program ends: what the user changed and did not transfer yet goes to a file first.
    if (model_.unsavedChanges() == 0) {
        messages_.show({TextId::ConnectionInterrupted}, TextId::ConnectionLost, Icon::Warning);
    } else if (const FileWriteResult kept = UnsavedWorkFile(s_.settingsFolder()).save(unsaved)) {
        messages_.log(QStringLiteral("Info"), QStringLiteral("Ungesicherte Änderungen aufbewahrt"));
        messages_.show({TextId::ConnectionInterruptedWorkKept, TextId::UnsavedWorkKept},
                       TextId::ConnectionLost, Icon::Warning);
    } else {
        messages_.log(QStringLiteral("Fehler"), QStringLiteral("Ungesicherte Änderungen nicht aufbewahrt"));
        messages_.showFixed(messages_.text(TextId::ConnectionInterrupted) + QStringLiteral("\n\n") +
                                messages_.text(TextId::UnsavedWorkNotKept).arg(kept.reason),
                            messages_.text(TextId::ConnectionLost), Icon::Warning);
    }
    user_.endProgram(1);
}

// Changes kept when the interface was pulled come back only on a gateway with the same
// transmitters, shown as a loaded file would be; taken or not, the file has done its work.
void ConnectionFlow::offerUnsavedWork() {
    if (!s_.offersUnsavedWork()) {
        return;
    }
    const UnsavedWorkFile file(s_.settingsFolder());
    const QString serial = s_.interfaceSerial();
    ConfigurationFileProblem problem;
    const std::optional<GatewayConfiguration> kept = file.load(serial, &problem);
    if (!kept && problem.text != TextId::None) {
        const QString path = QDir::toNativeSeparators(file.pathFor(serial));
        tellUnusableFile(messages_, problem.describe(messages_.text(problem.text), path));
    }
    if (!kept || !kept->sameTransmitters(s_.configuration(true))) {
        return;
    }
    if (!compareConfigurations(s_.configuration(false), *kept).nothingToTake()) {
        // Taken back, or deleted by an explicit "Verwerfen"; any other answer keeps them.
        const UserAnswer answer = ConfigurationFileCommands(s_).offerKeptWork(*kept);
        if (answer != UserAnswer::Yes && answer != UserAnswer::No) {
            return;
        }
    }
    file.remove(serial);
}
