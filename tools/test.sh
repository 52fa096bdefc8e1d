#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; the plain form then builds the Debian
# package and tests it (tools/package-test.sh). --sanitize: under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$@"
dir="$root/build"
[[ "${1:-}" == "--sanitize" ]] && dir="$root/build-sanitize"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --no-tests=error
if [[ "${1:-}" != "--sanitize" ]]; then
    bash "$root/tools/package-test.sh" "$dir"
fi
