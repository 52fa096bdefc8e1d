/*
 * Fills the model from the gateway in two passes: first the occupied channels with their names and
 * key codes, then the function names and the bridge block. The read command clears the model, runs
 * both passes and puts a copy back if either fails. Control between them rests on the returned
 * result together with failed_, because a gateway without channels also gives a result other than
 * Success. Each pass copies what it read into the saved tables at its end.
 */
#include "config/ConfigurationReader.h"

#include "device/ProgressSection.h"
#include "gateway/VerifiedWrite.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

// Clears failed_ first, so that a result other than Success can afterwards be told apart: failed_
// set means a read broke off, failed_ clear means no channel was occupied.
DeviceResult ConfigurationReader::readConfiguration() {
    failed_ = false;
    Progress& progress = s_.progressWindow(TextId::Loading);
    std::array<int, Transceiver::ChannelCount> occupied{};
    const DeviceResult result = readChannels(occupied, progress);
    progress.end();
    return result;
}

DeviceResult ConfigurationReader::readChannels(std::array<int, Transceiver::ChannelCount>& occupied,
                                               Progress& progress) {
    int count = 0;
    // Which channels hold a transmitter decides whose names and key codes a later transfer keeps.
    if (const DeviceResult read = link_.transceiver().readConfirmedChannelBitmap(occupied, count);
        !read.ok()) {
        failed_ = true;
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        return read;
    }
    // Leaves failed_ clear: an empty gateway is a valid answer, and the command then keeps the
    // cleared tables.
    if (count == 0) {
        return I2cResult::NotTransferred;
    }
    // The channel table (read), the names block by block, then each learned channel's key bytes.
    const int blocks = link_.eeprom().rangeBlockCount(EepromMap::ChannelNames.size());
    // With 4 blocks and 3 occupied channels the bar has 8 steps: 1 for the table, 4 for the names,
    // and the key reads set 6, 7 and 8.
    progress.begin(1 + blocks + count);
    progress.set(1);
    // Free channels get number 0 here too, so the index in the table stays the channel's position
    // on the device.
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        model_.channels[k].channelNumber = occupied[k];
    }
    QString block;
    ProgressSection namesBlock(progress, 1);
    const DeviceResult read = s_.readNamesBlock(EepromMap::ChannelNames, &namesBlock, block);
    if (!read.ok()) {
        failed_ = true;
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("EEPROM konnte nicht gelesen werden"),
                             read);
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        return read;
    }
    const ChannelNamesLines lines = parseChannelNamesText(block);
    int keysRead = 0;
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        if (occupied[k] == 0) {
            continue;
        }
        ChannelRecord& record = model_.channels[k];
        // Without an end mark no line of the block is used and the channel gets the "no name"
        // text. With one, a channel past the last line gets an empty name. In both cases the key
        // names stay as they were.
        if (!lines.hasEnd || static_cast<int>(k) >= lines.lineCount) {
            record.transmitterName = lines.hasEnd ? QString() : messages_.text(TextId::NoName);
        } else {
            const auto& fields = lines.fields[k];
            record.transmitterName = fields[1].isEmpty() ? messages_.text(TextId::NoName) : fields[1];
            record.keyNames = {fields[2], fields[3], fields[4], fields[5]};
        }
        // Every occupied channel's key codes are read, named or not: a later transfer writes
        // them back, so they must be the gateway's own.
        const DeviceResult keys = s_.readChannelKeyBytes(static_cast<int>(k));  // reports its own failure
        if (!keys.ok()) {
            failed_ = true;
            return keys;
        }
        progress.set(1 + blocks + ++keysRead);
    }
    // Taken only after every key read succeeded, so the saved copy never holds a half-read table.
    saveSnapshot(model_.channels, model_.savedChannels);
    const DeviceResult refreshed = s_.refreshChannelList(false);
    if (!refreshed.ok()) {
        failed_ = true;
        return refreshed;
    }
    return I2cResult::Success;
}

DeviceResult ConfigurationReader::readFunctionList(Source source) {
    // Both conditions are needed: the caller must allow the image, and the session must use the
    // fast timing. Otherwise the names and the bridge block are read from the device.
    const bool fromImage = source == Source::ImageWhenKnown && s_.usesFastTiming();
    // The step tells held() which range is wanted; the names used are the bytes it returns. When
    // it returns none, the block is read below.
    const std::optional<QByteArray> knownNames =
        fromImage ? s_.image().held({WriteStep::Kind::EepromPiece, EepromMap::FunctionNames.start,
                                     QByteArray(EepromMap::FunctionNames.size(), '\0')})
                  : std::nullopt;
    QString block;
    const DeviceResult read = knownNames ? DeviceResult(I2cResult::Success)
                                         : s_.readNamesBlock(EepromMap::FunctionNames, nullptr, block);
    if (knownNames) {
        block = QString::fromLatin1(*knownNames);  // one character a byte, as a read gives them
    }
    if (!read.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("EEPROM Bezeichnungen auslesen"), read);
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        return read;
    }
    const QString names = functionNamesBeforeEnd(block);
    // Ends before the bridge is read, so an empty names block leaves the function tables and the
    // shown list untouched.
    if (names.isEmpty()) {
        return I2cResult::Success;
    }
    const std::array<QString, 8> nameSlots = splitFunctionNames(names);
    BridgeBlock bridgeBlock{};
    const std::optional<QByteArray> knownBridge =
        fromImage ? s_.image().held(VerifiedWrite::bridgeStep(bridgeBlock)) : std::nullopt;
    // The size must match before the copy, since the array is fixed and a longer held block would
    // run past its end. A block of another size is read from the bridge instead.
    const bool bridgeKnown = knownBridge && knownBridge->size() == static_cast<qsizetype>(bridgeBlock.size());
    if (bridgeKnown) {
        std::copy(knownBridge->begin(), knownBridge->end(), bridgeBlock.begin());
    }
    const DeviceResult bridgeRead =
        bridgeKnown ? DeviceResult(I2cResult::Success) : link_.bridge().readBridgeBlock(bridgeBlock);
    if (!bridgeRead.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("EEPROM DALI Funktionen ermitteln"),
                             bridgeRead);
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, bridgeRead);
        return bridgeRead;
    }
    s_.image().take(VerifiedWrite::bridgeStep(bridgeBlock));
    // Two tables come from the same codes: functions carries the names as displayed, functionTable
    // the names as stored.
    parseBridgeBlock(bridgeBlock, model_.functions);
    parseBridgeBlock(bridgeBlock, model_.functionTable);
    for (std::size_t i = 0; i < model_.functions.size(); ++i) {
        DaliFunction& stored = model_.functionTable[i];
        // An unassigned slot is stored as "-1" but displayed with the translated text. Its name
        // also overrules the bridge codes: the key kind becomes NotAssigned in both tables.
        stored.name = isUnassignedName(nameSlots[i]) ? QStringLiteral("-1") : nameSlots[i];
        if (isUnassignedName(nameSlots[i])) {
            stored.keyKind = KeyKind::NotAssigned;
        }
        DaliFunction& entry = model_.functions[i];
        if (isUnassignedName(nameSlots[i])) {
            entry.name =
                functionDisplayName(static_cast<int>(i), messages_.text(TextId::FunctionNotAssigned));
            entry.keyKind = KeyKind::NotAssigned;
        } else {
            entry.name = functionDisplayName(static_cast<int>(i), nameSlots[i]);
        }
        model_.savedFunctions[i] = entry;
    }
    model_.savedFunctionTable = model_.functionTable;
    user_.showFunctionList(model_.functions);
    return I2cResult::Success;
}

// Receive mode is set before the question and Resting after it, whichever way the user answers or
// the reads end.
void ConfigurationReader::readConfigurationCommand() {
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    {
        WaitCursor waitCursor(user_);
        const bool go = model_.unsavedChanges() == 0 ||
                        messages_.show({TextId::UnsavedChangesLost}, TextId::ContinueCaption, Icon::Question,
                                       Buttons::OkCancel) == UserAnswer::Ok;
        if (go) {
            // The copy must be made before the resets below, as it is what a failed read is undone
            // from.
            const ConfigurationModel before = model_;
            resetChannelTable(model_.channels);
            resetChannelTable(model_.savedChannels);
            clearFunctionList(model_.functions);
            // The function list is read only after the channels succeeded. With no channel
            // occupied it is skipped and the read still counts as whole.
            const bool whole = readConfiguration().ok() ? readFunctionList().ok() : !failed_;
            // A half-read model would be written back by the next transfer: keep what was shown.
            if (!whole) {
                s_.restoreModel(before);
            } else {
                s_.clearKeyPanel();
            }
        } else {
            s_.clearKeyPanel();
        }
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
}
