#include "transmitters/LearnSession.h"

#include "device/I2cResult.h"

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
    s_.image().forgetKeyBytes();  // learning may set the channel's key bytes
    const DeviceResult started = link_.transceiver().startLearning(chosenChannel_);
    timerRunning_ = started.ok();
    if (!timerRunning_) {
        // The module never started learning.
        messages_.showFailure({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error, started);
    }
    return std::nullopt;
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
    std::uint8_t status = 0;
    if (const DeviceResult read =
            link_.transceiver().readTransceiverRegister(Transceiver::StatusRegister, status);
        !read.ok()) {
        if (read.cause == FailureCause::InterfaceGone) {
            // Not a time-out: the lost interface is told as such once the dialog has closed.
            timerRunning_ = false;
            return Cancelled;
        }
        status = 0;
    }
    switch (outcomeOfStatus(status)) {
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
