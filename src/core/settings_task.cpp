// The competition group ([COMP] and three [TASK] keys), the task group
// ([TASK] options, [TIME]), the RACE task group and the default task file.
#include "numbers.h"
#include "paths.h"
#include "settings_keys.h"

namespace qv {

using namespace settings_detail;

// Mixes the [COMP] keys with TAKEOFFAREA, HALF_SQUARE and ZOOM_FACTOR from [TASK]. The order
// matters when a value is bad: whatever stands below the failing key is not read, so moving a line
// changes which settings survive a damaged file.
Read_Result Read_Comp_Settings(Program_State& s, Services& services, const std::string& path) {
    return Read_Keys(s, services, path, " Reading Comp settings ", [&](Key_Reader& r) {
        r.Flag("COMP", "USE_RACE", s.Use_Race, " USE_RACE is ");
        // The unit appears only in the list line. A value of "0.4 km" in the file is still read as
        // 0.4, because the lenient kind ignores what follows the number.
        r.Lenient("TASK", "TAKEOFFAREA", s.Takeoff_Point.Radius, "TAKEOFFAREA is set to ", " km");
        r.Flag("COMP", "USE_DATE", s.Use_Date, " USE_DATE is ");
        r.Lenient("TASK", "HALF_SQUARE", s.Half_Square, "HALF_SQUARE is set to ");
        // An id that is refused does not end the read; CEILING_ALTITUDE and the rest still follow.
        r.Comp_Id("COMP", "COMP_ID", "COMP_ID is set to ");
        // The first strict key of this list. A value such as "9999m" stops the read here: USE_RACE
        // to COMP_ID have been taken over, and AUTO_MODE and everything below keep their old
        // values.
        r.Strict("COMP", "CEILING_ALTITUDE", s.Ceiling_Altitude, "CEILING_ALTITUDE is set to ");
        r.Flag("COMP", "AUTO_MODE", s.Auto_Mode, "AUTO_MODE is set to ");
        r.Flag("COMP", "AUTO_REDO", s.Auto_Redo, "AUTO_REDO is set to ");
        r.Flag("COMP", "AUTO_SCORE", s.Auto_Score, "AUTO_SCORE is set to ");
        r.Flag("COMP", "CHECK_FOR_TAKEOFF", s.Check_For_Takeoff, "CHECK_FOR_TAKEOFF is set to ");
        r.Flag("COMP", "CHECK_FOR_CEILING", s.Check_For_Ceiling, "CHECK_FOR_CEILING is set to ");
        r.Flag("COMP", "FIRST_SS_ONLY", s.First_SS_Only, "FIRST_SS_ONLY is set to ");
        r.Strict("COMP", "MAX_SPEED", s.Max_Speed, "MAX_SPEED is set to ");
        r.Strict("COMP", "MAX_SPEED_COLOR", s.Max_Speed_Color, "MAX_SPEED_COLOR is set to ");
        r.Strict("COMP", "MIN_SPEED_COLOR", s.Min_Speed_Color, "MIN_SPEED_COLOR is set to ");
        r.Strict("COMP", "MIN_SPEED", s.Min_Speed, "MIN_SPEED is set to ");
        r.Strict("COMP", "MIN_HEIGHT_DIFF", s.Min_Height_Diff, "MIN_HEIGHT_DIFF is set to ");
        r.Strict("COMP", "MIN_GOAL_SPEED", s.Min_Goal_Speed, "MIN_GOAL_SPEED is set to ");
        r.Flag("COMP", "USE_SPEED", s.Use_Speed, "USE_SPEED is set to ");
        r.Flag("COMP", "USE_CLOSEST_DISTANCE", s.Use_Closest_Distance,
               "USE_CLOSEST_DISTANCE is set to ");
        r.Flag("COMP", "COMP_TYPE", s.Comp_Type, "COMP_TYPE is set to ");
        r.Lenient("TASK", "ZOOM_FACTOR", s.Zoom_Factor, "ZOOM_FACTOR is set to ");
        r.Lenient("COMP", "GPS_ERROR", s.GPS_Error, "GPS_ERROR is set to ", " km");
        r.Flag("COMP", "USE_WAYPOINTS", s.Use_Waypoints, "USE_WAYPOINTS is set to ");
        r.Flag("COMP", "MULTI_TRACK", s.Multi_Track, "MULTI_TRACK is set to ");
        r.Strict("COMP", "SCAN_RANGE", s.Scan_Range, "SCAN_RANGE  is set to ");
        r.Flag("COMP", "SHOW_TIMESTAMP", s.Show_Timestamp, "SHOW_TIMESTAMP is set to ");
        r.Lenient("COMP", "MAX_NON_MOVE", s.Max_Non_Move, "MAX_NON_MOVE is set to ");
    });
}

// Writes the same keys as Read_Comp_Settings reads, in another order. A key added to one must be
// added to the other under the same section name, or its value will not come back.
bool Write_Comp_Settings(Program_State& s, Services&, const std::string& path) {
    Key_Writer w;
    w.Add("COMP", "COMP_TYPE", s.Comp_Type);
    w.Add("COMP", "AUTO_MODE", s.Auto_Mode);
    w.Add("TASK", "TAKEOFFAREA", Value_Text(s.Takeoff_Point.Radius));
    w.Add("TASK", "HALF_SQUARE", Value_Text(s.Half_Square));
    w.Add("COMP", "AUTO_REDO", s.Auto_Redo);
    w.Add("COMP", "AUTO_SCORE", s.Auto_Score);
    w.Add("COMP", "COMP_ID", s.Comp_ID);
    w.Add("COMP", "GPS_ERROR", Value_Text(s.GPS_Error));
    w.Add("COMP", "USE_RACE", s.Use_Race);
    // Numbers are written bare, without a unit: the strict keys among them refuse a text with
    // anything after the number.
    w.Add("COMP", "CEILING_ALTITUDE", Value_Text(s.Ceiling_Altitude));
    w.Add("COMP", "CHECK_FOR_CEILING", s.Check_For_Ceiling);
    w.Add("COMP", "USE_DATE", s.Use_Date);
    w.Add("COMP", "CHECK_FOR_TAKEOFF", s.Check_For_Takeoff);
    w.Add("COMP", "FIRST_SS_ONLY", s.First_SS_Only);
    w.Add("COMP", "MAX_SPEED", Value_Text(s.Max_Speed));
    w.Add("COMP", "MIN_SPEED", Value_Text(s.Min_Speed));
    w.Add("COMP", "MAX_SPEED_COLOR", Value_Text(s.Max_Speed_Color));
    w.Add("COMP", "MIN_SPEED_COLOR", Value_Text(s.Min_Speed_Color));
    w.Add("COMP", "MIN_HEIGHT_DIFF", Value_Text(s.Min_Height_Diff));
    w.Add("COMP", "MIN_GOAL_SPEED", Value_Text(s.Min_Goal_Speed));
    w.Add("COMP", "USE_SPEED", s.Use_Speed);
    w.Add("COMP", "USE_CLOSEST_DISTANCE", s.Use_Closest_Distance);
    w.Add("COMP", "SCAN_RANGE", Value_Text(s.Scan_Range));
    w.Add("COMP", "MULTI_TRACK", s.Multi_Track);
    w.Add("COMP", "USE_WAYPOINTS", s.Use_Waypoints);
    w.Add("COMP", "MAX_NON_MOVE", Value_Text(s.Max_Non_Move));
    w.Add("COMP", "SHOW_TIMESTAMP", s.Show_Timestamp);
    w.Add("TASK", "ZOOM_FACTOR", Value_Text(s.Zoom_Factor));
    return w.Write(path);
}

// The id comes first and is strict, so when it does not convert the task name keeps its old value
// too, and the two stay a pair.
Read_Result Read_Race_Task_Settings(Program_State& s, Services& services, const std::string& path) {
    return Read_Keys(s, services, path, " Reading RACE  ", [&](Key_Reader& r) {
        r.Strict("RACE", "RACE_XML_TASK_ID", s.Race_XML_Task_ID, " RACE_XML_TASK_ID ");
        r.Text("RACE", "RACE_TASK_NAME", s.Race_Task_Name, " RACE_TASK_NAME is ");
    });
}

bool Write_Race_Task_Settings(Program_State& s, Services& services, const std::string& path) {
    List(services, "Using " + path);
    Key_Writer w;
    w.Add("RACE", "RACE_XML_TASK_ID", Value_Text(s.Race_XML_Task_ID));
    w.Add("RACE", "RACE_TASK_NAME", s.Race_Task_Name);
    return w.Write(path);
}

// The order here carries meaning: task number, time zone and date come first, then the times that
// are built from zone and date. A time that fails leaves the later ones on the old date, although
// Task_Date has already changed, so callers should check the result before using the times.
Read_Result Read_Task_Settings(Program_State& s, Services& services, const std::string& path) {
    return Read_Keys(s, services, path, " Reading TIME  section in ", [&](Key_Reader& r) {
        r.Flag("TASK", "USE_CYL_ES", s.Use_Cyl_ES, "USE_CYL_ES is set to ");
        r.Flag("TASK", "SS_FROM_INSIDE_OR_OUTSIDE", s.SS_From_Inside_Or_Outside,
               "SS_FROM_INSIDE_OR_OUTSIDE is set to ");
        r.Flag("TASK", "ES_FROM_INSIDE_OR_OUTSIDE", s.ES_From_Inside_Or_Outside,
               "ES_FROM_INSIDE_OR_OUTSIDE is set to ");
        r.Flag("TASK", "ES_IS_GOAL", s.ES_Is_Goal, "ES_IS_GOAL is set to ");
        r.Flag("TASK", "TASK_TYPE", s.Task_Type, "TASK_TYPE is set to ");
        // TASKDAY first, so TASK falls back on it.
        r.Lenient("TIME", "TASKDAY", s.Task_Number, "");
        // Both keys fill Task_Number. TASKDAY=3 alone gives 3, because the 3 just read is the
        // default here; with TASK=4 as well, the result is 4.
        r.Lenient("TIME", "TASK", s.Task_Number, " TASK is ");
        // Time zone and date must stay above the task times: Task_Time takes both from the state,
        // and read later they would leave the GPS seconds computed from the old values.
        r.Lenient("TIME", "TIMEZONE", s.Time_Zone, " TIMEZONE is ");
        r.Task_Date("TIME", "TASKDATE", " TASKDATE is ");
        r.Task_Time("TIME", "TAKEOFF_WINDOW_OPENS", s.Takeoff_Window_Opens,
                    s.Takeoff_Window_Opens_Seconds, nullptr, " TAKEOFF_WINDOW_OPENS is ");
        r.Task_Time("TIME", "TAKEOFF_WINDOW_CLOSES", s.Takeoff_Window_Closes,
                    s.Takeoff_Window_Closes_Seconds, nullptr, " TAKEOFF_WINDOW_CLOSES is ");
        // SS_Open_Date receives the same full date-time as SS_Time_Open, not just the day.
        // SS_Close_Date and ES_Date are filled in the same way below.
        r.Task_Time("TIME", "SS_TIME_OPEN", s.SS_Time_Open, s.SS_Time_Open_Seconds, &s.SS_Open_Date,
                    " SS_TIME_OPEN is ");
        // Must be read before SS_DEFAULT_CROSSING_TIME, which takes its default from
        // SS_Time_Close. With SS_TIME_CLOSE=13:30 and no crossing key, the crossing time becomes
        // 13:30 on Task_Date.
        r.Task_Time("TIME", "SS_TIME_CLOSE", s.SS_Time_Close, s.SS_Time_Close_Seconds,
                    &s.SS_Close_Date, " SS_TIME_CLOSE is ");
        // Without its own key the default crossing time is the start-close time.
        r.Task_Time("TIME", "SS_DEFAULT_CROSSING_TIME", s.SS_Default_Crossing_Time,
                    s.SS_Default_Crossing_Time_Seconds, nullptr, " SS_DEFAULT_CROSSING_TIME is ",
                    &s.SS_Time_Close);
        r.Task_Time("TIME", "ES_TIME", s.ES_Time, s.ES_Time_Seconds, &s.ES_Date, " ES_TIME is ");
        r.Task_Time("TIME", "GOAL_CLOSES", s.Goal_Closes, s.Goal_Closes_Seconds, nullptr,
                    " GOAL_CLOSES is ");
        r.Task_Time("TIME", "CUT_OFF_TIME", s.Cut_Off_Time, s.Cut_Off_Time_Seconds, nullptr,
                    " CUT_OFF_TIME is ");
        r.Task_Time("TIME", "STOP_FLYING", s.Stop_Flying, s.Stop_Flying_Seconds, nullptr,
                    " STOP_FLYING is ");
        // Keeps the case of the file, unlike the flags above: "r" is stored as "r", not "R".
        r.First_Character("TIME", "SS_R2G_OR_ET", s.SS_R2G_Or_ET,
                          " SS_R2G_OR_ET Race2Goal or Elapsed Time is ");
    });
}

// Leaves out TASKDAY, which the reader accepts as well; the TASK key written here takes precedence
// over it on the next read.
bool Write_Task_Settings(Program_State& s, Services& services, const std::string& path) {
    List(services, "Using " + path);
    Key_Writer w;
    w.Add("TASK", "USE_CYL_ES", s.Use_Cyl_ES);
    w.Add("TASK", "SS_FROM_INSIDE_OR_OUTSIDE", s.SS_From_Inside_Or_Outside);
    w.Add("TASK", "ES_FROM_INSIDE_OR_OUTSIDE", s.ES_From_Inside_Or_Outside);
    w.Add("TASK", "ES_IS_GOAL", s.ES_Is_Goal);
    w.Add("TASK", "TASK_TYPE", s.Task_Type);
    w.Add("TIME", "TASK", Value_Text(s.Task_Number));
    // The only key that stores a day. The times below are written as a clock time alone, and the
    // reader puts them back on this date.
    w.Add("TIME", "TASKDATE", Date_Text(s.Task_Date));
    w.Add("TIME", "TIMEZONE", Value_Text(s.Time_Zone));
    // Clock_Text writes hours and minutes only: 13:30:45 goes out as "13:30" and is read back as
    // 13:30:00.
    w.Add("TIME", "TAKEOFF_WINDOW_OPENS", Clock_Text(s.Takeoff_Window_Opens));
    w.Add("TIME", "TAKEOFF_WINDOW_CLOSES", Clock_Text(s.Takeoff_Window_Closes));
    w.Add("TIME", "SS_TIME_OPEN", Clock_Text(s.SS_Time_Open));
    // Written even when it equals the start-close time. Once the key is in the file, the reader no
    // longer falls back on SS_TIME_CLOSE, so a later change to that key alone does not move the
    // crossing time.
    w.Add("TIME", "SS_DEFAULT_CROSSING_TIME", Clock_Text(s.SS_Default_Crossing_Time));
    w.Add("TIME", "SS_TIME_CLOSE", Clock_Text(s.SS_Time_Close));
    w.Add("TIME", "ES_TIME", Clock_Text(s.ES_Time));
    w.Add("TIME", "SS_R2G_OR_ET", s.SS_R2G_Or_ET);
    w.Add("TIME", "GOAL_CLOSES", Clock_Text(s.Goal_Closes));
    w.Add("TIME", "STOP_FLYING", Clock_Text(s.Stop_Flying));
    w.Add("TIME", "CUT_OFF_TIME", Clock_Text(s.Cut_Off_Time));
    return w.Write(path);
}

namespace {
// Used by both the reader and the writer below, so they work on the same file.
std::string Default_Task_File(const Program_State& s) {
    return Join(s.Comp_Directory, "COMP.INI");
}
} // namespace

// Does the steps of Read_Keys itself, because Read_Keys would show the " Can not find " box for a
// missing file. The caller can still tell that case by Missing_File.
Read_Result Read_Default_Task_File(Program_State& s, Services& services) {
    Read_Result result;
    const std::string path = Default_Task_File(s);
    auto doc = Load_Ini_File(path);
    if (!doc) {
        result.Missing_File = true; // no default task yet: nothing to say
        return result;
    }
    List(services, " Reading Auto Task settings " + path);
    Key_Reader r(s, services, std::move(*doc), result);
    r.Comp_Id("COMP", "COMP_ID", "COMP_ID is set to ");
    // Strict, and read after the id: when AUTO_TASK does not convert, Comp_ID has already been
    // replaced while Auto_Task keeps its old value.
    r.Strict("COMP", "AUTO_TASK", s.Auto_Task, "AUTO_TASK is set to ");
    return result;
}

// Auto_Task is padded to two digits, so 3 is written as "03", which the strict read turns back
// into 3. The id goes out with its padding as it stands in the state.
bool Write_Default_Task_File(Program_State& s, Services&) {
    Key_Writer w;
    w.Add("COMP", "AUTO_TASK", Format_Pattern(s.Auto_Task, "00"));
    w.Add("COMP", "COMP_ID", s.Comp_ID);
    return w.Write(Default_Task_File(s));
}

} // namespace qv
