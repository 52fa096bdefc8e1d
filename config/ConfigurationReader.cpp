#include "config/ConfigurationReader.h"

#include "device/I2cResult.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

int ConfigurationReader::readConfiguration() {
    failed_ = false;
    s_.user.openProgress({135, 133, s_.text(135), s_.text(133), 16});
    std::array<int, Transceiver::ChannelCount> occupied{};
    const int result = readChannels(occupied);
    s_.user.closeProgress();
    return result;
}

int ConfigurationReader::readChannels(std::array<int, Transceiver::ChannelCount>& occupied) {
    int count = 0;
    if (s_.transceiver.readChannelBitmap(s_.activeHandle, occupied, count) != I2cResult::Success) {
        failed_ = true;
        s_.message({107}, 109, Icon::Error);
        return 0;
    }
    if (count == 0) {
        return 0;
    }
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        s_.channels[k].channelNumber = occupied[k];
    }
    PortProgress progress(s_.user);
    QString block;
    const int read = s_.readEepromRange(0x00, &progress, 6144, block);
    if (read != I2cResult::Success) {
        failed_ = true;
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("EEPROM konnte nicht gelesen werden"));
        s_.message({107}, 109, Icon::Error);
        return read;
    }
    const ChannelNamesLines lines = parseChannelNamesText(block);
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        if (occupied[k] == 0) {
            continue;
        }
        ChannelRecord& record = s_.channels[k];
        if (!lines.hasEnd || static_cast<int>(k) >= lines.lineCount) {
            record.transmitterName = lines.hasEnd ? QString() : s_.text(193);
        } else {
            const auto& fields = lines.fields[k];
            record.transmitterName = fields[1].isEmpty() ? s_.text(193) : fields[1];
            record.keyNames = {fields[2], fields[3], fields[4], fields[5]};
        }
        // Every occupied channel's key codes are read, named or not: a later transfer writes
        // them back, so they must be the gateway's own.
        const int keys = s_.readChannelKeyBytes(static_cast<int>(k));  // reports its own failure
        if (keys != I2cResult::Success) {
            failed_ = true;
            return keys;
        }
    }
    saveSnapshot(s_.channels, s_.savedChannels);
    const int refreshed = s_.refreshChannelList(false);
    if (refreshed != I2cResult::Success) {
        failed_ = true;
        return refreshed;
    }
    return I2cResult::Success;
}

int ConfigurationReader::readFunctionList() {
    QString block;
    const int read = s_.readEepromRange(0x1C, nullptr, 1024, block);
    if (read != I2cResult::Success) {
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("EEPROM Bezeichnungen auslesen"));
        s_.message({107}, 109, Icon::Error);
        return read;
    }
    const QString names = functionNamesBeforeEnd(block);
    if (names.isEmpty()) {
        return I2cResult::Success;
    }
    const std::array<QString, 8> nameSlots = splitFunctionNames(names);
    BridgeBlock bridgeBlock{};
    const int bridgeRead = s_.bridge.readBridgeBlock(s_.activeHandle, bridgeBlock);
    if (bridgeRead != I2cResult::Success) {
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("EEPROM DALI Funktionen ermitteln"));
        s_.message({107}, 109, Icon::Error);
        return bridgeRead;
    }
    parseBridgeBlock(bridgeBlock, s_.functions);
    for (std::size_t i = 0; i < s_.functions.size(); ++i) {
        DaliFunction& entry = s_.functions[i];
        if (isUnassignedName(nameSlots[i])) {
            entry.name = functionDisplayName(static_cast<int>(i), s_.text(128));
            entry.keyKind = KeyKind::NotAssigned;
        } else {
            entry.name = functionDisplayName(static_cast<int>(i), nameSlots[i]);
        }
        s_.savedFunctions[i] = entry;
    }
    s_.user.showFunctionList(s_.functions);
    return I2cResult::Success;
}

void ConfigurationReader::readConfigurationCommand() {
    s_.setTransceiverMode(Transceiver::Receive);
    {
        WaitCursor waitCursor(s_.user);
        const bool go = countUnsavedChanges(s_.channels, s_.savedChannels) == 0 ||
                        s_.message({126}, 125, Icon::Question, Buttons::OkCancel) == UserAnswer::Ok;
        if (go) {
            const ModelState before = s_.modelState();
            resetChannelTable(s_.channels);
            resetChannelTable(s_.savedChannels);
            clearFunctionList(s_.functions);
            const bool whole = readConfiguration() == I2cResult::Success
                                   ? readFunctionList() == I2cResult::Success
                                   : !failed_;
            // A half-read model would be written back by the next transfer: keep what was shown.
            if (!whole) {
                s_.restoreModelState(before);
            } else {
                s_.clearKeyPanel();
            }
        } else {
            s_.clearKeyPanel();
        }
    }
    s_.setTransceiverMode(Transceiver::Resting);
}
