#include "transmitters/LearnSession.h"

#include "device/I2cResult.h"

using Icon = UserMessage::Icon;

std::optional<int> LearnSession::open() {
    if (!s_.activeHandle) {
        s_.message({108}, 109, Icon::Error);
        return AlreadyKnown;
    }
    ticks_ = 0;
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    if (s_.transceiver.readChannelBitmap(s_.activeHandle, occupied, count) != I2cResult::Success) {
        s_.message({108}, 109, Icon::Error);
        return std::nullopt;  // the dialog waits for Cancel
    }
    chosenChannel_ = 0;
    for (int index = 0; index < Transceiver::ChannelCount; ++index) {
        s_.clock.sleepMs(10);
        if (occupied[static_cast<std::size_t>(index)] == 0) {
            chosenChannel_ = index;
            break;
        }
    }
    timerRunning_ = s_.transceiver.startLearning(s_.activeHandle, chosenChannel_) == I2cResult::Success;
    if (!timerRunning_) {
        s_.message({108}, 109, Icon::Error);  // the module never started learning
    }
    return std::nullopt;
}

std::optional<int> LearnSession::tick() {
    std::optional<int> result;
    if (ticks_ >= MaxTicks) {
        timerRunning_ = false;
        s_.transceiver.writeTransceiverRegister(s_.activeHandle, Transceiver::ModeRegister,
                                                Transceiver::Resting);
        s_.message({132}, 113, Icon::Error);
        result = Cancelled;
    }
    std::uint8_t status = 0;
    if (s_.transceiver.readTransceiverRegister(s_.activeHandle, Transceiver::StatusRegister, status) !=
        I2cResult::Success) {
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
