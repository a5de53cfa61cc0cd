// A loaded goal-race task, its pilot and the date of writing, for the
// IGC writer's tests and the converter windows' tests.
#pragma once

#include "core/date_time.h"
#include "core/program_state.h"

#include <string>

namespace qv::test {

inline Task_Point Named_Point(const std::string& name, double lat, double lon) {
    Task_Point p;
    p.Waypoint_Name = name;
    p.Position = {lat, lon};
    return p;
}

// Task 3 of CAPE05 on 25 July 2005, two turnpoints, zone UTC+2, pilot
// JOHN SMITH; the file is written on 26 July 2005.
inline void Load_Goal_Race(Program_State& s) {
    s.Task_Loaded = True_Flag;
    s.Comp_ID = "CAPE05";
    s.Task_Number = 3;
    s.Task_Date = Make_Date(2005, 7, 25);
    s.Takeoff_Window_Opens = Make_Date(2005, 7, 25, 11, 30, 0);
    s.Time_Zone = 2;
    s.Takeoff_Point = Named_Point("LAUNCH", -33.85, 18.45);
    s.SS_Point = Named_Point("START1", -33.87, 18.47);
    s.Turnpoint_Table[0] = s.Takeoff_Point;
    s.Turnpoint_Table[1] = Named_Point("TP01", -33.95, 18.6);
    s.Turnpoint_Table[2] = Named_Point("TP02", -34.0, 18.7);
    s.Turnpoint_Count = 2;
    s.ES_Point = Named_Point("ESS", -34.05, 18.75);
    s.Goal_Point = Named_Point("GOAL", -34.06, 18.76);
    s.Current_Pilot.Pilot_Name = "JOHN SMITH          ";
}

inline Date_Time Writing_Date() {
    return Make_Date(2005, 7, 26, 9, 0, 0);
}

} // namespace qv::test
