#!/usr/bin/env bash
# Cross-compiles the layers that need no Qt (device/, sim/) and their device-layer tests for
# Windows with MinGW-w64, into build-windows/ (or the folder given), and runs the tests under wine.
# Installs the compiler, GoogleTest's sources and wine64 when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="${1:-$root/build-windows}"

missing=()
for package in g++-mingw-w64-x86-64-posix googletest wine64; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root/tools/windows-core" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/tools/mingw-w64.cmake"
cmake --build "$dir"

# A wine prefix of its own beside the build (made at the first run, about 10 s), without wine's
# own messages. Debian's wine64 package puts its loader outside the PATH.
export WINEPREFIX="$dir/wine-prefix" WINEDEBUG=-all
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
# The death test's child must share its parent's folder, but Windows starts the child afresh, and
# the fixture names a folder of its own for every process.
"$wine" "$dir/tk570_device_tests.exe" --gtest_brief=1 \
    --gtest_filter=-SimulatorSessionDeathTest.AProgramThatDiedLeavesTheFileFree
