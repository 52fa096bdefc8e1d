#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. --sanitize: under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$@"
dir="$root/build"
[[ "${1:-}" == "--sanitize" ]] && dir="$root/build-sanitize"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure --no-tests=error
