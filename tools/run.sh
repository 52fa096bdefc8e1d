#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on the built-in simulated gateway.
# Arguments are passed on to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
exec "$root/build/app/tk570-konfigurator" --simulate "$@"
