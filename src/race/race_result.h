// The RACE result of an accepted pilot: what the hand-off makes of the
// score in Current_Pilot, read by the bulk-file line writers and the
// writers of RACE's result table. Built afresh for every pilot, so nothing
// of the pilot before (a start or goal time, a comment) reaches the next.
#pragma once

#include "core/program_state.h"
#include "core/types.h"

#include <string>

namespace qv {

struct Race_Result {
    Integer Geodate_Pk = 0;           // RACE's key of the "WGS84" datum (database mode)
    Date_Time ES_Time;                // end time of a pilot in goal in time
    Date_Time SS_Time;                // start time (the start of speed section crossed)
    std::string Status;               // "DNF", "LO" or "GOAL"
    std::string Comment;              // free text for RACE
    std::string Reached_ES = "False"; // "True" or "False"
    Integer Turnpoints_Reached = 0;   // in task order
    std::string Lat_Direction = "N";  // of the landing point: "N" or "S"
    std::string Lon_Direction = "E";  // "E" or "W"
    friend bool operator==(const Race_Result&, const Race_Result&) = default;
};

// A goal-task pilot. A pilot who never crossed the start has Missed_By set
// here: the closest approach to the target, or with USE_CLOSEST_DISTANCE
// "N" the distance from the landing point (Scored_Landing_Point) to take-off.
Race_Result Goal_Race_Result(Program_State& state);
// An open-distance pilot: "LO" after an accepted take-off, else "DNF"; the
// distance sent is the scored distance.
Race_Result Distance_Race_Result(const Program_State& state);

} // namespace qv
