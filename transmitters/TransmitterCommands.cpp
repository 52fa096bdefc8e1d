#include "transmitters/TransmitterCommands.h"

#include <algorithm>

#include "gateway/VerifiedWrite.h"
#include "model/ChannelTable.h"
#include "transmitters/ChannelMarker.h"
#include "transmitters/LearnSession.h"
#include "transmitters/SearchSession.h"

using Icon = UserMessage::Icon;

void TransmitterCommands::clearLearnedKeyBytes(int channelIndex) {
    // Key bytes written over the same bytes read back right even when the select went to another
    // channel (31 - c) and cleared its key bytes there: a channel that holds zeros already is left
    // alone, so that a clearing write always changes its channel and a stray one shows.
    PackedKeys held;
    if (link_.transceiver().readConfirmedKeyBytes(channelIndex, held).ok() && held == PackedKeys{}) {
        s_.image().take(VerifiedWrite::keyBytesStep(channelIndex, held));
        return;
    }
    const DeviceResult cleared = VerifiedWrite(s_).keyBytes(channelIndex, {0, 0});
    if (!cleared.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("PXM31 Custom Bytes nicht gelöscht"),
                             cleared);
        messages_.showFixed(messages_.text(TextId::KeyBytesNotCleared).arg(channelIndex + 1),
                            messages_.text(TextId::ErrorCaption), Icon::Warning, messages_.details(cleared));
    }
}

bool TransmitterCommands::listShowsLearned(int channelIndex, int occupiedBefore) const {
    const std::vector<ChannelRow> rows = model_.rows();
    const bool listed = std::any_of(rows.begin(), rows.end(), [channelIndex](const ChannelRow& row) {
        return row.index == channelIndex;
    });
    return listed && static_cast<int>(rows.size()) == occupiedBefore + 1;
}

void TransmitterCommands::addTransmitter() {
    // Offered offline too, from the list's pop-up: without an interface no transaction starts.
    if (!link_.hasInterface()) {
        messages_.show({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error);
        return;
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    if (const DeviceResult read = link_.transceiver().readChannelBitmap(occupied, count); !read.ok()) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Auslesen der Kanäle nicht möglich"),
                             read);
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
    } else if (count >= Transceiver::ChannelCount) {
        messages_.show({TextId::NoFreeChannel}, TextId::NoteCaption, Icon::Information);
    } else {
        LearnSession learn(s_);
        const LearnResult result = user_.runLearnDialog(learn);
        if (result == LearnSession::Learned) {
            const int channel = learn.learnedChannel();
            const QString name = user_.askTransmitterName(QString(), false).value_or(QString());
            clearLearnedKeyBytes(channel);
            clearChannelRecord(model_.channels, channel);
            ChannelRecord& record = model_.channels[static_cast<std::size_t>(channel)];
            record.channelNumber = channel + 1;
            record.transmitterName = name;
            // Learning starts only once the selected channel reads back its marker; should it
            // still have gone elsewhere, the list, read until two reads agree, shows it: it must
            // hold the chosen channel and exactly one channel more than the learn's own confirmed
            // read found (the command's first read decides only whether a channel is free).
            if (s_.refreshChannelList(true).ok() && !listShowsLearned(channel, learn.occupiedBefore())) {
                s_.image().forgetKeyBytes();  // the channel learned into may have new key bytes
                messages_.log(QStringLiteral("Fehler"), QStringLiteral("Sender in anderen Kanal eingelernt"));
                messages_.show({TextId::WriteError, TextId::LearnedElsewhere}, TextId::ErrorCaption,
                               Icon::Error);
            }
            // Learning takes the first free channel, so every channel before it has a row.
            s_.selectRow(channel);
        } else if (result == LearnSession::AlreadyKnown) {
            messages_.show({TextId::AlreadyKnown}, TextId::NoteCaption, Icon::Error);
        }
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
}

void TransmitterCommands::searchTransmitter() {
    SearchSession search(s_);
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    const SearchResult result = user_.runSearchDialog(search);
    if (result == SearchSession::Found) {
        const int channel = search.foundChannel();
        s_.selectChannel(channel);
        user_.showFoundKey(channel, search.foundKey());
    } else if (result == SearchSession::Unknown) {
        messages_.show({TextId::NotKnown}, TextId::NoteCaption, Icon::Error);
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
}

void TransmitterCommands::renameTransmitter() {
    const int row = s_.selectedRow();
    const std::vector<ChannelRow> rows = model_.rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    const ChannelRow& renamed = rows[static_cast<std::size_t>(row)];
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    const std::optional<QString> name = user_.askTransmitterName(renamed.transmitterName, true);
    if (name) {
        model_.channels[static_cast<std::size_t>(renamed.index)].transmitterName = *name;
        user_.showChannelRows(model_.rows());
        s_.selectRow(row);
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
}

void TransmitterCommands::removeTransmitter() {
    const int channel = s_.currentChannel();
    if (channel < 0 || channel >= Transceiver::ChannelCount) {
        return;
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    if (user_.confirmRemoval(model_.channels[static_cast<std::size_t>(channel)].transmitterName,
                             channel + 1)) {
        if (const DeviceResult erased = eraseConfirmed(channel); !erased.ok()) {
            messages_.showFailure({TextId::DeleteError}, TextId::ErrorCaption, Icon::Error, erased);
        } else {
            s_.image().forget(VerifiedWrite::keyBytesStep(channel, {}));
            // As after learning: zeros written over zeros would hide a write sent elsewhere.
            PackedKeys held;
            if (!(link_.transceiver().readConfirmedKeyBytes(channel, held).ok() && held == PackedKeys{})) {
                if (const DeviceResult zeroed = VerifiedWrite(s_).keyBytes(channel, {0, 0}); !zeroed.ok()) {
                    // The channel is free: learning into it clears its key bytes again.
                    messages_.logFailure(QStringLiteral("Fehler"),
                                         QStringLiteral("PXM31 Custom Bytes nicht gelöscht"), zeroed);
                }
            }
            clearChannelRecord(model_.channels, channel);
            ignoreResult(s_.refreshChannelList(true), "the list read shows its failure");
            s_.clearKeyPanel();
        }
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
}

DeviceResult TransmitterCommands::eraseConfirmed(int channel) {
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    if (const DeviceResult read = link_.transceiver().readConfirmedChannelBitmap(occupied, count);
        !read.ok()) {
        return read;
    }
    ChannelMarker mark(s_, channel);
    if (const DeviceResult read = mark.readOthers(occupied); !read.ok()) {
        return read;
    }
    PackedKeys own;
    if (const DeviceResult read = link_.transceiver().readConfirmedKeyBytes(channel, own); !read.ok()) {
        return read;
    }
    // Its own key bytes mark the channel when no other learned channel holds them: nothing is
    // written before the erase.
    if (!mark.heldElsewhere(own)) {
        DeviceResult erased = link_.transceiver().eraseChannel(channel, own);
        if (erased.ok()) {
            erased = checkErased(channel);
        }
        if (erased.cause != FailureCause::ReadBackDiffers) {
            return erased;
        }
        if (const DeviceResult mode = s_.setTransceiverMode(Transceiver::Receive); !mode.ok()) {
            return mode;
        }
    }
    VerifiedWrite write(s_);
    DeviceResult erased = write.keyBytes(channel, mark.newMarker());
    if (erased.ok()) {
        erased = link_.transceiver().eraseChannel(channel, mark.newMarker());
    }
    if (erased.ok()) {
        erased = checkErased(channel);
    }
    if (!erased.ok()) {
        // Not erased: the transmitter keeps its own key functions.
        ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
        if (const DeviceResult restored = write.keyBytes(channel, own); !restored.ok()) {
            messages_.logFailure(QStringLiteral("Fehler"),
                                 QStringLiteral("PXM31 Custom Bytes nicht zurückgesetzt"), restored);
        }
    }
    return erased;
}

DeviceResult TransmitterCommands::checkErased(int channel) {
    // A mode write that arrived as another mode erased nothing.
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    const DeviceResult read = link_.transceiver().readConfirmedChannelBitmap(occupied, count);
    if (read.ok() && occupied[static_cast<std::size_t>(channel)] != 0) {
        return {I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers, Transceiver::Address,
                DeviceStep::ReadBack, Transceiver::OccupancyRegister};
    }
    return read;
}
