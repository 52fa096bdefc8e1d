#pragma once

#include "device/SystemClock.h"

// The clock of `tk570 --simulate-latency`: the simulated gateway's bus time passes as real time,
// as on hardware (the window program's switch does the same with its event-pumping clock).
// Nothing runs meanwhile, so it simply sleeps.
class SleepingClock : public SystemClock {
public:
    void spendMs(int milliseconds) override { sleepMs(milliseconds); }
};
