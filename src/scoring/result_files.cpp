/*
 * Formats the current pilot's results as single records, appends them to the logs in the task
 * folder, and looks a pilot up again in the problem log. The record functions only turn state into
 * text; the write functions hand that text to one shared append step, which refuses when the task
 * folder is unset or gone. The two writers that change the pilot himself do so only after the
 * append has succeeded, so a failed write leaves his data as it was.
 */
#include "result_files.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/gardown_text.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/records.h"
#include "core/text.h"
#include "core/time_base.h"

namespace qv {

namespace {

// One write of one record. An unset task folder must not send the record
// into whatever folder the program happens to run in.
bool Append_To_Task_File(const Program_State& state, std::string_view name,
                         std::string_view record) {
    if (state.Task_Directory.empty() || !Is_Directory(state.Task_Directory)) return false;
    return Append_Text(Task_Result_File(state, name), record);
}

// The two pin writers call this before the append is tried, so both folders follow the task folder
// even when the write then fails.
void Set_Pilot_Folders(Program_State& state) {
    state.Pilotdata_Directory = Resolve(state.Task_Directory, "PILOTDATA");
    state.IGC_Directory = Resolve(state.Task_Directory, "IGC");
}

} // namespace

std::string Task_Result_File(const Program_State& state, std::string_view name) {
    return Resolve(state.Task_Directory, name);
}

std::string Pinfile_CSV_Record(const Pilot_State& pilot) {
    return Record_Writer()
        .Whole(pilot.Pilot_Number)
        .Number(pilot.Landing_Point.Lat)
        .Number(pilot.Landing_Point.Lon)
        .Whole(pilot.Landing_Time)
        .Truth(pilot.In_Goal != False_Flag)
        .Line();
}

std::string Pinfile_GD_Line(const Pilot_State& pilot) {
    const std::string comment =
        pilot.In_Goal ? " GOT-TO-GOAL " : Format_General_Date(pilot.Landing_Date);
    return "W  " + Format_Pattern(pilot.Pilot_Number, "@@@@@@") + " " +
           Format_Gardown_Latitude(pilot.Landing_Point.Lat) +
           Format_Gardown_Longitude(pilot.Landing_Point.Lon) + " " + Fixed(comment, 40) + "\r\n";
}

std::string XC_Score_Record(const Pilot_State& pilot) {
    return Record_Writer()
        .Whole(pilot.Pilot_Number)
        .Text(Fixed(pilot.Pilot_Name, 20))
        .Number(pilot.Distance)
        .Line();
}

std::string GOAL_Score_Record(const Program_State& state) {
    const Pilot_State& p = state.Current_Pilot;
    // The start crossing is kept in seconds and is turned into a local date here; the goal and
    // take-off dates are stored as dates and go in unchanged.
    return Record_Writer()
        .Whole(p.Pilot_Number)
        .Text(Fixed(p.Pilot_Name, 20))
        .Number(p.Distance)
        .Truth(p.In_Goal != False_Flag)
        .Truth(p.Goal_In_Time != False_Flag)
        .Date_Or_Day(p.Goal_Date)
        .Whole(p.SS_State)
        .Date_Or_Day(Seconds_To_Local_Date(p.SS_Crossing_Time, state.Time_Zone))
        .Truth(p.Takeoff_Ok != False_Flag)
        .Date_Or_Day(p.Takeoff_Date)
        .Whole(p.Turnpoints_Done)
        .Whole(p.Turnpoints_In_Order)
        .Number(p.Closest_To_Target)
        .Line();
}

std::string Problem_Record(Date_Time when, std::string_view computer, const Pilot_State& pilot,
                           std::string_view text) {
    // Find_Problem_Pilot takes the pilot number from the third field and the text from the fifth,
    // so a change of field order here must be made there too.
    return Record_Writer()
        .Date_Or_Day(when)
        .Text(computer)
        .Whole(pilot.Pilot_Number)
        .Text(Fixed(pilot.Pilot_Name, 20))
        .Text(text)
        .Line();
}

bool Write_Pinfile_CSV(Program_State& state) {
    Set_Pilot_Folders(state);
    return Append_To_Task_File(state, Pinfile_CSV_Name, Pinfile_CSV_Record(state.Current_Pilot));
}

bool Write_Pinfile_GD(Program_State& state) {
    Set_Pilot_Folders(state);
    return Append_To_Task_File(state, Pinfile_GD_Name, Pinfile_GD_Line(state.Current_Pilot));
}

bool Write_XC_Score(Program_State& state) {
    if (!Append_To_Task_File(state, XC_Score_Name, XC_Score_Record(state.Current_Pilot)))
        return false;
    // The record is already written, so this move does not alter it. A pin written before this
    // call shows the recorded landing point, one written after it the furthest point.
    state.Current_Pilot.Landing_Point = state.Current_Pilot.Furthest_Point;
    return true;
}

bool Write_GOAL_Score(Program_State& state) {
    return Append_To_Task_File(state, GOAL_Score_Name, GOAL_Score_Record(state));
}

// On a false return Problem_Text keeps what it held before.
bool Find_Problem_Pilot(Program_State& state) {
    const std::string path = Task_Result_File(state, Problem_Log_Name);
    if (state.Task_Directory.empty() || !File_Exists(path)) return false;
    const auto lines = Read_Lines(path);
    if (!lines) return false;
    for (const std::string& line : *lines) {
        const auto fields = Read_Record(line);
        // Five fields are needed for the indices 2 and 4 used below. A short line or an unreadable
        // number skips just that line, so records after it are still found.
        if (fields.size() < 5) continue;
        const auto number = fields[2].Strict();
        if (!number) continue;
        const auto pilot = To_Integer(*number);
        if (!pilot || *pilot != state.Current_Pilot.Pilot_Number) continue;
        state.Current_Pilot.Problem_Text = fields[4].Text;
        return true;
    }
    return false;
}

bool Write_Problem_Record(Program_State& state, Services& services, std::string_view text) {
    const std::string record =
        Problem_Record(services.clock->Now(), Computer_Name(), state.Current_Pilot, text);
    if (!Append_To_Task_File(state, Problem_Log_Name, record)) return false;
    state.Current_Pilot.Problem_Text = std::string(text);
    return true;
}

} // namespace qv
