// Per-fix flight measures: ground speed and climb rate between the
// previous and the current fix, the altitude and climb extremes, the
// ceiling and speed-limit checks with the colour of the segment drawn to
// the fix, and the landing detection from a run of stationary fixes. Also
// Reset_Pilot_Score, which puts the current pilot's score state back to its
// starting values before a scan.
//
// They work on state.Current_Pilot, Current_Fix, Previous_Fix and
// Segment_Colour, and write their reasoning into the analysis list.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "scan_context.h"

namespace qv {

// Puts every per-flight field of Current_Pilot back to its starting value,
// the leading state included, so that nothing of one pilot's score reaches
// the next. Kept: the pilot's number and name, the RACE id and the
// problem-log note. A score up to the cursor is undone with the rest.
// With CHECK_FOR_TAKEOFF "N" the pilot is airborne from the take-off window
// opening, and with the start on the take-off row the start is taken then.
// Also clears Goal_Area_Entered.
void Reset_Pilot_Score(Program_State& state);

// Where the pilot's flight ended, as RACE and the missed distances take
// it: the cursor point of a score up to the cursor, else the landing point
// the scans found (the goal's centre for a pilot in goal).
inline Lat_Lon Scored_Landing_Point(const Pilot_State& pilot) {
    return pilot.Cursor_Scored ? pilot.Cursor_Point : pilot.Landing_Point;
}

// km/h from Previous_Fix to Current_Fix (equal times count as 1 s); also sets
// Current_Fix.Vario and the altitude and climb extremes. The caller stores
// the speed in Current_Fix.Speed. A scan passes its memo to spare the
// trigonometry.
double Calc_Fix_Speed(Program_State& state, Distance_Memo* memo = nullptr);
// Current_Fix.Vario over dt seconds and the climb extremes; first the
// altitude extremes.
void Update_Vario(Program_State& state, int64_t dt);
void Update_Min_Max_Altitude(Program_State& state);

// CHECK_FOR_CEILING "Y": a fix above CEILING_ALTITUDE is magenta, sets
// Above_Ceiling and gets the line "Altitude is ...".
void Check_Ceiling(Program_State& state, Message_List& analist);
// The colour of the segment to the fix by speed; outside the flying time
// (before the take-off window, after stop flying or the cut-off) red and
// never flagged. Below MIN_SPEED: Too_Slow, above MAX_SPEED: Too_Fast, each
// with its "SPEED is ..." line.
void Check_Fix_Speed(Program_State& state, Message_List& analist);

enum class Stationary_Outcome {
    Flying,         // nothing decided at this fix
    Landed,         // the pilot has landed here: the scan stops
    Started_Afresh, // still for longer than MAX_NON_MOVE inside the take-off
                    // area before any point after the take-off row: no
                    // landing, the score was reset; the caller rewinds its
                    // chase to the take-off row
};

// The landing detection: a fix is stationary when it climbed less than
// MIN_HEIGHT_DIFF and moved slower than MIN_SPEED; a run of stationary fixes
// lasting longer than MAX_NON_MOVE seconds is a landing, except inside the
// take-off area (TAKEOFFAREA) before any point after the take-off row is
// reached, where the pilot is taken to be still on launch. counter holds
// the stationary seconds (16-bit; it stops at 32767 rather than wrapping).
// MAX_NON_MOVE below 1 switches the detection off (counter := -1).
Stationary_Outcome Check_Stationary(Program_State& state, Message_List& analist, Integer& counter);

} // namespace qv
