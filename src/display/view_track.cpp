/*
 * Opens a pilot's track file by number and passes its lines on through the one Current_Fix of the
 * program state.
 */
#include "view_track.h"

#include "core/date_time.h"
#include "core/pilot_files.h"
#include "core/time_base.h"

namespace qv {

bool Open_Pilot_Track(Track_Reader& reader, const Program_State& state, Integer pilot) {
    return reader.Open(state.Pilotdata_Directory, Five_Digit_Number(pilot) + "TRK.csv");
}

Track_Fix& Take_Fix(Program_State& state, const Track_Line& line) {
    // The returned reference is the shared fix itself, so the next line taken overwrites it.
    Track_Fix& fix = state.Current_Fix;
    fix.Lat = line.Lat;
    fix.Lon = line.Lon;
    fix.Fix_Time = line.Fix_Time;
    fix.Altitude = line.Altitude;
    return fix;
}

std::string Fix_Time_Text(const Program_State& state, Long gps_seconds) {
    return Format_General_Date(Seconds_To_Local_Date(gps_seconds, state.Time_Zone));
}

} // namespace qv
