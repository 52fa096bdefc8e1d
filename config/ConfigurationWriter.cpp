#include "config/ConfigurationWriter.h"

#include "device/EepromMap.h"
#include "gateway/GuardedTransfer.h"
#include "gateway/VerifiedWrite.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

// Only the steps whose bytes the gateway does not hold already are written. They are kept in the
// journal until all of them were written and read back, so that a transfer cut short can be
// completed at the next connect.
DeviceResult ConfigurationWriter::writeConfiguration() {
    std::vector<WriteStep> steps;
    const DeviceResult planned = plannedSteps(steps);
    return planned.ok() ? writeSteps(steps) : planned;
}

DeviceResult ConfigurationWriter::plannedSteps(std::vector<WriteStep>& steps) {
    const QString text = buildChannelNamesText(model_.channels);
    steps = VerifiedWrite::eepromSteps(EepromMap::ChannelNames.start, text);
    // Planning changes nothing: the records learn their key bytes once they were written.
    for (const ChannelRow& row : model_.rows()) {
        const ChannelRecord& record = model_.channels.at(static_cast<std::size_t>(row.index));
        steps.push_back(VerifiedWrite::keyBytesStep(row.index, packKeyCodes(record.keyCodes)));
    }
    // A function table taken from a configuration file goes with the same transfer.
    if (model_.functionTable != model_.savedFunctionTable) {
        for (const WriteStep& step : VerifiedWrite::eepromSteps(
                 EepromMap::FunctionNames.start, buildFunctionNamesText(model_.functionTable))) {
            steps.push_back(step);
        }
        steps.push_back(VerifiedWrite::bridgeStep(buildBridgeBlock(model_.functionTable)));
    }
    if (link_.i2c().transferClassOf() == TransferClass::None) {
        const DeviceResult none = link_.i2c().notTransferred(Eeprom::Address, DeviceStep::WriteBytes,
                                                             EepromMap::ChannelNames.start);
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Fehler beim Schreiben des EEPROMs"),
                             none);
        return none;
    }
    if (!GuardedTransfer(s_).fits(steps)) {
        return I2cResult::NotStarted;
    }
    steps = s_.image().changedSteps(steps);
    return I2cResult::Success;
}

DeviceResult ConfigurationWriter::writeSteps(const std::vector<WriteStep>& steps) {
    stepsWritten_ = steps.size();
    if (steps.empty()) {
        return I2cResult::Success;  // the gateway holds all of it already
    }
    GuardedTransfer guard(s_);
    if (!guard.confirmsWhatWasRead(steps) || !guard.begin(steps)) {
        return I2cResult::NotStarted;
    }
    Progress& progress = s_.progressWindow(TextId::Writing);
    progress.begin(static_cast<int>(steps.size()));  // one step a piece, key bytes or block
    DeviceResult result = I2cResult::Success;
    for (std::size_t i = 0; i < steps.size() && result.ok();) {
        const bool keys = steps[i].kind == WriteStep::Kind::KeyBytes;
        std::size_t next = i + 1;
        if (steps[i].kind == WriteStep::Kind::EepromPiece) {
            // A run of pieces goes together, so that it can be read back at once.
            next = VerifiedWrite::runEnd(steps, i);
            const bool names = EepromMap::blockFor(steps[i].target).start == EepromMap::ChannelNames.start;
            result = VerifiedWrite(s_).eepromRun(
                std::span(steps).subspan(i, next - i), names ? Waits::BeforeNamesPieceMs : 0,
                [&progress, i](std::size_t written) { progress.set(static_cast<int>(i + written)); });
        } else {
            result = VerifiedWrite(s_).step(steps[i]);
            if (result.ok()) {
                progress.set(static_cast<int>(next));
            }
        }
        if (!result.ok()) {
            messages_.logFailure(QStringLiteral("Fehler"),
                                 keys ? QStringLiteral("PXM31 Custom Bytes nicht geschrieben")
                                      : QStringLiteral("Fehler beim Schreiben des EEPROMs"),
                                 result);
        } else if (keys && !s_.usesFastTiming()) {
            link_.clock().sleepMs(Waits::AfterKeyBytesMs);  // the fast timing trusts the read-back instead
        }
        i = next;
    }
    progress.end();
    if (result.ok()) {
        guard.finish();
    }
    return result;
}

void ConfigurationWriter::transferConfigurationCommand() {
    if (messages_.show({TextId::TransferQuestion}, TextId::ContinueCaption, Icon::Question,
                       Buttons::OkCancel) != UserAnswer::Ok) {
        return;
    }
    WaitCursor waitCursor(user_);
    s_.keepSnapshot();
    std::vector<WriteStep> steps;
    DeviceResult result = plannedSteps(steps);
    if (result.ok() && steps.empty()) {
        // The gateway holds all of it already (known from what was read and written on this
        // connection): the module's mode, the waits and the list's new reading would serve nothing.
        stepsWritten_ = 0;
        messages_.show({TextId::NothingToTransfer}, TextId::NoteCaption, Icon::Information);
        markSaved();  // the marks go with it
        user_.showChannelRows(model_.rows());
        return;
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    if (result.ok()) {
        result = writeSteps(steps);
    }
    if (result.ok()) {
        messages_.show({TextId::DataSaved}, TextId::NoteCaption, Icon::Information);
        link_.clock().sleepMs(Waits::AfterTransferMs);
        markSaved();
        ignoreResult(s_.refreshChannelList(false), "the list read shows its failure");
    } else if (result != I2cResult::NotStarted) {
        // The changes stay unsaved, so that the same command, run again, completes the write.
        messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, Icon::Information, result);
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
}

void ConfigurationWriter::markSaved() {
    user_.hideKeyMarks();
    for (const ChannelRow& row : model_.rows()) {
        ChannelRecord& record = model_.channels.at(static_cast<std::size_t>(row.index));
        record.packed = packKeyCodes(record.keyCodes);  // as the transceiver holds them now
    }
    clearAllMarks(model_.channels);
    saveSnapshot(model_.channels, model_.savedChannels);
    model_.savedFunctionTable = model_.functionTable;
    model_.savedFunctions = model_.functions;
}
