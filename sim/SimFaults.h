#pragma once

#include <cstdint>
#include <set>

// Fault switches of a simulated interface. A count n > 0 makes the n-th event from now fail
// once (1 = the next one); 0 switches the fault off.
struct SimFaults {
    std::set<std::uint8_t> missingDevices;  // bus addresses (write form) where nothing answers
    int nackTransaction = 0;                // the n-th I2C transaction is not acknowledged
    int unplugBeforeReport = 0;             // the interface is pulled just before the n-th request report
    int silentReport = 0;      // the n-th request report is carried out, but no answer to it comes back
    int shortAnswer = 0;       // the n-th answer report comes back one byte short
    int shortWrite = 0;        // the n-th request report is taken short and not carried out
    int readTimeout = 0;       // the n-th answer report is lost: the read runs into the time-out
    int unsettledAnswers = 0;  // the next 64-byte write is answered n times "not settled" (byte 2) first
    int lateAnswer = 0;        // the n-th answer report comes lateAnswerMs after its latency
    int lateAnswerMs = 0;
    // The n-th data byte on the bus (a byte after a device's address, written or read) arrives
    // inverted, acknowledged all the same: noise, which the bus has no checksum against. A byte
    // written reaches the device inverted; a byte read reaches the PC inverted, the device keeps it.
    int invertedByte = 0;
    bool sticky = false;  // a fault that fired fails every later event of its kind too

    // Counts an event down; true when this event is one that fails.
    bool fires(int& countdown) const {
        if (countdown <= 0 || --countdown != 0) {
            return false;
        }
        if (sticky) {
            countdown = 1;
        }
        return true;
    }
};
