/*
 * Reads a monotonic clock, so differences between readings measure elapsed time, and skips sleeps
 * of zero or less.
 */
#include "device/SystemClock.h"

#include <chrono>
#include <thread>

std::int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(int milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}
