/*
 * Fills the shared state object in two stages: once at program start, and again before a task is
 * loaded or created. Both stages first let the settings store apply its own defaults and then
 * assign fields directly, so the direct assignments win wherever the two overlap. Neither touches
 * the disk.
 */
#include "program_state.h"

#include "date_time.h"
#include "paths.h"
#include "platform_paths.h"

namespace qv {

void Init_QV(Program_State& s, const std::string& program_directory,
             const std::string& current_directory, Date_Time now) {
    s.Program_Directory = program_directory;
    s.Program_Ini_File = Join(program_directory, "qv.ini");
    Apply_Startup_Setting_Defaults(s);
    s.Comp_Directory = current_directory;
    s.Work_Directory = current_directory;
    // The first character plus a colon: "C:\comps" gives "C:", an empty directory gives just ":".
    s.Comp_Drive = current_directory.empty() ? ":" : current_directory.substr(0, 1) + ":";
    s.Comp_ID = "COMPID";
    s.Turnpoint_File = Join(current_directory, "comp_id.csv");
    s.Time_Zone = 2;
    s.Task_Loaded = False_Flag;
    s.Comp_Loaded = False_Flag;
    s.Turnpoint_Count = 0;
    s.Map_Bounds = Map_Box{};
    s.Garmin_Comports[0] = -1;
    s.SS_Used = False_Flag;
    s.ES_Used = False_Flag;
    s.Show_Rings = s.Show_Error = s.Show_Interpolated = s.Show_Turns = "N";
    s.Start_WorldWind = "N";
    s.WorldWind_Directory = Default_WorldWind_Directory();
    s.Pause_Time = 1;
    s.Best_Pilot_In_Goal = False_Flag;
    // 86400 seconds is one day, so the placeholder goal time lies a full day after start-up.
    s.Best_Pilot_Goal_Time = Add_Seconds(now, 86400);
    s.Best_Pilot_Distance = 0.0;
    s.Best_Pilot_Number = 0;
    s.Best_Pilot_Name = "notset              ";
    s.Instrument_Colour = Button_Face_Colour;
}

void Reset_Task_Defaults(Program_State& s) {
    Apply_Task_Setting_Defaults(s);
    s.SS_Used = False_Flag;
    s.ES_Used = False_Flag;
    s.Auto_Task = 0;
    // Only the count is zeroed; old entries stay in Turnpoint_Table, so the count must bound every
    // reading of it.
    s.Turnpoint_Count = 0;
    s.Map_Bounds = Map_Box{};
    s.Earth_Radius = 6371.0;
    // Kilometres per degree follow from the radius: 6371 * pi / 180 = 111.1949. Change both values
    // together.
    s.Degrees_Per_Km = 1.0 / 111.194926642;
    s.Distance_Method = "2";
    s.Default_Radius = 0.4;
    s.IGC_Long_Name_Copy = "Y";
    s.IGC_Short_Name_Copy = "Y";
    s.Start_WorldWind = "N";
    s.Show_Grid = s.Show_Altitude = s.Show_Speed = s.Show_Lift = s.Distance_Mode = False_Flag;
    s.Show_Rings = s.Show_Error = s.Show_Interpolated = s.Show_Turns = "N";
    s.Turning_Speed = 7.0f;
    // Starts as failed, and stays so until other code clears it.
    s.Load_Failed = True_Flag;
}

} // namespace qv
