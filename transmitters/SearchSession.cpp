#include "transmitters/SearchSession.h"

#include "device/I2cResult.h"

using Icon = UserMessage::Icon;

std::optional<int> SearchSession::open() {
    if (!s_.activeHandle) {
        s_.message({108}, 109, Icon::Error);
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
        s_.message({132}, 113, Icon::Error);
        result = NotFound;
    }
    std::uint8_t status = 0;
    if (s_.transceiver.readTransceiverRegister(s_.activeHandle, Transceiver::StatusRegister, status) !=
        I2cResult::Success) {
        timerRunning_ = false;
        s_.message({107}, 109, Icon::Error);  // the search ended without finding: say why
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
            if (s_.transceiver.readTransceiverRegister(s_.activeHandle, Transceiver::ChannelRegister,
                                                       channel) != I2cResult::Success ||
                s_.transceiver.readTransceiverRegister(s_.activeHandle, Transceiver::KeyNumberRegister,
                                                       key) != I2cResult::Success) {
                s_.message({107}, 109, Icon::Error);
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
