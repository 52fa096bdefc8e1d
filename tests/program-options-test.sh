#!/usr/bin/env bash
# The window program's and the hardware check's own options, run as the user runs them: --help and
# --version answer without a display and without touching a gateway, an unknown option or a stray
# argument is a usage error (status 2) that points to the help, and Qt's options are taken.
#
# Usage: program-options-test.sh <build-dir> <version>
set -uo pipefail
build=$1
version=$2
window=$build/app/tk570-konfigurator
check=$build/hardware/tk570-hardware-check
failed=0

# case <expected status> <expected line of the output> <language> <program> [arguments...]
# Runs without a display; the line must stand whole in standard output and error together.
case_() {
    local status=$1 line=$2 language=$3
    shift 3
    local output got
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG="$language" LC_ALL= "$@" 2>&1 </dev/null)
    got=$?
    if [[ $got -ne $status ]] || ! grep -qxF -- "$line" <<<"$output"; then
        echo "$(basename "$1") ${*:2}: status $got (expected $status), output:"
        sed 's/^/    /' <<<"$output"
        echo "    expected the line: $line"
        failed=1
    fi
}

case_ 0 "tk570-konfigurator $version" C.UTF-8 "$window" --version
case_ 0 "tk570-konfigurator $version" C.UTF-8 "$window" -v
case_ 0 "tk570-konfigurator $version" C.UTF-8 "$window" -platform offscreen --version
case_ 0 "Usage: tk570-konfigurator [options]" C.UTF-8 "$window" --help
case_ 0 "Aufruf: tk570-konfigurator [Optionen]" de_DE.UTF-8 "$window" -h
case_ 0 "  --simulate[=DATEI]                Arbeitet mit dem simulierten Gateway (seiner Zustandsdatei oder der vorgegebenen) und zeigt dessen Fenster." \
    de_DE.UTF-8 "$window" --simulate --help
case_ 2 "tk570-konfigurator: unknown option \"--simulated\"" C.UTF-8 "$window" -platform offscreen --simulated
case_ 2 "Try 'tk570-konfigurator --help'." C.UTF-8 "$window" -platform offscreen --simulated
case_ 2 "tk570-konfigurator: unexpected argument \"gateway.txt\"" C.UTF-8 "$window" -platform offscreen \
    --simulate gateway.txt
case_ 2 "tk570-konfigurator: unbekannte Option „-x“" de_DE.UTF-8 "$window" -platform offscreen -x
# The simulated gateway's faults: only with --simulate, each as KIND@N, each kind once; refused
# before a window opens or the state file is touched.
case_ 0 "  --simulate-fault=KIND@N           Let the simulated gateway fail, counted from the start: unplug pulls the interface before report N, nack leaves transaction N unacknowledged, invert inverts data byte N (written or read), silent leaves report N unanswered; repeatable, each KIND once." \
    C.UTF-8 "$window" --help
case_ 2 "tk570-konfigurator: --simulate-fault works only with --simulate" C.UTF-8 "$window" -platform offscreen \
    --simulate-fault=nack@3
case_ 2 "tk570-konfigurator: --simulate-fault \"nack@0\": expected KIND@N, KIND unplug, nack, invert or silent, N a whole number from 1" \
    C.UTF-8 "$window" -platform offscreen --simulate=/nonexistent/gateway.txt --simulate-fault=nack@0
case_ 2 "tk570-konfigurator: --simulate-fault: invert is given twice" C.UTF-8 "$window" -platform offscreen \
    --simulate=/nonexistent/gateway.txt --simulate-fault=invert@3 --simulate-fault=invert@9
case_ 2 "tk570-konfigurator: --simulate-fault „sometimes“: erwartet ART@N, ART unplug, nack, invert oder silent, N eine ganze Zahl ab 1" \
    de_DE.UTF-8 "$window" -platform offscreen --simulate=/nonexistent/gateway.txt --simulate-fault=sometimes

# --hid takes the HID library for the real interfaces: no simulated gateway behind it.
case_ 0 "  --hid                             Reach the interfaces through the HID library (hidapi) instead of the kernel's iowarrior driver." \
    C.UTF-8 "$window" --help
case_ 2 "tk570-konfigurator: --hid geht nicht mit --simulate" de_DE.UTF-8 "$window" -platform offscreen \
    --simulate=/nonexistent/gateway.txt --hid
case_ 0 "  --hid          Reaches the interfaces through the HID library (hidapi) instead" C.UTF-8 "$check" --help
case_ 0 "tk570-hardware-check $version" C.UTF-8 "$check" --version
case_ 0 "Usage: tk570-hardware-check [options]" C.UTF-8 "$check" --help
case_ 2 "tk570-hardware-check: Unknown option 'all'." C.UTF-8 "$check" --all
case_ 2 "tk570-hardware-check: unexpected argument \"now\"" C.UTF-8 "$check" now

exit $failed
