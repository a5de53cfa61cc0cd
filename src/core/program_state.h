// The program-wide state: settings, directories, the loaded task's tables,
// the current pilot and the last fixes. One object, owned by the
// application and passed by reference; tests build their own.
#pragma once

#include "settings_values.h"
#include "types.h"

#include <array>
#include <string>

namespace qv {

struct Program_State : Settings_Values {
    // Where the program keeps qv.ini and inifiles/ ("beside the program").
    std::string Program_Directory;

    // Directories and files
    std::string Program_Ini_File;
    std::string Comp_Drive;
    std::string Comp_Directory;
    std::string Work_Directory;
    std::string Task_Directory;
    std::string Pilotdata_Directory;
    std::string IGC_Directory;
    std::string Turnpoint_File;
    std::string Turnpoint_XMLID_File;

    // Competition and task identity
    std::string Comp_ID = std::string(6, ' ');
    Integer Task_Number = 0;
    Integer Auto_Task = 0;
    Flag Task_Loaded = False_Flag;
    Flag Comp_Loaded = False_Flag;
    Integer Time_Zone = 0;

    // Task tables
    Point_Array<Task_Point> Task_Row_Table{};
    Integer Task_Row_Last = -1;
    Integer Task_Row_Count = 0;
    Integer Axis_End_Index = -1;
    Point_Array<Task_Point> Turnpoint_Table{};
    Integer Turnpoint_Count = 0;
    Point_Array<double> Leg_Distances{};
    Task_Point Takeoff_Point;
    Task_Point SS_Point;
    Task_Point ES_Point;
    Task_Point Goal_Point;
    Task_Point Open_Point;
    Map_Box Map_Bounds;
    // Handed from the task map to the zoom views.
    Zoom_Point Zoom_Target;
    Zoom_Area Zoom_Box;
    Zoom_Area Previous_Zoom_Box;
    double Task_Distance = 0.0;
    double Speed_Section_Distance = 0.0;

    // Speed section of the loaded task
    Flag SS_Used = False_Flag;
    std::string SS_Name = std::string(4, ' ');
    double SS_Radius = 0.0;
    Flag ES_Used = False_Flag;
    std::string ES_Name = std::string(4, ' ');

    // Track fixes and pilot
    Track_Fix Current_Fix;
    Track_Fix Previous_Fix;
    Track_Fix Second_Previous_Fix;
    Flag Goal_Area_Entered = False_Flag;
    Pilot_State Current_Pilot;
    // Max_Non_Move as last set by the operator; the scoring window's
    // "Stationary Check" restores Max_Non_Move from it.
    Integer Saved_Max_Non_Move = 0;

    // Instruments and windows
    Long Instrument_Colour = 0;
    std::array<Integer, 10> Garmin_Comports{};
    // The Garmin receiver identified last, by whichever window.
    Integer Garmin_Product_ID = 0;
    Integer Garmin_Software_Version = 0;
    double Pause_Time = 0.0;
    Flag Load_Failed = False_Flag;
    Long Segment_Colour = 0;

    // Geometry
    double Earth_Radius = 0.0;
    double Degrees_Per_Km = 0.0;
    std::string Distance_Method;
    double Default_Radius = 0.0;
    Lat_Lon Projection_Centre;
    Lat_Lon Crossing_Axis;

    // Display options of the map and zoom windows
    Flag Show_Grid = False_Flag;
    Flag Show_Altitude = False_Flag;
    Flag Show_Speed = False_Flag;
    Flag Show_Lift = False_Flag;
    Flag Distance_Mode = False_Flag;
    std::string Show_Rings = " ";
    std::string Show_Error = " ";
    std::string Show_Interpolated = " ";
    std::string Show_Turns = " ";
    Single Turning_Speed = 0.0f;

    // Export switches without a settings key
    std::string IGC_Long_Name_Copy = " ";
    std::string IGC_Short_Name_Copy = " ";
    std::string Start_WorldWind = " ";
    std::string WorldWind_Directory;

    // Best pilot of the task
    Flag Best_Pilot_In_Goal = False_Flag;
    Date_Time Best_Pilot_Goal_Time;
    double Best_Pilot_Distance = 0.0;
    Integer Best_Pilot_Number = 0;
    std::string Best_Pilot_Name = std::string(20, ' ');
};

// The system's button-face colour (0x00BBGGRR), the start-up back colour.
constexpr Long Button_Face_Colour = 0xF0F0F0;

// Start-up values. program_directory is where qv.ini lives, current_directory
// the folder that is current when the program starts; now is the start-up time.
void Init_QV(Program_State& state, const std::string& program_directory,
             const std::string& current_directory, Date_Time now);

// Before every task load and task creation.
void Reset_Task_Defaults(Program_State& state);

// The settings keys' own defaults; called by the two routines above and
// kept with the settings store that owns the keys.
void Apply_Startup_Setting_Defaults(Program_State& state);
void Apply_Task_Setting_Defaults(Program_State& state);

} // namespace qv
