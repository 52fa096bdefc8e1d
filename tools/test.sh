#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; the plain form then cross-compiles the
# Qt-free layers for Windows (tools/cross-windows.sh) and builds the Debian package and tests it
# (tools/package-test.sh). --sanitize: under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$@"
dir="$root/build"
[[ "${1:-}" == "--sanitize" ]] && dir="$root/build-sanitize"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --no-tests=error
if [[ "${1:-}" != "--sanitize" ]]; then
    # The layers without Qt compile for Windows: MinGW-w64 into build-windows/.
    bash "$root/tools/cross-windows.sh"
    bash "$root/tools/package-test.sh" "$dir"
fi
