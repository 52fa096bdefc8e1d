#pragma once

#include <string>

class StopRequest;

// SIGINT, SIGTERM and SIGHUP (on Windows SIGINT, SIGTERM and SIGBREAK, the console's Ctrl+C and
// Ctrl+Break) ask the command line to stop at its next safe point: the first one sets the stop
// request, a second one ends the program at once. The journal of a cut transfer is on disk before
// its first write, so it is kept either way.
class StopSignals {
public:
    // Installs the handlers for the one stop request of the program.
    static void install(StopRequest& stop);
    // "SIGINT" and the like.
    static std::string nameOf(int signalNumber);
    // 128 + the signal's number, as a shell reports a program a signal ended: 130 for SIGINT.
    static int exitStatusOf(int signalNumber) { return 128 + signalNumber; }
};
