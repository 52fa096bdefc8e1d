#!/usr/bin/env bash
# Builds the libraries the Windows programs need, from Debian's own source packages with
# MinGW-w64: Qt's qtbase (static, release) and hidapi (static). Installs them into a cache folder
# outside the clone, keyed by the versions and the configure options, so a second run finds them
# and takes seconds. Prints where the time went on standard error; the last line of its standard
# output is the install prefix.
#
# A cross build of Qt 6 needs the host tools (moc, rcc, uic) of the same version beside it: they
# come from Debian's own Qt (qt6-base-dev). The cache folder is $TK570_QT_WINDOWS_CACHE, or
# ~/.cache/tk570-qt-windows. The source packages come from the mirror the system's own packages
# come from, through a sources file of this script's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache="${TK570_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tk570-qt-windows}"
jobs="${TK570_BUILD_JOBS:-$(nproc)}"
source "$root/tools/step-times.sh"

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if [[ ${#missing[@]} -gt 0 ]]; then
        echo "Installing: ${missing[*]}" >&2
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
    fi
}
install_missing qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev \
    xz-utils perl python3 libhidapi-dev
echo "Windows libraries:" >&2
step "tools"

# What the programs use of Qt: Core, Gui (with the PDF writer) and Widgets, and the Windows
# platform plugin. Everything else is left out. Two traps of 6.4.2: Debian's tarball lacks the
# tablet header wintab.h (so no tablet events), and the Windows platform plugin fails to link
# without Direct2D (so it stays on).
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
hidapi_version=$(dpkg-query -W -f='${Version}' libhidapi-dev)
options=(
    -release -static -nomake examples -nomake tests
    -no-feature-network -no-feature-sql -no-feature-dbus -no-opengl -no-feature-vulkan
    -no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-feature-testlib
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-textodfwriter
    -no-feature-movie -no-feature-sessionmanager -no-feature-jpeg -no-feature-tabletevent
)
toolchain_sum=$(sha256sum "$root/tools/mingw-w64.cmake" | cut -c1-16)
key=$(printf '%s\n' "$qt_version" "$hidapi_version" "${options[@]}" "$toolchain_sum" | sha256sum | cut -c1-12)
home="$cache/${qt_version//[^A-Za-z0-9.]/_}-$key"
prefix="$home/install"
if [[ -f "$prefix/.complete" ]]; then
    step "cached"
    echo "$prefix"
    exit 0
fi

sources=/etc/apt/sources.list.d/tk570-deb-src.sources
if [[ ! -f $sources ]]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    "${sudo[@]}" tee "$sources" >/dev/null <<EOF
Types: deb-src
URIs: ${uri:-http://deb.debian.org/debian}
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo[@]}" apt-get update -qq
fi
# The downloaded source packages are kept: a rebuild with other options fetches nothing.
downloads="$cache/sources"
mkdir -p "$downloads"
fetch() { # package version: the unpacked source folder
    local folder
    folder=$(find "$downloads" -maxdepth 1 -type d -name "$1-*" | head -n 1)
    if [[ -z $folder ]]; then
        (cd "$downloads" && apt-get source -qq "$1=$2" >"$downloads/$1.log" 2>&1) ||
            { tail -n 20 "$downloads/$1.log" >&2; exit 1; }
        folder=$(find "$downloads" -maxdepth 1 -type d -name "$1-*" | head -n 1)
    fi
    echo "$folder"
}
base_src=$(fetch qt6-base "$qt_version")
hidapi_src=$(fetch hidapi "$hidapi_version")
step "sources"

rm -rf "$home/build-base" "$home/build-hidapi" "$prefix"
host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6/Qt6Config.cmake$')")")
mkdir -p "$home/build-base"
(cd "$home/build-base" &&
    "$base_src/configure" -prefix "$prefix" -xplatform win32-g++ \
        -device-option CROSS_COMPILE=x86_64-w64-mingw32- "${options[@]}" \
        -qt-host-path /usr -- \
        -DCMAKE_TOOLCHAIN_FILE="$root/tools/mingw-w64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" >"$home/configure-base.log" 2>&1) ||
    { tail -n 40 "$home/configure-base.log" >&2; exit 1; }
step "configure qtbase"
cmake --build "$home/build-base" --parallel "$jobs" >"$home/build-base.log" 2>&1 ||
    { grep -m 20 -B 2 -A 10 'error' "$home/build-base.log" >&2 || tail -n 40 "$home/build-base.log" >&2; exit 1; }
step "build qtbase ($jobs jobs)"
cmake --install "$home/build-base" >/dev/null
step "install qtbase"

# hidapi: its Windows backend (windows/hid.c) as a static library.
cmake -S "$hidapi_src" -B "$home/build-hidapi" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/tools/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DHIDAPI_WITH_TESTS=OFF >"$home/build-hidapi.log" 2>&1 &&
    cmake --build "$home/build-hidapi" >>"$home/build-hidapi.log" 2>&1 &&
    cmake --install "$home/build-hidapi" >>"$home/build-hidapi.log" 2>&1 ||
    { tail -n 40 "$home/build-hidapi.log" >&2; exit 1; }
step "hidapi"

touch "$prefix/.complete"
all_steps
echo "$prefix"
