/*
 * Words, records and applies a score that ends at a cursor position instead of at the end of the
 * flight. The four functions do not call one another, so the caller decides their order.
 * Apply_Cursor_Score changes only the current pilot in the state: it resets him, puts back what
 * was flown before the reference row and enters the cursor's distance at that row.
 */
#include "cursor_score.h"

#include "core/numbers.h"
#include "core/pilot_files.h"
#include "scoring/flight_measures.h"
#include "scoring/result_files.h"

#include <algorithm>

namespace qv {

std::string Cursor_Score_Text(double distance_km, const std::string& reference_name) {
    return " Scoring pilot up to cursor position " + Format_Pattern(distance_km, "000.000") +
           " km short of " + reference_name;
}

std::string Cursor_Score_Question(double distance_km, const std::string& reference_name) {
    return " Score pilot up to cursor position ?\r\n" + Format_Pattern(distance_km, "000.000") +
           " km short of \r\n" + reference_name + "\r\n" +
           " This will redisplay a changed Score result." + "\r\n" + "Change it by hand in RACE. " +
           "\r\n" + "Accept Score will probably not work. ";
}

bool Record_Cursor_Score(Program_State& state, Services& services, const std::string& text) {
    Write_Activity_Log(state, services, "CURSORSCORE", text);
    // The result tells of the problem record alone, not of the log entry before it.
    return Write_Problem_Record(state, services, text);
}

void Apply_Cursor_Score(Program_State& state, const Lat_Lon& cursor, Integer reference_index,
                        double distance_km) {
    // A copy, not a reference: the reset below works on the same pilot, and the fields put back
    // later are read from here.
    const Pilot_State flown = state.Current_Pilot;
    Reset_Pilot_Score(state);
    Pilot_State& p = state.Current_Pilot;
    // An index out of range is moved to the nearest row: -3 becomes 0, and 15 in a table of 12
    // rows becomes 11. The table must have at least one row, or the upper bound would fall below
    // the lower.
    const size_t i = static_cast<size_t>(
        std::clamp<int>(reference_index, 0, static_cast<int>(p.Closest_Distance.size()) - 1));
    // The flight up to the reference row stays as scored: the take-off, the
    // start and the rows reached before it. Without them the walk would
    // stop at the take-off or the first turnpoint and score nothing.
    if (i > 0) {
        // For row 0 there is nothing before the reference, so the take-off and start fields stay
        // as the reset left them.
        p.Takeoff_Ok = flown.Takeoff_Ok;
        p.Takeoff_Time = flown.Takeoff_Time;
        p.Takeoff_Date = flown.Takeoff_Date;
        p.SS_Crossed = flown.SS_Crossed;
        p.SS_Crossing_Point = flown.SS_Crossing_Point;
        p.SS_Crossing_Time = flown.SS_Crossing_Time;
        p.SS_Defaulted = flown.SS_Defaulted;
    }
    // So do the landing (the flight's duration) and the altitude and climb
    // extremes of the track.
    p.Landed = flown.Landed;
    p.Landing_Point = flown.Landing_Point;
    p.Landing_DM = flown.Landing_DM;
    p.Landing_Date = flown.Landing_Date;
    p.Landing_Time = flown.Landing_Time;
    p.Max_Altitude = flown.Max_Altitude;
    p.Min_Altitude = flown.Min_Altitude;
    p.Max_Altitude_Point = flown.Max_Altitude_Point;
    p.Min_Altitude_Point = flown.Min_Altitude_Point;
    p.Max_Lift = flown.Max_Lift;
    p.Max_Sink = flown.Max_Sink;
    p.Max_Lift_Point = flown.Max_Lift_Point;
    p.Max_Sink_Point = flown.Max_Sink_Point;
    // Stops short of the reference row: with i = 3, rows 0 to 2 are put back, row 3 is filled in
    // below, and later rows keep their reset values.
    for (size_t k = 0; k < i; ++k) {
        p.Turnpoint_Accepted[k] = flown.Turnpoint_Accepted[k];
        p.Turnpoint_Reached[k] = flown.Turnpoint_Reached[k];
        p.Turnpoint_Reach_Time[k] = flown.Turnpoint_Reach_Time[k];
        p.Closest_Distance[k] = flown.Closest_Distance[k];
        p.Closest_Fix[k] = flown.Closest_Fix[k];
    }
    p.Reference_Point = cursor;
    p.Cursor_Point = cursor;
    p.Cursor_Scored = True_Flag;
    p.Target_Index = static_cast<Integer>(i);
    // The reference row counts as not reached, with the cursor as its closest fix, whatever the
    // flight did there.
    p.Turnpoint_Accepted[i] = False_Flag;
    p.Closest_Distance[i] = distance_km;
    p.Closest_Fix[i] = cursor;
    p.Closest_To_Target = distance_km;
    p.Missed_By = distance_km;
    p.Airborne = True_Flag;
    p.SS_State = 1;
}

} // namespace qv
