#pragma once

#include <functional>
#include <vector>

#include "bench/CaseRun.h"

// One flow an installer runs: what comes before it, and the flow that is measured.
struct TransferCase {
    const char* name;
    std::function<void(CaseRun&)> prepare;
    std::function<void(CaseRun&)> operation;

    // The flows the benchmark and the probes measure, in their order.
    static const std::vector<TransferCase>& all();
};
