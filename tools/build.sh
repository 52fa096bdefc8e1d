#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build"
# Warnings are errors: a command added without its dispatch or enable rule does not build.
options=(-DTK570_WERROR=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
    dir="$root/build-sanitize"
    options+=(-DTK570_SANITIZE=ON -DTK570_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S "$root" -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir"
