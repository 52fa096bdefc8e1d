#pragma once

#include <functional>
#include <vector>

#include "device/Clock.h"

// A clock that advances instantly. It records every wait of the program, so tests can assert
// the exact sequence and total of waits; bus time (spendMs) advances it without a record.
class VirtualClock : public Clock {
public:
    std::int64_t nowMs() const override { return now_; }
    void sleepMs(int milliseconds) override;
    void spendMs(int milliseconds) override;

    const std::vector<int>& waits() const { return waits_; }
    std::int64_t totalWaitMs() const;
    void clearWaits() { waits_.clear(); }
    // When off, waits are recorded but time stands still: the program "skips" its waits.
    void setWaitsAdvanceTime(bool on) { waitsAdvanceTime_ = on; }
    // Called after every wait, so that a test or tool can act while a command runs.
    std::function<void()> afterWait;
    // Called where a running program would let its windows paint.
    std::function<void()> onEventsRun;
    void letEventsRun() override {
        if (onEventsRun) {
            onEventsRun();
        }
    }

private:
    std::int64_t now_ = 0;
    std::vector<int> waits_;
    bool waitsAdvanceTime_ = true;
};
