#!/usr/bin/env bash
# Builds TK570 Konfigurator for 64-bit Windows with MinGW-w64 into build-windows/ (or the folder
# given) and proves it under wine:
#   core/      the layers that need no Qt (device/, sim/) and their device-layer tests, run under wine;
#   programs/  the window program, tk570 and tk570-hardware-check with a static Qt and hidapi
#              (tools/build-qt-windows.sh builds them from Debian's sources once, then takes them
#              from its cache), and the installer tk570-konfigurator-<version>-setup.exe;
# then tests/windows/wine-test.sh installs the installer under wine and runs the programs.
# Installs what is missing (the compiler, GoogleTest's sources, wine64, nsis, the picture tools).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="${1:-$root/build-windows}"

missing=()
for package in g++-mingw-w64-x86-64-posix googletest wine64 nsis librsvg2-bin icoutils qt6-translations-l10n \
    xvfb xauth xdotool openbox imagemagick x11-utils fonts-wine; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

source "$root/tools/step-times.sh"

core="$dir/core"
cmake -S "$root/tools/windows-core" -B "$core" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/tools/mingw-w64.cmake" >/dev/null
cmake --build "$core"

# A wine prefix and a home of their own beside the build (made at the first run, about 10 s),
# without wine's own messages, and without menu entries or file types written for the desktop:
# wine's desktop integration (winemenubuilder) would leave an uncompiled MIME folder in the user's
# home, which slows every Qt file dialog there. Debian's wine64 package puts its loader outside
# the PATH.
mkdir -p "$core/home"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
# The death test's child must share its parent's folder, but Windows starts the child afresh, and
# the fixture names a folder of its own for every process.
HOME="$core/home" WINEPREFIX="$core/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d \
    "$wine" "$core/tk570_device_tests.exe" --gtest_brief=1 \
    --gtest_filter=-SimulatorSessionDeathTest.AProgramThatDiedLeavesTheFileFree
step "device-layer tests"

prefix=$(bash "$root/tools/build-qt-windows.sh" | tail -n 1)
step "Qt and hidapi"
programs="$dir/programs"
"$prefix/bin/qt-cmake" -S "$root" -B "$programs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTK570_WERROR=ON \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$programs"
step "programs and installer"

bash "$root/tests/windows/wine-test.sh" "$programs"
step "under wine"
echo "Windows build, where the time went:" >&2
all_steps
