/*
 * Turns stop signals into a request on one shared StopRequest. install() stores its address and
 * registers askToStop(), which runs on each signal and either sets the request or, if it is
 * already set, ends the process.
 */
#include "hardware/StopSignals.h"

#include <csignal>
#include <cstdlib>

#include "device/StopRequest.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

StopRequest* theStopRequest = nullptr;

extern "C" void askToStop(int signalNumber) {
    if (theStopRequest->requested()) {
        // _exit runs no exit handlers and flushes no streams, which makes it usable inside a
        // signal handler.
        _exit(StopSignals::exitStatusOf(signalNumber));  // the second one: at once
    }
    theStopRequest->request(signalNumber);
}

}  // namespace

void StopSignals::install(StopRequest& stop) {
    // Set before any handler is registered, because askToStop() uses the pointer without a null
    // test; stop must outlive the handlers.
    theStopRequest = &stop;
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    // Reads and writes of the interface go on; a wait for an answer sees EINTR and waits on.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signalNumber, &action, nullptr);
    }
#else
    for (int signalNumber : {SIGINT, SIGTERM, SIGBREAK}) {
        std::signal(signalNumber, askToStop);
    }
#endif
}

std::string StopSignals::nameOf(int signalNumber) {
    switch (signalNumber) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
#ifdef _WIN32
        case SIGBREAK:
            return "SIGBREAK";
#else
        case SIGHUP:
            return "SIGHUP";
#endif
        default:
            return "signal " + std::to_string(signalNumber);
    }
}
