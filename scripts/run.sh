#!/usr/bin/env bash
# Installs what is missing, builds QV and starts it on the demo competition.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
exec "$build/src/app/qv" "$@"
