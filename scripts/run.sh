#!/usr/bin/env bash
# Installs what is missing, builds QV and starts it on the demo competition.
#
# The first run puts a copy of demo/ into the build folder and a qv.ini
# beside the executable that opens that copy with its task loaded (see
# demo-settings.sh). An existing qv.ini is left as it is, so settings saved
# in the program survive the next run; remove it to start over on the demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
"$root/scripts/demo-settings.sh" "$build"
exec "$build/qv" "$@"
