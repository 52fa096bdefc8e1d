#pragma once

#include "device/SystemClock.h"

// The clock of the running program: while it waits, windows keep painting, timers keep running
// and the dialogs of the command, the progress window and the simulator window take input; input
// meant for the window running the command is dropped (see InputDropper), so no second command
// can start, then or after the wait.
class EventPumpingClock : public SystemClock {
public:
    void sleepMs(int milliseconds) override;
    // A simulated device's bus time passes as real time too, so that transfers take as long as
    // on hardware, and the windows keep painting meanwhile.
    void spendMs(int milliseconds) override { sleepMs(milliseconds); }
    // Paints and runs timers between the reports of a transfer; see sleepMs() for the input.
    void letEventsRun() override;
};
