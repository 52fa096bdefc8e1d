#include "transmitters/SearchSession.h"

using Icon = UserMessage::Icon;

std::optional<SearchSession::Result> SearchSession::open() {
    if (!link_.hasInterface()) {
        messages_.show({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error);
        return NotFound;
    }
    ticks_ = 0;
    timerRunning_ = true;
    return std::nullopt;
}

std::optional<SearchSession::Result> SearchSession::tick() {
    std::optional<Result> result;
    if (ticks_ >= MaxTicks) {
        timerRunning_ = false;
        messages_.show({TextId::TimeExceeded}, TextId::NoteCaption, Icon::Error);
        result = NotFound;
    }
    // An outcome counts only when read twice: 0x00 misread as 0xFF is no key press.
    TransceiverOutcome outcome = TransceiverOutcome::Waiting;
    if (const DeviceResult read = link_.transceiver().readConfirmedOutcome(outcome); !read.ok()) {
        timerRunning_ = false;
        // The search ended without finding: say why. A lost interface is told as such once the
        // dialog has closed.
        if (read.cause != FailureCause::InterfaceGone) {
            messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        }
        return NotFound;
    }
    switch (outcome) {
        case TransceiverOutcome::Rejected:
            timerRunning_ = false;
            result = Unknown;
            break;
        case TransceiverOutcome::Success: {
            timerRunning_ = false;
            std::uint8_t channel = 0;
            std::uint8_t key = 0;
            // A channel or key that was not read, or misread, would select another transmitter's
            // row: each counts when two reads agree.
            DeviceResult read =
                link_.transceiver().readConfirmedRegister(Transceiver::ChannelRegister, channel);
            if (read.ok()) {
                read = link_.transceiver().readConfirmedRegister(Transceiver::KeyNumberRegister, key);
            }
            if (!read.ok()) {
                messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
                result = NotFound;
                break;
            }
            foundChannel_ = channel;
            foundKey_ = key;
            result = Found;
            break;
        }
        case TransceiverOutcome::Waiting:
            break;
    }
    ++ticks_;
    return result;
}
