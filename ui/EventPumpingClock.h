#pragma once

#include "device/SystemClock.h"

// The clock of the running program: while it waits, windows keep painting and timers keep
// running, but no user input is handled, so no second command can start.
class EventPumpingClock : public SystemClock {
public:
    void sleepMs(int milliseconds) override;
};
