#include "config/ConfigurationWriter.h"

#include "device/I2cResult.h"
#include "gateway/VerifiedWrite.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

// The pieces and key bytes are kept in the journal until all of them were written and read
// back, so that a transfer cut short can be completed at the next connect.
int ConfigurationWriter::writeConfiguration() {
    const QString text = buildChannelNamesText(s_.channels);
    std::vector<WriteStep> steps = VerifiedWrite::eepromSteps(0x0000, text);
    const std::size_t pieces = steps.size();
    for (const ChannelRow& row : s_.listRows) {
        ChannelRecord& record = s_.channels.at(static_cast<std::size_t>(row.index));
        record.packed = packKeyCodes(record.keyCodes);
        steps.push_back(VerifiedWrite::keyBytesStep(row.index, record.packed));
    }
    if (s_.link.transferClassOf(s_.activeHandle) == TransferClass::None) {
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Fehler beim Schreiben des EEPROMs"));
        return I2cResult::NotTransferred;
    }
    const WriteJournal journal(s_.journalFolder);
    const QString serial = s_.interfaceSerial();
    journal.begin(serial, steps);
    s_.user.openProgress({135, 134, s_.text(135), s_.text(134), static_cast<int>(text.size())});
    int result = I2cResult::Success;
    for (std::size_t i = 0; i < steps.size() && result == I2cResult::Success; ++i) {
        if (i < pieces) {
            s_.clock.sleepMs(50);
        }
        result = VerifiedWrite(s_).step(steps[i], nullptr);
        if (result != I2cResult::Success) {
            s_.writeLog(QStringLiteral("Fehler"),
                        i < pieces ? QStringLiteral("Fehler beim Schreiben des EEPROMs")
                                   : QStringLiteral("PXM31 Custom Bytes nicht geschrieben"));
        } else if (i < pieces) {
            s_.user.setProgressPosition(steps[i].target + 32);
        } else {
            s_.clock.sleepMs(50);
        }
    }
    s_.user.closeProgress();
    if (result == I2cResult::Success) {
        journal.finish(serial);
    }
    return result;
}

void ConfigurationWriter::transferConfigurationCommand() {
    if (s_.message({124}, 125, Icon::Question, Buttons::OkCancel) != UserAnswer::Ok) {
        return;
    }
    WaitCursor waitCursor(s_.user);
    s_.setTransceiverMode(Transceiver::Receive);
    if (writeConfiguration() == I2cResult::Success) {
        s_.message({129}, 113, Icon::Information);
        s_.clock.sleepMs(100);
        s_.user.hideKeyMarks();
        clearAllMarks(s_.channels);
        s_.refreshChannelList(false);
        saveSnapshot(s_.channels, s_.savedChannels);
    } else {
        // The changes stay unsaved, so that the same command, run again, completes the write.
        s_.message({106}, 109, Icon::Information);
    }
    s_.setTransceiverMode(Transceiver::Resting);
}
