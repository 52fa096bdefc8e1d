#pragma once

#include "device/Clock.h"

// The wall clock: waits really sleep the calling thread.
class SystemClock : public Clock {
public:
    std::int64_t nowMs() const override;
    void sleepMs(int milliseconds) override;
};
