// Score up to the cursor: in distance mode of the full-screen zoom view a
// Shift click re-scores the current pilot as if the flight had ended at the
// cursor, short of the chosen reference task point. The texts, the two log
// records and the changed score state are here; the window asks, draws the
// cursor line and has the scoring window walk the task again.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <string>

namespace qv {

// " Scoring pilot up to cursor position 001.234 km short of NAME  ".
std::string Cursor_Score_Text(double distance_km, const std::string& reference_name);
// The confirmation asked before anything changes.
std::string Cursor_Score_Question(double distance_km, const std::string& reference_name);
inline constexpr const char* Cursor_Score_Goal_Question =
    "This pilot got to goal. \r\n Do you want to cancel this ?";

// The activity-log record "CURSORSCORE" and the problem-log record with the
// text; from then on Accept refuses the pilot. False when the problem log
// could not be written.
bool Record_Cursor_Score(Program_State& state, Services& services, const std::string& text);

// Resets the pilot's score state and puts him at the cursor: closest to
// the reference row at the cursor, that row his target, airborne and
// started. What he was scored for before the reference row (take-off,
// start, the rows reached) is kept, so the walk scores the flight up to
// the cursor.
void Apply_Cursor_Score(Program_State& state, const Lat_Lon& cursor, Integer reference_index,
                        double distance_km);

} // namespace qv
