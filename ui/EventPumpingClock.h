#pragma once

#include <chrono>

#include "device/SystemClock.h"

// The clock of the running program: while it waits, windows keep painting, timers keep running
// and the dialogs of the command, the progress window and the simulator window take input. The
// window running the command has its fields and commands disabled meanwhile (see BusyLook), so
// nothing typed there starts a second command, then or after the wait.
class EventPumpingClock : public SystemClock {
public:
    // Waits at least the time asked and hardly longer: a wait of 1 ms is as common as one of
    // 100 ms (an IO-Warrior56's report latency), and event-loop timers may wake up a whole
    // millisecond late.
    void sleepMs(int milliseconds) override;
    // A simulated device's bus time passes as real time too, so that transfers take as long as
    // on hardware, and the windows keep painting meanwhile. A report that came late makes the
    // next one come that much sooner, so that the bus time adds up as the device's latency says.
    void spendMs(int milliseconds) override;
    // Paints and runs timers between the reports of a transfer; see sleepMs() for the input.
    void letEventsRun() override;

private:
    using Moment = std::chrono::steady_clock::time_point;
    // Handles events until the moment, then sleeps the rest precisely; returns how late it woke.
    static std::chrono::nanoseconds waitUntil(Moment due);

    // How much later than due the last bus time ended, still to be made up.
    std::chrono::nanoseconds busLate_{0};
};
