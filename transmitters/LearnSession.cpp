#include "transmitters/LearnSession.h"

#include <algorithm>

#include "device/I2cResult.h"
#include "gateway/VerifiedWrite.h"
#include "transmitters/ChannelMarker.h"

using Icon = UserMessage::Icon;

std::optional<LearnSession::Result> LearnSession::open() {
    if (!link_.hasInterface()) {
        messages_.show({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error);
        return AlreadyKnown;
    }
    ticks_ = 0;
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    // The channel learned into must really be free: a misread bitmap would learn over a transmitter.
    if (const DeviceResult read = link_.transceiver().readConfirmedChannelBitmap(occupied, count);
        !read.ok()) {
        messages_.showFailure({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error, read);
        return std::nullopt;  // the dialog waits for Cancel
    }
    occupiedBefore_ = count;
    chosenChannel_ = 0;
    for (int index = 0; index < Transceiver::ChannelCount && fixedChannel_ < 0; ++index) {
        link_.clock().sleepMs(Waits::LearnScanPerChannelMs);
        if (occupied[static_cast<std::size_t>(index)] == 0) {
            chosenChannel_ = index;
            break;
        }
    }
    if (fixedChannel_ >= 0) {
        chosenChannel_ = fixedChannel_;
    }
    const DeviceResult started = markAndStartLearning(occupied);
    // Learning may set the chosen channel's key bytes; the marker is not what it holds then.
    s_.image().forget(VerifiedWrite::keyBytesStep(chosenChannel_, {}));
    timerRunning_ = started.ok();
    if (!timerRunning_) {
        // The module never started learning.
        messages_.showFailure({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error, started);
    }
    return std::nullopt;
}

DeviceResult LearnSession::markAndStartLearning(const std::array<int, Transceiver::ChannelCount>& occupied) {
    ChannelMarker mark(s_, chosenChannel_);
    if (const DeviceResult read = mark.readOthers(occupied); !read.ok()) {
        return read;
    }
    const Transceiver::KeyBytesRead present = link_.transceiver().readKeyBytes(chosenChannel_);
    if (present.failedStep != Transceiver::KeyReadStep::None) {
        return present.result;
    }
    // The chosen channel's own key bytes serve as the marker when no learned channel holds them
    // too: then nothing is written, and a learn cut short leaves the gateway as it was.
    if (!mark.heldElsewhere(present.packed)) {
        const DeviceResult started = link_.transceiver().startLearning(chosenChannel_, present.packed);
        if (started.cause != FailureCause::ReadBackDiffers) {
            return started;
        }
        // Their read may have been the misread one: a marker written and read back settles it,
        // written as every key-byte write is, in the receive mode.
        if (const DeviceResult mode = s_.setTransceiverMode(Transceiver::Receive); !mode.ok()) {
            return mode;
        }
    }
    const PackedKeys marker = mark.newMarker();
    // A marker write whose select went astray is written again; its stray copy is put back by the
    // verified write.
    if (const DeviceResult marked = VerifiedWrite(s_).keyBytes(chosenChannel_, marker); !marked.ok()) {
        return marked;  // nothing is learned into a channel whose marker is not known to be there
    }
    const DeviceResult started = link_.transceiver().startLearning(chosenChannel_, marker);
    if (started.cause == FailureCause::ReadBackDiffers) {
        messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Kanal nicht einstellbar"), started);
    }
    return started;
}

std::optional<LearnSession::Result> LearnSession::tick() {
    std::optional<Result> result;
    if (ticks_ >= MaxTicks) {
        timerRunning_ = false;
        ignoreResult(s_.writeTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
        if (tellsTimeOut_) {
            messages_.show({TextId::TimeExceeded}, TextId::NoteCaption, Icon::Error);
        }
        result = Cancelled;
    }
    // A failed read counts as still waiting; an outcome counts only when read twice.
    TransceiverOutcome outcome = TransceiverOutcome::Waiting;
    if (const DeviceResult read = link_.transceiver().readConfirmedOutcome(outcome); !read.ok()) {
        if (read.cause == FailureCause::InterfaceGone) {
            // Not a time-out: the lost interface is told as such once the dialog has closed.
            timerRunning_ = false;
            return Cancelled;
        }
        outcome = TransceiverOutcome::Waiting;
    }
    switch (outcome) {
        case TransceiverOutcome::Rejected:
            timerRunning_ = false;
            learnedChannel_ = 0;
            result = AlreadyKnown;
            break;
        case TransceiverOutcome::Success:
            timerRunning_ = false;
            learnedChannel_ = chosenChannel_;
            result = Learned;
            break;
        case TransceiverOutcome::Waiting:
            break;
    }
    ++ticks_;
    return result;
}
