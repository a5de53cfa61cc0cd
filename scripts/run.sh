#!/usr/bin/env bash
# Installs what is missing, builds QV and starts it on the demo competition.
#
# The first run puts a copy of demo/ into the build folder (so the program's
# own writes, such as the activity log and COMP.INI, stay out of the
# repository) and a qv.ini beside the executable that opens that copy with
# its task loaded and one Garmin port configured. An existing qv.ini is left
# as it is, so settings saved in the program survive the next run; remove it
# to start over on the demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"

ini="$build/qv.ini"
if [ ! -e "$ini" ]; then
  comp="$build/demo"
  [ -e "$comp" ] || cp -R "$root/demo" "$comp"
  mkdir -p "$build/work"
  printf '%s\r\n' \
    '[QVGPS]' \
    'SCORE_A_COMP=Y' \
    "QV_WORK_DIRECTORY=$build/work" \
    "IGC_PILOTDATA_DIRECTORY=$build/work" \
    "QV_COMP_DIRECTORY=$comp" \
    'TIMEZONE=2' \
    '[RACE]' \
    'USE_RACE_XML_OR_DB=X' \
    '[COMP]' \
    'COMP_ID=DEMOQV' \
    'USE_RACE=N' \
    '[GARMIN]' \
    'GARMIN_PORTS_USED=1' \
    'GARMIN_COMPORT1=1' \
    'SWITCH_OFF_GPS_AFTER_DOWNLOAD=N' \
    'GARMIN_BUFFER_SIZE=1024' >"$ini"
fi
exec "$build/qv" "$@"
