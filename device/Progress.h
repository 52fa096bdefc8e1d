#pragma once

// The progress of a long operation, told while it runs and before it goes on: begin with the
// number of steps, then set a position or advance by steps, and end.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void begin(int maximum) = 0;
    virtual void set(int position) = 0;
    virtual void step(int steps = 1) = 0;
    virtual void end() = 0;
};
