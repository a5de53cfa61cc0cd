/*
 * Turns the score in Current_Pilot into the status, comment, times and landing directions meant
 * for RACE. Both builders start from Fresh_Result and give "DNF" to a pilot without an accepted
 * take-off. The goal version then sorts the pilot by start, turnpoints and goal, and may write
 * Missed_By back into Current_Pilot; the distance version only reads the state.
 */
#include "race_result.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "scoring/flight_measures.h"
#include "scoring/scan_context.h"

namespace qv {

namespace {

constexpr const char* Not_In_Takeoff_Window = " Not in Take-Off Window ";

Race_Result Fresh_Result(const Pilot_State& pilot) {
    Race_Result r;
    const Lat_Lon landing = Scored_Landing_Point(pilot);
    // A latitude of -33.9 gives "S"; exactly 0 counts as "N", and longitude 0 as "E".
    r.Lat_Direction = landing.Lat >= 0 ? "N" : "S";
    r.Lon_Direction = landing.Lon >= 0 ? "E" : "W";
    return r;
}

// " BY 1.250 KMS "
std::string By_Kms(double km) {
    return " BY " + Format_Pattern(km, "##0.000") + " KMS ";
}

} // namespace

Race_Result Goal_Race_Result(Program_State& state) {
    Pilot_State& p = state.Current_Pilot;
    Race_Result r = Fresh_Result(p);
    if (!p.Takeoff_Ok) {
        r.Status = "DNF";
        r.Comment = Not_In_Takeoff_Window;
        return r;
    }
    r.Status = "LO";
    if (p.SS_State < 0) {
        // Missed_By must be settled before the turnpoint and goal cases below, which put it into
        // their comments.
        p.Missed_By = Is_Set(state.Use_Closest_Distance, 'N')
                          ? Get_Distance(Scored_Landing_Point(p), state.Turnpoint_Table[0].Position)
                          : p.Closest_To_Target;
        r.Comment += By_Kms(p.Missed_By);
    } else {
        r.SS_Time = Seconds_To_Local_Date(p.SS_Crossing_Time, state.Time_Zone);
    }
    const Integer n = p.Turnpoints_In_Order;
    if (n > 0 || p.In_Goal) {
        r.Turnpoints_Reached = n;
        if (p.In_Goal) {
            // Being in goal is enough for "GOAL". A pilot who came too late keeps that status, but
            // Reached_ES stays "False", ES_Time stays unset and the comment gives the reason.
            r.Status = "GOAL";
            if (p.Goal_In_Time) {
                r.Reached_ES = "True";
                r.ES_Time = p.Goal_Date;
                r.SS_Time = Seconds_To_Local_Date(p.SS_Crossing_Time, state.Time_Zone);
            } else {
                r.Comment = " Not in GOAL Time ";
            }
        } else {
            r.Comment = " Missed Goal " + By_Kms(p.Missed_By);
        }
    } else {
        // With n at 0 and Missed_By at 1.25 the text is " Missed Turnpoint 1 BY 1.250 KMS ".
        r.Comment = " Missed Turnpoint " + Format_Long(n + 1) + By_Kms(p.Missed_By);
    }
    return r;
}

Race_Result Distance_Race_Result(const Program_State& state) {
    const Pilot_State& p = state.Current_Pilot;
    Race_Result r = Fresh_Result(p);
    r.Status = p.Takeoff_Ok ? "LO" : "DNF";
    if (!p.Takeoff_Ok) r.Comment = Not_In_Takeoff_Window;
    return r;
}

} // namespace qv
