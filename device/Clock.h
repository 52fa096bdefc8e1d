#pragma once

#include <cstdint>

// Every fixed wait of the program goes through this interface, so tests can run them on a
// virtual clock and assert exactly which waits happened.
class Clock {
public:
    virtual ~Clock() = default;

    virtual std::int64_t nowMs() const = 0;
    // A fixed wait of the program (10 ms before a block read, 100 ms after a mode change, ...).
    virtual void sleepMs(int milliseconds) = 0;
    // Time a device spends on the bus (report latency, a read time-out). It is no wait of the
    // program: real hardware has already spent it, a virtual clock moves on without recording it.
    virtual void spendMs(int milliseconds) { (void)milliseconds; }
    // Called after every answer report: a running program lets its windows paint here (dropping
    // user input), so that no transfer holds them still for longer than one report.
    virtual void letEventsRun() {}
};
