// One variable per settings key. The settings store (settings.h) reads and
// writes them; Init_QV and Reset_Task_Defaults give them their defaults.
// Flags are one-letter texts ("Y"/"N", "O"/"I", "X"/"D", ...).
#pragma once

#include "types.h"

#include <array>
#include <string>

namespace qv {

struct Settings_Values {
    // [QVGPS], [RACE] of the program settings
    std::string Score_A_Comp = " ";
    // Work_Directory, Comp_Directory and IGC_Directory live with the other
    // directories in Program_State.
    std::string Race_Path;
    std::string Race_DB_Name;
    std::string Use_Race_XML_Or_DB = " ";
    // Time_Zone lives in Program_State.

    // [COMP] and [TASK] competition keys
    std::string Use_Race = " ";
    // TAKEOFFAREA is the Radius of Takeoff_Point.
    std::string Use_Date = " ";
    double Half_Square = 0.0;
    // Comp_ID lives in Program_State.
    Integer Ceiling_Altitude = 0;
    std::string Auto_Mode = " ";
    std::string Auto_Redo = " ";
    std::string Auto_Score = " ";
    std::string Check_For_Takeoff = " ";
    std::string Check_For_Ceiling = " ";
    std::string First_SS_Only = " ";
    double Max_Speed = 0.0;
    Long Max_Speed_Color = 0;
    Long Min_Speed_Color = 0;
    double Min_Speed = 0.0;
    double Min_Height_Diff = 0.0;
    double Min_Goal_Speed = 0.0;
    std::string Use_Speed = " ";
    std::string Use_Closest_Distance = " ";
    std::string Comp_Type = " ";
    double Zoom_Factor = 0.0;
    double GPS_Error = 0.0;
    std::string Use_Waypoints = " ";
    std::string Multi_Track = " ";
    double Scan_Range = 0.0;
    std::string Show_Timestamp = " ";
    Integer Max_Non_Move = 0;

    // [TASK] task options
    std::string Use_Cyl_ES = " ";
    std::string SS_From_Inside_Or_Outside = " ";
    std::string ES_From_Inside_Or_Outside = " ";
    std::string ES_Is_Goal = " ";
    std::string Task_Type = " ";
    // TASK / TASKDAY is Task_Number in Program_State.

    // [TIME]: every time twice, as a local date-time and as GPS seconds.
    Date_Time Task_Date;
    Date_Time Takeoff_Window_Opens;
    Long Takeoff_Window_Opens_Seconds = 0;
    Date_Time Takeoff_Window_Closes;
    Long Takeoff_Window_Closes_Seconds = 0;
    Date_Time SS_Time_Open, SS_Open_Date;
    Long SS_Time_Open_Seconds = 0;
    Date_Time SS_Time_Close, SS_Close_Date;
    Long SS_Time_Close_Seconds = 0;
    Date_Time SS_Default_Crossing_Time;
    Long SS_Default_Crossing_Time_Seconds = 0;
    Date_Time ES_Time, ES_Date;
    Long ES_Time_Seconds = 0;
    Date_Time Goal_Closes;
    Long Goal_Closes_Seconds = 0;
    Date_Time Cut_Off_Time;
    Long Cut_Off_Time_Seconds = 0;
    Date_Time Stop_Flying;
    Long Stop_Flying_Seconds = 0;
    std::string SS_R2G_Or_ET = " ";

    // [RACE] task keys
    Integer Race_XML_Task_ID = 0;
    std::string Race_Task_Name;

    // [GARMIN]
    std::string Switch_Off_GPS_After_Download = " ";
    Integer Garmin_Ports_Used = 0;
    Integer Garmin_Buffer_Size = 0;
    // Garmin_Comports lives in Program_State.

    // [KML], [GPX]
    std::string Create_KML = " ";
    std::string Use_Earth_Google = " ";
    std::string Earth_Google_Exe;
    std::string Create_GPX = " ";
    std::string WorldWind_Exe;
};

} // namespace qv
