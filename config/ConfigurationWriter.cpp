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
    const QString text = buildChannelNamesText(model_.channels);
    std::vector<WriteStep> steps = VerifiedWrite::eepromSteps(EepromMap::ChannelNames.start, text);
    for (const ChannelRow& row : model_.listRows) {
        ChannelRecord& record = model_.channels.at(static_cast<std::size_t>(row.index));
        record.packed = packKeyCodes(record.keyCodes);
        steps.push_back(VerifiedWrite::keyBytesStep(row.index, record.packed));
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
    GuardedTransfer guard(s_);
    if (!guard.fits(steps)) {
        return I2cResult::NotStarted;
    }
    steps = s_.image().changedSteps(steps);
    stepsWritten_ = steps.size();
    if (steps.empty()) {
        return I2cResult::Success;  // the gateway holds all of it already
    }
    if (!guard.begin(steps)) {
        return I2cResult::NotStarted;
    }
    Progress& progress = s_.progressWindow(TextId::Writing);
    progress.begin(static_cast<int>(steps.size()));  // one step a piece, key bytes or block
    DeviceResult result = I2cResult::Success;
    for (std::size_t i = 0; i < steps.size() && result.ok(); ++i) {
        const bool names = steps[i].kind == WriteStep::Kind::EepromPiece &&
                           EepromMap::blockFor(steps[i].target).start == EepromMap::ChannelNames.start;
        const bool keys = steps[i].kind == WriteStep::Kind::KeyBytes;
        if (names && !s_.usesFastTiming()) {
            link_.clock().sleepMs(Waits::BeforeNamesPieceMs);
        }
        result = VerifiedWrite(s_).step(steps[i]);
        if (!result.ok()) {
            messages_.logFailure(QStringLiteral("Fehler"),
                                 keys ? QStringLiteral("PXM31 Custom Bytes nicht geschrieben")
                                      : QStringLiteral("Fehler beim Schreiben des EEPROMs"),
                                 result);
        } else if (keys && !s_.usesFastTiming()) {
            link_.clock().sleepMs(Waits::AfterKeyBytesMs);  // the fast timing trusts the read-back instead
        }
        if (result.ok()) {
            progress.set(static_cast<int>(i) + 1);
        }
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
    s_.setTransceiverMode(Transceiver::Receive);
    const DeviceResult result = writeConfiguration();
    if (result.ok()) {
        messages_.show({stepsWritten_ == 0 ? TextId::NothingToTransfer : TextId::DataSaved},
                       TextId::NoteCaption, Icon::Information);
        link_.clock().sleepMs(Waits::AfterTransferMs);
        user_.hideKeyMarks();
        clearAllMarks(model_.channels);
        s_.refreshChannelList(false);
        saveSnapshot(model_.channels, model_.savedChannels);
        model_.savedFunctionTable = model_.functionTable;
        model_.savedFunctions = model_.functions;
    } else if (result != I2cResult::NotStarted) {
        // The changes stay unsaved, so that the same command, run again, completes the write.
        messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, Icon::Information, result);
    }
    s_.setTransceiverMode(Transceiver::Resting);
}
