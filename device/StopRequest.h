#pragma once

#include <atomic>

// A request to stop at the next safe point, set from a signal handler (so it is a lock-free
// atomic and nothing else). Once it is set the running transaction still ends as it would, but
// no new one starts, except the one that puts the radio module back into its resting mode.
class StopRequest {
public:
    void request(int signalNumber) noexcept { signal_.store(signalNumber, std::memory_order_relaxed); }
    // The signal that asked, or 0.
    int signalNumber() const noexcept { return signal_.load(std::memory_order_relaxed); }
    bool requested() const noexcept { return signalNumber() != 0; }

private:
    std::atomic<int> signal_{0};
    static_assert(std::atomic<int>::is_always_lock_free);
};
