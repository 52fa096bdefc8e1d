#pragma once

#include "device/Progress.h"

// A stretch of an enclosing progress, for a part of the operation that tells its own positions:
// they count from the stretch's first step on. Begin and end belong to the whole.
class ProgressSection : public Progress {
public:
    ProgressSection(Progress& whole, int first) : whole_(whole), first_(first) {}
    void begin(int /*maximum*/) override {}
    void set(int position) override { whole_.set(first_ + position); }
    void step(int steps = 1) override { whole_.step(steps); }
    void end() override {}

private:
    Progress& whole_;
    int first_;
};
