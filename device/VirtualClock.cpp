/*
 * Lets simulated time stand in for real waiting: a wait is recorded first, then added to the time
 * if that applies, then reported through the hook.
 */
#include "device/VirtualClock.h"

#include <numeric>

void VirtualClock::sleepMs(int milliseconds) {
    waits_.push_back(milliseconds);
    if (waitsAdvanceTime_ && milliseconds > 0) {
        now_ += milliseconds;
    }
    if (afterWait) {
        afterWait();
    }
}

void VirtualClock::spendMs(int milliseconds) {
    if (milliseconds > 0) {
        now_ += milliseconds;
    }
}

std::int64_t VirtualClock::totalWaitMs() const {
    return std::accumulate(waits_.begin(), waits_.end(), std::int64_t{0});
}
