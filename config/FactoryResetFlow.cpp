#include "config/FactoryResetFlow.h"

#include "config/ConfigurationReader.h"
#include "device/EepromMap.h"
#include "gateway/GuardedTransfer.h"
#include "gateway/VerifiedWrite.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

void FactoryResetFlow::factoryReset() {
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    if (messages_.show({TextId::FactoryResetQuestion}, TextId::NoteCaption, Icon::Question,
                       Buttons::OkCancel) == UserAnswer::Ok) {
        messages_.log(QStringLiteral("Aufruf"), QStringLiteral("Werkseinstellungen"));
        s_.keepSnapshot();
        user_.setWaitCursor(true);
        // Kept before the first byte goes out, so that a reset cut short is completed at the next
        // connect; nothing is erased when it cannot be kept.
        GuardedTransfer guard(s_);
        if (guard.begin(plannedSteps())) {
            resetKept(guard);
        }
        s_.clearKeyPanel();
        // What the reset wrote it read back already: the fast timing reads it no third time.
        ignoreResult(ConfigurationReader(s_).readFunctionList(ConfigurationReader::Source::ImageWhenKnown),
                     "the read shows its failure");
        user_.setWaitCursor(false);
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
}

std::vector<WriteStep> FactoryResetFlow::plannedSteps() const {
    std::vector<WriteStep> steps{VerifiedWrite::eraseStep()};
    const std::vector<WriteStep> cleared = clearedPieces();
    steps.insert(steps.end(), cleared.begin(), cleared.end());
    steps.push_back(VerifiedWrite::bridgeStep(buildBridgeBlock(defaultFunctions())));
    const std::vector<WriteStep> names =
        VerifiedWrite::eepromSteps(EepromMap::FunctionNames.start, defaultFunctionNames());
    steps.insert(steps.end(), names.begin(), names.end());
    return steps;
}

std::vector<WriteStep> FactoryResetFlow::clearedPieces() {
    return VerifiedWrite::eepromSteps(EepromMap::Whole.start, QString(EepromMap::Whole.size(), u'0'));
}

void FactoryResetFlow::resetKept(GuardedTransfer& guard) {
    Progress& progress = s_.progressWindow(TextId::Writing);
    // One bar: the erase, each 32-byte piece of the cleared EEPROM, the function codes, each
    // piece of the default function names, and the three pauses.
    constexpr int Piece = EepromMap::PieceSize;
    const int names = static_cast<int>(defaultFunctionNames().size() + Piece - 1) / Piece;
    progress.begin(1 + EepromMap::Size / Piece + 1 + names + 3);
    // The names are only cleared once no transmitter is left that they belong to.
    const DeviceResult erased = eraseAllChannels();
    progress.step();
    const DeviceResult cleared = erased.ok() ? clearEeprom(&progress) : erased;
    DeviceResult reset = cleared;
    if (cleared.ok()) {
        advanceProgressAndWait(progress);
        reset = writeDefaultFunctions(&progress);
        advanceProgressAndWait(progress);
        resetChannelTable(model_.channels);
        resetChannelTable(model_.savedChannels);
        clearFunctionList(model_.functions);
        ignoreResult(s_.refreshChannelList(true), "the list read shows its failure");
        advanceProgressAndWait(progress);
    } else if (!erased.ok()) {
        // The list shows what is still learned.
        ignoreResult(s_.refreshChannelList(true), "the list read shows its failure");
    }
    progress.end();
    if (reset.ok()) {
        guard.finish();  // the whole reset read back: nothing left to complete
        messages_.show({TextId::FactorySettingsRestored}, TextId::NoteCaption, Icon::Information);
    } else {
        // The journal stays: the next connect offers to complete the reset.
        messages_.showFailure({TextId::ErrorOccurred}, TextId::ErrorCaption, Icon::Error, reset);
    }
}

// Every erase command must be taken and the module must report no channel left.
DeviceResult FactoryResetFlow::eraseAllChannels() {
    const DeviceResult result = VerifiedWrite(s_).eraseChannels();
    if (!result.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Kanäle nicht gelöscht"), result);
    }
    return result;
}

// The pauses only let the bar be seen; the fast timing, which judges each stage by its
// read-back, goes on at once.
void FactoryResetFlow::advanceProgressAndWait(Progress& progress) {
    progress.step();
    if (!s_.usesFastTiming()) {
        link_.clock().sleepMs(Waits::FactoryResetStepMs);
    }
}

DeviceResult FactoryResetFlow::clearEeprom(Progress* progress) {
    std::vector<WriteStep> pieces = clearedPieces();
    if (s_.usesFastTiming()) {
        // Pieces the gateway is known to hold cleared already (read or written on this
        // connection) are not written again; the bar still counts them.
        const std::size_t all = pieces.size();
        pieces = s_.image().changedSteps(pieces);
        for (std::size_t i = pieces.size(); progress && i < all; ++i) {
            progress->step();
        }
    }
    const DeviceResult result = pieces.empty() ? DeviceResult(I2cResult::Success)
                                               : VerifiedWrite(s_).eepromRun(pieces, Waits::ClearPiecePauseMs,
                                                                             [progress](std::size_t) {
                                                                                 if (progress) {
                                                                                     progress->step();
                                                                                 }
                                                                             });
    if (!result.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Leerer Eeprom"), result);
    }
    return result;
}

DaliFunctionTable FactoryResetFlow::defaultFunctions() const {
    DaliFunctionTable defaults;
    loadDefaultFunctions(defaults, s_.texts().language().id);
    return defaults;
}

QString FactoryResetFlow::defaultFunctionNames() const {
    return buildFunctionNamesText(defaultFunctions());
}

DeviceResult FactoryResetFlow::writeDefaultFunctions(Progress* progress) {
    const DaliFunctionTable defaults = defaultFunctions();
    WaitCursor waitCursor(user_);
    const DeviceResult result = writeFunctionCodes(defaults);
    if (progress) {
        progress->step();
    }
    if (!result.ok()) {
        return result;
    }
    const QString names = buildFunctionNamesText(defaults);
    if (link_.i2c().transferClassOf() == TransferClass::None) {
        return result;  // pieces are skipped for such an interface, without a failure
    }
    return VerifiedWrite(s_).eepromText(EepromMap::FunctionNames.start, names, progress);
}

DeviceResult FactoryResetFlow::writeFunctionCodes(const DaliFunctionTable& table) {
    const DeviceResult result = VerifiedWrite(s_).bridgeBlock(buildBridgeBlock(table));
    if (result == I2cResult::AnswerShort) {
        messages_.logFailure(QStringLiteral("Lesefehler"), QStringLiteral("Leere DALI Funktionen"), result);
    } else if (!result.ok()) {
        messages_.logFailure(QStringLiteral("Schreibfehler"), QStringLiteral("Leere DALI Funktionen"),
                             result);
    }
    return result;
}

// "Fertig" whatever happened, as the service button always said; a failure is logged and given
// as the message's details.
void FactoryResetFlow::cleanFunctionNames() {
    const DeviceResult cleaned = VerifiedWrite(s_).eepromText(
        EepromMap::FunctionNames.start, QString(EepromMap::FunctionNames.size(), u'0'), nullptr);
    if (!cleaned.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Leerer Eeprom"), cleaned);
    }
    messages_.showFixed(QStringLiteral("Fertig"), QStringLiteral("Leere Dali"), Icon::Information,
                        messages_.details(cleaned));
}
