// What the track views share in reading a pilot's track file: the file
// opened by the pilot's number, each line taken as the program-wide
// current fix, and a fix's time as its label.
#pragma once

#include "core/program_state.h"
#include "core/track_file.h"
#include "scoring/track_reader.h"

#include <string>

namespace qv {

// The pilot's track file in Pilotdata_Directory (nnnnnTRK.csv, the name
// matched without regard to case). False when it cannot be read.
bool Open_Pilot_Track(Track_Reader& reader, const Program_State& state, Integer pilot);
// Current_Fix := the line's position, time and altitude; its speed and
// climb stay for the caller to compute.
Track_Fix& Take_Fix(Program_State& state, const Track_Line& line);
// The fix's local date and time, as the system writes a date with time.
std::string Fix_Time_Text(const Program_State& state, Long gps_seconds);

} // namespace qv
