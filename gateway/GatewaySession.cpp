/*
 * Carries out the gateway work behind the commands and keeps three things in step with it: the
 * model, the image of what the gateway holds, and what the user sees. Reads go through the link to
 * the device classes and reach the model or the image only when they succeeded. Failures are
 * logged or shown here and also returned, so that a command can stop. The timing of EEPROM writes
 * is session state too: repeated misses switch it from fast to fixed.
 */
#include "gateway/GatewaySession.h"

#include <algorithm>

#include "gateway/ConfigurationSnapshots.h"
#include "gateway/VerifiedWrite.h"
#include "model/ChannelNamesBlock.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

GatewaySession::GatewaySession(IowKit& kit, Clock& clock, UserPort& user, LogFile& log,
                               const TextCatalog& catalog, int languageId)
    : user_(user), log_(log), texts_(catalog, languageId), messages_(user, texts_, log), link_(kit, clock) {}

DeviceResult GatewaySession::setTransceiverMode(Transceiver::Mode mode) {
    return logModeFailure(link_.transceiver().writeModeAndWait(mode));
}

DeviceResult GatewaySession::writeTransceiverMode(Transceiver::Mode mode) {
    return logModeFailure(link_.transceiver().writeTransceiverRegister(Transceiver::ModeRegister, mode));
}

// Hands the result on unchanged, so both mode writes can wrap their call in it. It only logs;
// whether the user is told is left to the caller.
DeviceResult GatewaySession::logModeFailure(const DeviceResult& result) {
    if (!result.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("PXM31 Modus nicht änderbar"), result);
    }
    return result;
}

DeviceResult GatewaySession::readChannelKeyBytes(int channelIndex) {
    const Transceiver::KeyBytesRead read = link_.transceiver().readKeyBytes(channelIndex);
    QString failure;
    // The failed step picks the words for the log. Only the case without one returns from inside
    // the switch; the others go on to the common failure report below.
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
            // The record, its decoded key codes and the image change together, and only after a
            // complete read, so a failed one leaves the earlier values. The index must be a valid
            // channel, as at() throws otherwise.
            ChannelRecord& record = model_.channels.at(static_cast<std::size_t>(channelIndex));
            record.packed = read.packed;
            image_.take(VerifiedWrite::keyBytesStep(channelIndex, read.packed));  // the two bytes read
            record.keyCodes = unpackKeyBytes(read.packed);
            return I2cResult::Success;
        }
    }
    messages_.logFailure(QStringLiteral("Fehler"), failure, read.result);
    messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, UserMessage::Icon::Error, read.result);
    return read.result;
}

// The rows stay as they were when the occupancy cannot be read: they are what a transfer
// writes key bytes for. The occupancy counts only when two reads agree: one misread byte would
// show a free channel as learned, or hide a learned one, without a word.
DeviceResult GatewaySession::refreshChannelList(bool quiet) {
    // The fast timing does not set the mode again that the module is known to be in already (the
    // command set it, and nothing since changed it); the fixed timing keeps the wait as it was.
    if (!usesFastTiming() || !link_.transceiver().isKnownInMode(Transceiver::Receive)) {
        // A failed mode write does not end the refresh: the occupancy read that follows decides
        // the outcome.
        ignoreResult(setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    }
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    const DeviceResult read = link_.transceiver().readConfirmedChannelBitmap(occupied, count);
    if (!read.ok()) {
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, UserMessage::Icon::Error, read);
        return read;
    }
    // The model is touched only after the confirmed read, then the rows are built from it.
    for (std::size_t i = 0; i < occupied.size(); ++i) {
        model_.listed[i] = occupied[i] != 0;
    }
    user_.showChannelRows(model_.rows());
    // Being quiet suppresses only this note; a failed read is still shown.
    if (count == 0 && !quiet) {
        messages_.show({TextId::NoTransmittersFound}, TextId::NoteCaption, UserMessage::Icon::Information);
    }
    return I2cResult::Success;
}

void GatewaySession::restoreModel(const ConfigurationModel& saved) {
    model_ = saved;
    user_.showFunctionList(model_.functions);
    const std::vector<ChannelRow> rows = model_.rows();
    user_.showChannelRows(rows);
    // The saved row may be -1 or beyond the rows of the restored model; the key panel is then
    // cleared instead.
    if (saved.selectedRow >= 0 && saved.selectedRow < static_cast<int>(rows.size())) {
        selectRow(saved.selectedRow);
        // Must follow selectRow(), which sets the channel from the row. The two can differ when
        // selectChannel() was asked for a channel without a row.
        model_.currentChannel = saved.currentChannel;
    } else {
        clearKeyPanel();
    }
}

void GatewaySession::clearKeyPanel() {
    model_.selectedRow = -1;
    model_.currentChannel = -1;
    user_.clearKeyPanel();
}

void GatewaySession::selectRow(int row) {
    const int rows = static_cast<int>(model_.rows().size());
    if (row < 0 || row >= rows) {
        return;
    }
    // The model takes the selection before the list is told, so anything that reacts to the list
    // finds the new row and channel.
    takeSelection(row);
    user_.selectListRow(row);
}

// Changes the model alone, without telling the user's list. It checks the row itself, since it can
// also be called without selectRow().
void GatewaySession::takeSelection(int row) {
    const std::vector<ChannelRow> rows = model_.rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    model_.selectedRow = row;
    model_.currentChannel = rows[static_cast<std::size_t>(row)].index;
}

// The current channel stays, unlike in clearKeyPanel(), which drops both.
void GatewaySession::forgetSelectedRow() {
    model_.selectedRow = -1;
}

void GatewaySession::selectChannel(int channel) {
    const std::vector<ChannelRow> rows = model_.rows();
    const auto listed = std::find_if(rows.begin(), rows.end(), [channel](const ChannelRow& row) {
        // The channel is an index from 0, the rows carry numbers from 1: channel 4 looks for
        // number 5.
        return row.channelNumber == channel + 1;
    });
    selectRow(listed == rows.end() ? 0 : static_cast<int>(listed - rows.begin()));
    // Set once more because the row may be another channel's: without a row of its own the channel
    // gets row 0 selected, and with an empty list selectRow() does nothing. The channel asked for
    // counts in each case.
    model_.currentChannel = channel;
}

DeviceResult GatewaySession::readEepromRange(std::uint8_t startPage, Progress* progress, int length,
                                             QString& text) {
    // Without a transfer class no report can be sent, so the text is emptied and the failure names
    // the first address of the range.
    if (link_.i2c().transferClassOf() == TransferClass::None) {
        text.clear();
        return link_.i2c().notTransferred(Eeprom::Address, DeviceStep::ReadBlock,
                                          EepromMap::pageStart(startPage));
    }
    ByteText bytes;
    const DeviceResult result = link_.eeprom().readEepromRange(startPage, progress, length, bytes);
    // The text is filled after a failure too, but only a successful read enters the image.
    text = QString::fromStdU16String(bytes);
    if (result.ok()) {
        image_.takeEeprom(EepromMap::pageStart(startPage), text.toLatin1());  // one character a byte, 0..255
    }
    return result;
}

// Accepts a well-formed block at once. A malformed one is read again until two reads in a row
// agree, which shows that the gateway really holds it so and the bus did not garble it. Reads A,
// B, B end with B; a later read that is well-formed ends the loop as well.
DeviceResult GatewaySession::readNamesBlock(const EepromMap::Block& block, Progress* progress,
                                            QString& text) {
    const auto wellFormed = [&block](const QString& read) {
        return block.start == EepromMap::FunctionNames.start ? isWellFormedFunctionNames(read)
                                                             : isWellFormedChannelNames(read);
    };
    DeviceResult result = readEepromRange(block.startPage(), progress, block.size(), text);
    for (int reads = 1; result.ok() && !wellFormed(text); ++reads) {
        // Counts the reads already made and is tested before the next: with a limit of 3, the
        // third malformed read that differs from the second ends in failure.
        if (reads == MaxNamesBlockReads) {
            return {I2cResult::ReadBackDiffers, FailureCause::ReadsDisagree, Eeprom::Address,
                    DeviceStep::ReadBlock, block.start};
        }
        QString again;
        // Repeats report no progress, so the block is counted only once in the transfer's display.
        result = readEepromRange(block.startPage(), nullptr, block.size(), again);
        const bool agree = again == text;
        text = again;
        if (agree) {
            break;  // the gateway's own, as it is
        }
    }
    return result;
}

void GatewaySession::fallBackToFixedTiming(const DeviceResult& failure) {
    // With the fixed timing in use already there is nothing to switch, and the log gets no second
    // note.
    if (!usesFastTiming()) {
        return;
    }
    fastTimingFailed_ = true;
    messages_.logFailure(QStringLiteral("Hinweis"), QStringLiteral("EEPROM: feste Wartezeiten ab jetzt"),
                         failure);
}

void GatewaySession::fastTimingMissed(const DeviceResult& failure) {
    // Single misses are tolerated; the one that reaches the limit causes the switch, and its
    // failure is the one logged.
    if (++fastTimingMisses_ >= FastTimingMissesAllowed) {
        fallBackToFixedTiming(failure);
    }
}

DeviceResult GatewaySession::writeEepromPiece(int address, const QString& piece, Progress* progress) {
    // Set anew for each piece, so a fallback between two pieces takes effect from the next one on.
    link_.eeprom().setTiming(usesFastTiming() ? Eeprom::Timing::Fast : Eeprom::Timing::Fixed);
    const std::uint8_t high = EepromMap::highByte(address);
    const std::uint8_t low = EepromMap::lowByte(address);
    const ByteText bytes = piece.toStdU16String();
    // The size of the interface's reports decides which write is used; without a transfer class
    // the switch is left and the failure below is returned.
    switch (link_.i2c().transferClassOf()) {
        case TransferClass::EightByte:
            return link_.eeprom().writeEepromBytes(high, low, progress, bytes);
        case TransferClass::SixtyFourByte:
            return link_.eeprom().writeEepromBytesWide(high, low, progress, bytes);
        case TransferClass::None:
            break;
    }
    return link_.i2c().notTransferred(Eeprom::Address, DeviceStep::WriteBytes, address);
}

QString GatewaySession::interfaceSerial() {
    const QString serial = QString::fromStdString(link_.serialNumber());
    // An interface that is present but gives an empty serial number leaves the remembered one
    // alone, and that one is returned. Without an interface the remembered one is overwritten, so
    // it is not carried over to the next gateway.
    if (!link_.hasInterface() || !serial.isEmpty()) {
        lastInterfaceSerial_ = serial;
    }
    return serial.isEmpty() ? lastInterfaceSerial_ : serial;
}

// The model supplies the contents; language, product, serial number, time and program version are
// added here. Not const, because interfaceSerial() updates what it remembers.
GatewayConfiguration GatewaySession::configuration(bool saved) {
    GatewayConfiguration configuration = model_.configuration(saved);
    configuration.languageId = texts_.language().id;
    configuration.productId = link_.productId();
    configuration.serialNumber = interfaceSerial();
    configuration.saved = log_.now();
    configuration.programVersion = QStringLiteral("TK570 Konfigurator " TK570_VERSION);
    return configuration;
}

void GatewaySession::keepSnapshot() {
    // An empty settings folder means no snapshots are kept, so its failure is not logged. Other
    // failures are logged only: the command goes on without a snapshot.
    if (!ConfigurationSnapshots(settingsFolder_).save(configuration(true)) && !settingsFolder_.isEmpty()) {
        messages_.log(QStringLiteral("Fehler"), QStringLiteral("Sicherung nicht gespeichert"));
    }
}
