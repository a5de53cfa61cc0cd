#!/usr/bin/env bash
# Sets up the folder of a QV executable to start on the demo competition:
# a copy of demo/ in that folder (so the program's own writes, such as the
# activity log and COMP.INI, stay out of the repository) and a qv.ini beside
# the executable that opens that copy with its task loaded and one Garmin
# port configured. An existing qv.ini is left as it is.
#   demo-settings.sh <folder of the qv executable>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "$1" && pwd)

ini="$dir/qv.ini"
if [ ! -e "$ini" ]; then
  comp="$dir/demo"
  [ -e "$comp" ] || cp -R "$root/demo" "$comp"
  mkdir -p "$dir/work"
  printf '%s\r\n' \
    '[QVGPS]' \
    'SCORE_A_COMP=Y' \
    "QV_WORK_DIRECTORY=$dir/work" \
    "IGC_PILOTDATA_DIRECTORY=$dir/work" \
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
