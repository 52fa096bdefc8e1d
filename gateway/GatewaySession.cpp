#include "gateway/GatewaySession.h"

#include "device/I2cResult.h"
#include "model/ChannelTable.h"

GatewaySession::GatewaySession(IowKit& kit_, Clock& clock_, UserPort& user_, LogFile& log_,
                               const TextCatalog& texts_)
    : kit(kit_),
      clock(clock_),
      user(user_),
      log(log_),
      texts(texts_),
      link(kit_, clock_),
      transceiver(link),
      eeprom(link),
      bridge(link) {
    resetChannelTable(channels);
    resetChannelTable(savedChannels);
    clearFunctionList(functions);
    clearFunctionList(savedFunctions);
}

UserAnswer GatewaySession::message(std::vector<int> textIds, int captionId, UserMessage::Icon icon,
                                   UserMessage::Buttons buttons) {
    UserMessage shown;
    for (int id : textIds) {
        shown.text += text(id);
    }
    shown.textIds = std::move(textIds);
    shown.captionId = captionId;
    shown.caption = text(captionId);
    shown.icon = icon;
    shown.buttons = buttons;
    return user.showMessage(shown);
}

UserAnswer GatewaySession::fixedMessage(const QString& text, const QString& caption, UserMessage::Icon icon) {
    UserMessage shown;
    shown.text = text;
    shown.caption = caption;
    shown.icon = icon;
    return user.showMessage(shown);
}

int GatewaySession::setTransceiverMode(int mode) {
    const int result = transceiver.writeModeAndWait(activeHandle, static_cast<std::uint8_t>(mode));
    if (result != I2cResult::Success) {
        writeLog(QStringLiteral("Fehler"), QStringLiteral("PXM31 Modus nicht änderbar"));
    }
    return result;
}

int GatewaySession::readChannelKeyBytes(int channelIndex) {
    const Transceiver::KeyBytesRead read = transceiver.readKeyBytes(activeHandle, channelIndex);
    QString failure;
    switch (read.failedStep) {
        case Transceiver::KeyReadStep::SelectChannel:
            failure = QStringLiteral("Kanal nicht einstellbar");
            break;
        case Transceiver::KeyReadStep::CustomByte1:
            failure = QStringLiteral("PXM31 Custom Bytes #1");
            break;
        case Transceiver::KeyReadStep::CustomByte2:
            failure = QStringLiteral("PXM31 Custom Bytes #2");
            break;
        case Transceiver::KeyReadStep::None: {
            ChannelRecord& record = channels.at(static_cast<std::size_t>(channelIndex));
            record.packed = read.packed;
            record.keyCodes = unpackKeyBytes(read.packed);
            return I2cResult::Success;
        }
    }
    writeLog(QStringLiteral("Fehler"), failure);
    message({106}, 109, UserMessage::Icon::Error);
    return 0;
}

// The rows stay as they were when the occupancy cannot be read: they are what a transfer
// writes key bytes for.
int GatewaySession::refreshChannelList(bool quiet) {
    setTransceiverMode(Transceiver::Receive);
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    const int read = transceiver.readChannelBitmap(activeHandle, occupied, count);
    if (read != I2cResult::Success) {
        message({107}, 109, UserMessage::Icon::Error);
        return read;
    }
    listRows.clear();
    for (std::size_t i = 0; i < occupied.size(); ++i) {
        if (occupied[i] != 0) {
            const ChannelRecord& record = channels[i];
            listRows.push_back(
                {static_cast<int>(i), record.channelNumber, record.transmitterName, record.channelMark == 1});
        }
    }
    user.showChannelRows(listRows);
    if (count == 0 && !quiet) {
        message({127}, 113, UserMessage::Icon::Information);
    }
    return I2cResult::Success;
}

ModelState GatewaySession::modelState() const {
    return {channels, savedChannels, functions, savedFunctions, listRows, selectedRow, currentChannel};
}

void GatewaySession::restoreModelState(const ModelState& state) {
    channels = state.channels;
    savedChannels = state.savedChannels;
    functions = state.functions;
    savedFunctions = state.savedFunctions;
    listRows = state.listRows;
    user.showFunctionList(functions);
    user.showChannelRows(listRows);
    if (state.selectedRow >= 0 && state.selectedRow < static_cast<int>(listRows.size())) {
        selectRow(state.selectedRow);
        currentChannel = state.currentChannel;
    } else {
        clearKeyPanel();
    }
}

void GatewaySession::clearKeyPanel() {
    selectedRow = -1;
    currentChannel = -1;
    user.clearKeyPanel();
}

void GatewaySession::selectRow(int row) {
    if (row < 0 || row >= static_cast<int>(listRows.size())) {
        return;
    }
    selectedRow = row;
    currentChannel = listRows[static_cast<std::size_t>(row)].index;
    user.selectListRow(row);
}

int GatewaySession::readEepromRange(std::uint8_t startPage, TransferProgress* progress, int length,
                                    QString& text) {
    if (link.transferClassOf(activeHandle) == TransferClass::None) {
        text.clear();
        return I2cResult::NotTransferred;
    }
    ByteText bytes;
    const int result = eeprom.readEepromRange(activeHandle, startPage, progress, length, bytes);
    text = QString::fromStdU16String(bytes);
    return result;
}

int GatewaySession::writeEepromPiece(int address, const QString& piece, TransferProgress* progress) {
    const auto high = static_cast<std::uint8_t>(address >> 8);
    const auto low = static_cast<std::uint8_t>(address & 0xFF);
    const ByteText bytes = piece.toStdU16String();
    switch (link.transferClassOf(activeHandle)) {
        case TransferClass::EightByte:
            return eeprom.writeEepromBytes(activeHandle, high, low, progress, bytes);
        case TransferClass::SixtyFourByte:
            return eeprom.writeEepromBytesWide(activeHandle, high, low, progress, bytes);
        case TransferClass::None:
            break;
    }
    return I2cResult::NotTransferred;
}

void PortProgress::progressMessage(int code, int value) {
    switch (code) {
        case TransferProgress::Close:
            user_.closeProgress();
            break;
        case TransferProgress::SetPosition:
            user_.setProgressPosition(value);
            break;
        case TransferProgress::Step:
            user_.stepProgress();
            break;
        case TransferProgress::StepBy:
            user_.stepProgressBy(value);
            break;
        default:
            break;
    }
}
