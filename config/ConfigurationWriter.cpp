#include "config/ConfigurationWriter.h"

#include "config/ChannelNamesBlock.h"
#include "config/ChannelTable.h"
#include "config/VerifiedWrite.h"
#include "device/I2cResult.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

int ConfigurationWriter::WriteConfiguration() {
    QString remaining = BuildChannelNamesText(s_.channels);
    int address = 0x0000;
    int result = 0;
    s_.user.openProgress({135, 134, s_.text(135), s_.text(134), static_cast<int>(remaining.size())});
    while (!remaining.isEmpty()) {
        s_.clock.sleepMs(50);
        const QString piece = remaining.left(32);
        remaining.remove(0, piece.size());
        result = VerifiedWrite(s_).eepromPiece(address, piece, nullptr);
        if (result != I2cResult::Success) {
            s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Fehler beim Schreiben des EEPROMs"));
            break;
        }
        address += 32;
        s_.user.setProgressPosition(address);
        if (remaining.isEmpty()) {
            result = writeKeyBytesOfListedChannels();
        }
    }
    s_.user.closeProgress();
    return result;
}

// Rows stand for the channels the transceiver reported as occupied; a row always addresses
// its own channel, whatever number its record holds.
int ConfigurationWriter::writeKeyBytesOfListedChannels() {
    int result = I2cResult::Success;
    for (const ChannelRow& row : s_.listRows) {
        result = VerifiedWrite(s_).keyBytes(row.index);
        if (result != I2cResult::Success) {
            s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("PXM31 Custom Bytes nicht geschrieben"));
            return result;
        }
        s_.clock.sleepMs(50);
    }
    return result;
}

void ConfigurationWriter::TransferConfigurationCommand() {
    if (s_.message({124}, 125, Icon::Question, Buttons::OkCancel) != UserAnswer::Ok) {
        return;
    }
    WaitCursor waitCursor(s_.user);
    s_.SetTransceiverMode(Transceiver::Receive);
    if (WriteConfiguration() == I2cResult::Success) {
        s_.message({129}, 113, Icon::Information);
        s_.clock.sleepMs(100);
        s_.user.hideKeyMarks();
        ClearAllMarks(s_.channels);
        s_.RefreshChannelList(false);
        SaveSnapshot(s_.channels, s_.savedChannels);
    } else {
        // The changes stay unsaved, so that the same command, run again, completes the write.
        s_.message({106}, 109, Icon::Information);
    }
    s_.SetTransceiverMode(Transceiver::Resting);
}
