#pragma once

#include <array>
#include <optional>
#include <vector>

#include "device/Waits.h"
#include "gateway/SessionParts.h"

// The learn dialog's work: put the first free channel into learn mode and watch the status
// register on every 100 ms tick for at most 100 ticks. The channel select has no read-back, so
// learning starts only once the selected channel reads back a marker: key bytes no other learned
// channel holds, the chosen channel's own when they are such, else a pair written there first.
class LearnSession : private SessionParts {
public:
    // How the learn dialog ends (gateway/UserPort.h), its values named here too.
    using Result = LearnResult;
    using enum LearnResult;
    static constexpr int TickMs = Waits::DialogTickMs;
    static constexpr int MaxTicks = 100;

    explicit LearnSession(GatewaySession& session) : SessionParts(session) {}

    // Learns into this channel (index 0..31) instead of the first free one.
    void setChannel(int channelIndex) { fixedChannel_ = channelIndex; }
    // What the dialog asks the user to do; the usual request when empty.
    void setPrompt(const QString& prompt) { prompt_ = prompt; }
    const QString& prompt() const { return prompt_; }
    // Whether a window that passes without a key is told with a note (the usual), or left to the
    // caller, who asks what to do next.
    void setTellsTimeOut(bool tells) { tellsTimeOut_ = tells; }
    // Whether the dialog ended because the module waited its longest.
    bool timedOut() const { return ticks_ > MaxTicks; }

    // Runs when the dialog opens; gives a result when the dialog ends at once.
    std::optional<Result> open();
    // One timer tick; gives a result when the dialog ends.
    std::optional<Result> tick();
    bool timerRunning() const { return timerRunning_; }
    int ticks() const { return ticks_; }
    int chosenChannel() const { return chosenChannel_; }
    int learnedChannel() const { return learnedChannel_; }
    // The learned channels before learning, as the confirmed read at the start found them.
    int occupiedBefore() const { return occupiedBefore_; }

private:
    // Finds or writes the chosen channel's marker and starts learning there once it is confirmed.
    DeviceResult markAndStartLearning(const std::array<int, Transceiver::ChannelCount>& occupied);

    int ticks_ = 0;
    int fixedChannel_ = -1;
    QString prompt_;
    bool tellsTimeOut_ = true;
    int chosenChannel_ = 0;
    int occupiedBefore_ = 0;
    int learnedChannel_ = 0;
    bool timerRunning_ = false;
};
