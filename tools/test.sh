#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; the plain form then builds the Windows
# programs and proves them under wine (tools/cross-windows.sh) and builds the Debian package and
# tests it (tools/package-test.sh). --sanitize: under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$@"
dir="$root/build"
[[ "${1:-}" == "--sanitize" ]] && dir="$root/build-sanitize"
export QT_QPA_PLATFORM=offscreen
# The tests' scratch files live in memory where the machine has it: the program syncs every file
# it writes, and on a disk busy with a build that wait alone made the fault matrix three times
# slower. Open to all like /tmp, for the test that runs the command line as another user.
if [[ -d /dev/shm && -w /dev/shm ]]; then
    TMPDIR=$(mktemp -d /dev/shm/tk570-tests.XXXXXX)
    chmod 1777 "$TMPDIR"
    export TMPDIR
    trap 'rm -rf "$TMPDIR"' EXIT
fi
# Side by side on every core; the tests that time a hand or the driver run alone (RUN_SERIAL).
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)"
if [[ "${1:-}" != "--sanitize" ]]; then
    # The Windows programs and their installer, MinGW-w64 into build-windows/, under wine.
    bash "$root/tools/cross-windows.sh"
    TMPDIR=/tmp bash "$root/tools/package-test.sh" "$dir"
fi
