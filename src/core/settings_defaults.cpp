// The settings keys' defaults: at start-up (Init_QV) and at every task
// load (Reset_Task_Defaults). A key left alone by the task load keeps its
// value.
#include "platform_paths.h"
#include "program_state.h"

namespace qv {

// Gives the settings their start-up values. Key_Reader passes a variable's current value as the
// default of its key, so what is set here is what a key missing from the INI file yields; run
// after a read, it would overwrite what was read. Use_Date, Check_For_Takeoff, Check_For_Ceiling,
// Task_Type and SS_R2G_Or_ET are not set here, only by Apply_Task_Setting_Defaults.
void Apply_Startup_Setting_Defaults(Program_State& s) {
    // [QVGPS], [RACE]
    s.Score_A_Comp = "N";
    s.IGC_Directory = Default_IGC_Directory();
    s.Race_Path = Default_Race_Path();
    s.Race_DB_Name = "GAP TEST COMPETITION.mdb";
    s.Use_Race_XML_Or_DB = "X";
    // [COMP], [TASK]
    s.Use_Race = "N";
    s.Takeoff_Point.Radius = 0.1;
    // The zeros here and in several limits below hold only until a task load: Half_Square then
    // goes from 0 to 10, Ceiling_Altitude from 0 to 9999 and Max_Non_Move from 0 to 180.
    s.Half_Square = 0.0;
    s.Ceiling_Altitude = 0;
    s.Auto_Mode = "Y";
    s.Auto_Redo = "N";
    s.Auto_Score = "N";
    s.First_SS_Only = "N";
    s.Max_Speed = 80.0;
    s.Max_Speed_Color = 255;
    s.Min_Speed_Color = 255;
    s.Min_Speed = 1.0;
    s.Min_Height_Diff = 0.0;
    s.Min_Goal_Speed = 0.0;
    s.Use_Speed = "Y";
    s.Use_Closest_Distance = "Y";
    s.Comp_Type = "N";
    s.Zoom_Factor = 0.0;
    s.GPS_Error = 0.004;
    s.Use_Waypoints = "N";
    s.Multi_Track = "Y";
    s.Scan_Range = 2.0;
    s.Show_Timestamp = "N";
    s.Max_Non_Move = 0;
    s.Use_Cyl_ES = "Y";
    s.SS_From_Inside_Or_Outside = "O";
    s.ES_From_Inside_Or_Outside = "O";
    s.ES_Is_Goal = "Y";
    s.Race_XML_Task_ID = 0;
    s.Race_Task_Name = "TASK00";
    // [GARMIN], [KML], [GPX]
    s.Switch_Off_GPS_After_Download = "N";
    s.Garmin_Ports_Used = 0;
    s.Garmin_Buffer_Size = 0;
    s.Create_KML = "N";
    s.Use_Earth_Google = "N";
    s.Earth_Google_Exe = Default_Earth_Google_Exe();
    s.Create_GPX = "N";
    s.WorldWind_Exe = Default_WorldWind_Exe();
}

// Run at a task load, so a setting of the previous task does not carry over where the new task's
// file lacks the key. Race_Path, GPS_Error, Use_Race, the Garmin port count and buffer size and
// the two program paths are not touched.
void Apply_Task_Setting_Defaults(Program_State& s) {
    s.Score_A_Comp = "N";
    s.IGC_Directory = Default_IGC_Directory();
    s.Takeoff_Point.Radius = 0.1;
    s.Use_Date = "Y";
    s.Half_Square = 10.0;
    s.Ceiling_Altitude = 9999;
    s.Auto_Mode = "Y";
    s.Auto_Redo = "N";
    s.Auto_Score = "N";
    s.Check_For_Takeoff = "Y";
    s.Check_For_Ceiling = "N";
    s.First_SS_Only = "N";
    s.Max_Speed = 80.0;
    s.Max_Speed_Color = 255;
    s.Min_Speed_Color = 255;
    s.Min_Speed = 5.0;
    s.Min_Height_Diff = 0.5;
    s.Min_Goal_Speed = 30.0;
    s.Use_Speed = "Y";
    s.Use_Closest_Distance = "Y";
    s.Comp_Type = "N";
    s.Zoom_Factor = 1.2;
    s.Use_Waypoints = "N";
    s.Multi_Track = "Y";
    s.Scan_Range = 2.0;
    s.Show_Timestamp = "N";
    s.Max_Non_Move = 180;
    s.Use_Cyl_ES = "Y";
    s.SS_From_Inside_Or_Outside = "O";
    s.ES_From_Inside_Or_Outside = "O";
    s.ES_Is_Goal = "Y";
    s.Task_Type = "G";
    s.SS_R2G_Or_ET = "R";
    s.Race_XML_Task_ID = 0;
    // Differs from the start-up value "TASK00".
    s.Race_Task_Name = "NOTSET";
    s.Switch_Off_GPS_After_Download = "N";
    s.Create_KML = "N";
    s.Use_Earth_Google = "N";
    s.Create_GPX = "N";
}

} // namespace qv
