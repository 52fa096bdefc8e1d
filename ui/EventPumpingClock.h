#pragma once

#include "device/SystemClock.h"

// The clock of the running program: while it waits, windows keep painting and timers keep
// running, but user input is dropped (see InputDropper), so no second command can start, then
// or after the wait.
class EventPumpingClock : public SystemClock {
public:
    void sleepMs(int milliseconds) override;
};
