#include "transmitters/SearchSession.h"

#include "device/I2cResult.h"

using Icon = UserMessage::Icon;

std::optional<int> SearchSession::open() {
    if (!link_.hasInterface()) {
        messages_.show({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error);
        return NotFound;
    }
    ticks_ = 0;
    timerRunning_ = true;
    return std::nullopt;
}

std::optional<int> SearchSession::tick() {
    std::optional<int> result;
    if (ticks_ >= MaxTicks) {
        timerRunning_ = false;
        messages_.show({TextId::TimeExceeded}, TextId::NoteCaption, Icon::Error);
        result = NotFound;
    }
    std::uint8_t status = 0;
    if (link_.transceiver().readTransceiverRegister(Transceiver::StatusRegister, status) !=
        I2cResult::Success) {
        timerRunning_ = false;
        messages_.show({TextId::ReadError}, TextId::ErrorCaption,
                       Icon::Error);  // the search ended without finding: say why
        return NotFound;
    }
    switch (outcomeOfStatus(status)) {
        case TransceiverOutcome::Rejected:
            timerRunning_ = false;
            result = Unknown;
            break;
        case TransceiverOutcome::Success: {
            timerRunning_ = false;
            std::uint8_t channel = 0;
            std::uint8_t key = 0;
            // A channel or key that was not read would select another transmitter's row.
            if (link_.transceiver().readTransceiverRegister(Transceiver::ChannelRegister, channel) !=
                    I2cResult::Success ||
                link_.transceiver().readTransceiverRegister(Transceiver::KeyNumberRegister, key) !=
                    I2cResult::Success) {
                messages_.show({TextId::ReadError}, TextId::ErrorCaption, Icon::Error);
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
