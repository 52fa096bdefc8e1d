// The Windows device watch as the system drives it: the device-change message the system sends to
// every top-level window reaches the program's watch as devicesChanged, once per message, after the window
// procedure has returned; other device-change events leave it quiet. Runs under wine
// (tests/windows/wine-test.sh); exit status 0 when every check holds.
#include <windows.h>

#include <dbt.h>
#include <QGuiApplication>
#include <QWindow>
#include <cstdio>

#include "hardware/DeviceWatch.h"

namespace {

int failures = 0;

void check(bool holds, const char* what) {
    std::printf("  %s  %s\n", holds ? "ok  " : "FAIL", what);
    failures += holds ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QWindow window;  // a top-level window of the program's own, as the main window is
    window.create();
    const std::unique_ptr<DeviceWatch> watch = DeviceWatch::forThisSystem();
    check(watch->isWatching(), "the watch is on");
    int changes = 0;
    bool duringTheMessage = false;
    bool insideWindowProcedure = false;
    QObject::connect(watch.get(), &DeviceWatch::devicesChanged, [&] {
        ++changes;
        duringTheMessage = duringTheMessage || insideWindowProcedure;
    });
    // Sent as Windows sends its broadcast to each top-level window (a broadcast of our own would
    // also wait on the other programs' windows).
    const HWND handle = reinterpret_cast<HWND>(window.winId());
    auto broadcast = [&](WPARAM event) {
        insideWindowProcedure = true;
        SendMessageW(handle, WM_DEVICECHANGE, event, 0);
        insideWindowProcedure = false;
        QCoreApplication::processEvents();
    };
    broadcast(DBT_DEVNODES_CHANGED);
    check(changes == 1, "a device node that came or went is told once");
    check(!duringTheMessage, "it is told after the window procedure returned");
    broadcast(DBT_DEVICEREMOVECOMPLETE);
    check(changes == 2, "a removed device is told");
    broadcast(DBT_CONFIGCHANGED);
    check(changes == 2, "a changed docking configuration is not");
    return failures == 0 ? 0 : 1;
}
