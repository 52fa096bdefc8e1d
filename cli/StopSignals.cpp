/*
 * Turns the first termination signal into a request to stop and the second into an immediate exit.
 * install puts the StopRequest in a file-level pointer that the handler reads, so that object has
 * to outlive the handlers. nameOf turns a signal number into text.
 */
#include "cli/StopSignals.h"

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
        // _exit runs no exit handlers and flushes no streams, work that is not allowed inside a
        // signal handler.
        _exit(StopSignals::exitStatusOf(signalNumber));  // the second one: at once
    }
    theStopRequest->request(signalNumber);
}

}  // namespace

void StopSignals::install(StopRequest& stop) {
    // Set before a handler is registered, since askToStop uses the pointer without a null check.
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
    for (int signalNumber : {SIGINT, SIGTERM}) {
        std::signal(signalNumber, askToStop);
    }
#endif
}

QString StopSignals::nameOf(int signalNumber) {
    switch (signalNumber) {
        case SIGINT:
            return QStringLiteral("SIGINT");
        case SIGTERM:
            return QStringLiteral("SIGTERM");
#ifndef _WIN32
        case SIGHUP:
            return QStringLiteral("SIGHUP");
#endif
        default:
            return QStringLiteral("signal %1").arg(signalNumber);
    }
}
