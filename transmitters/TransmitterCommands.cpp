#include "transmitters/TransmitterCommands.h"

#include "device/I2cResult.h"
#include "model/ChannelTable.h"
#include "transmitters/LearnSession.h"
#include "transmitters/SearchSession.h"

using Icon = UserMessage::Icon;

void TransmitterCommands::clearKeyBytes(int channelIndex) {
    const IowHandle h = s_.activeHandle;
    s_.transceiver.writeTransceiverRegister(h, Transceiver::ChannelRegister,
                                            static_cast<std::uint8_t>(channelIndex));
    s_.transceiver.writeTransceiverRegister(h, Transceiver::CustomByte1Register, 0);
    s_.transceiver.writeTransceiverRegister(h, Transceiver::CustomByte2Register, 0);
}

void TransmitterCommands::addTransmitter() {
    // Offered offline too, from the list's pop-up: without an interface no transaction starts.
    if (!s_.activeHandle) {
        s_.message({108}, 109, Icon::Error);
        return;
    }
    s_.setTransceiverMode(Transceiver::Receive);
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    if (s_.transceiver.readChannelBitmap(s_.activeHandle, occupied, count) != I2cResult::Success) {
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Auslesen der Kanäle nicht möglich"));
        s_.message({107}, 109, Icon::Error);
    } else if (count >= Transceiver::ChannelCount) {
        s_.message({181}, 113, Icon::Information);
    } else {
        LearnSession learn(s_);
        const int result = s_.user.runLearnDialog(learn);
        if (result == LearnSession::Learned) {
            const int channel = learn.learnedChannel();
            const QString name = s_.user.askTransmitterName(QString(), false).value_or(QString());
            clearKeyBytes(channel);
            clearChannelRecord(s_.channels, channel);
            ChannelRecord& record = s_.channels[static_cast<std::size_t>(channel)];
            record.channelNumber = channel + 1;
            record.transmitterName = name;
            s_.refreshChannelList(true);
            // Learning takes the first free channel, so every channel before it has a row.
            s_.selectRow(channel);
        } else if (result == LearnSession::AlreadyKnown) {
            s_.message({104}, 113, Icon::Error);
        }
    }
    s_.setTransceiverMode(Transceiver::Resting);
}

void TransmitterCommands::searchTransmitter() {
    SearchSession search(s_);
    s_.setTransceiverMode(Transceiver::Receive);
    const int result = s_.user.runSearchDialog(search);
    if (result == SearchSession::Found) {
        const int channel = search.foundChannel();
        int row = 0;
        for (std::size_t r = 0; r < s_.listRows.size(); ++r) {
            if (s_.listRows[r].channelNumber == channel + 1) {
                row = static_cast<int>(r);
                break;
            }
        }
        s_.selectRow(row);
        s_.currentChannel = channel;
        s_.user.showFoundKey(channel, search.foundKey());
    } else if (result == SearchSession::Unknown) {
        s_.message({172}, 113, Icon::Error);
    }
    s_.setTransceiverMode(Transceiver::Resting);
}

void TransmitterCommands::renameTransmitter() {
    const int row = s_.selectedRow;
    if (row < 0 || row >= static_cast<int>(s_.listRows.size())) {
        return;
    }
    s_.setTransceiverMode(Transceiver::Receive);
    const std::optional<QString> name =
        s_.user.askTransmitterName(s_.listRows[static_cast<std::size_t>(row)].transmitterName, true);
    if (name) {
        s_.listRows[static_cast<std::size_t>(row)].transmitterName = *name;
        s_.user.showChannelRows(s_.listRows);
        s_.selectRow(row);
        if (s_.currentChannel >= 0 && s_.currentChannel < Transceiver::ChannelCount) {
            s_.channels[static_cast<std::size_t>(s_.currentChannel)].transmitterName = *name;
        }
    }
    s_.setTransceiverMode(Transceiver::Resting);
}

void TransmitterCommands::removeTransmitter() {
    const int channel = s_.currentChannel;
    if (channel < 0 || channel >= Transceiver::ChannelCount) {
        return;
    }
    s_.setTransceiverMode(Transceiver::Receive);
    if (s_.user.confirmRemoval()) {
        if (s_.transceiver.eraseChannel(s_.activeHandle, channel) != I2cResult::Success) {
            s_.message({130}, 109, Icon::Error);
        } else {
            clearKeyBytes(channel);
            clearChannelRecord(s_.channels, channel);
            s_.refreshChannelList(true);
            s_.clearKeyPanel();
        }
    }
    s_.setTransceiverMode(Transceiver::Resting);
}
