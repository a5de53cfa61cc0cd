/*
 * Keeps the current pilot's leading sum, built from rectangles of best remaining distance times
 * the seconds it was held. Start_Leading opens it, Accumulate_Leading adds a rectangle at each
 * improvement, and the GAP2003 functions turn the state into one appended line. Nothing is added
 * until Lead_Active is set, so Start_Leading has to come first.
 */
#include "leading.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/records.h"

namespace qv {

namespace {
constexpr double Not_Started_Remaining = 99999.0;
constexpr const char* GAP2003_File_Name = "GAP2003_Score.csv";
} // namespace

void Start_Leading(Program_State& state) {
    Pilot_State& p = state.Current_Pilot;
    Leading_State& lead = p.Leading;
    // Both times are copied from SS_Crossing_Time, so the caller sets that before calling.
    lead.Lead_SS_Time = p.SS_Crossing_Time;
    lead.Last_Improvement_Time = p.SS_Crossing_Time;
    lead.Lead_Active = True_Flag;
    lead.Best_Remaining = state.Speed_Section_Distance;
    lead.ES_Reached = False_Flag;
    lead.Lead_Sum = 0.0;
}

void Reach_ES_Leading(Program_State& state) {
    Pilot_State& p = state.Current_Pilot;
    p.Leading.ES_Reached = True_Flag;
    p.Leading.Lead_ES_Time = p.ES_Reach_Time;
}

double Get_Remaining_Distance(const Program_State& state) {
    const Pilot_State& p = state.Current_Pilot;
    if (!p.Leading.Lead_Active) return Not_Started_Remaining;
    const auto row = static_cast<size_t>(p.Target_Index);
    // An index outside the table, a negative one included once it is cast, counts as nothing left
    // beyond the target.
    const double still_to_fly =
        row < state.Task_Row_Table.size() ? state.Task_Row_Table[row].Section_Distance : 0.0;
    return p.Closest_To_Target + still_to_fly;
}

void Accumulate_Leading(Program_State& state) {
    Leading_State& lead = state.Current_Pilot.Leading;
    if (!lead.Lead_Active) return;
    const double remaining = Get_Remaining_Distance(state);
    if (remaining < lead.Best_Remaining) {
        const Long now = state.Current_Fix.Fix_Time;
        // Started at 1000 s with 40 km to go, a fix at 1060 s with 39.5 km left adds 40 * 60 =
        // 2400. The next rectangle is 39.5 high and begins at 1060 s, so the old best and time
        // must be used before they are replaced.
        lead.Lead_Sum +=
            lead.Best_Remaining * static_cast<double>(now - lead.Last_Improvement_Time);
        lead.Last_Improvement_Time = now;
        lead.Best_Remaining = remaining;
    }
}

std::string GAP2003_Record(const Pilot_State& pilot) {
    const Leading_State& lead = pilot.Leading;
    return Record_Writer()
        .Whole(pilot.Pilot_Number)
        .Whole(pilot.Race_Pilot_Id)
        .Truth(lead.Lead_Flag != 0)
        .Truth(lead.Lead_Active != 0)
        .Truth(lead.ES_Reached != 0)
        .Whole(lead.Lead_SS_Time)
        .Whole(lead.Lead_ES_Time)
        .Number(lead.Lead_Sum)
        .Number(lead.Best_Remaining)
        .Whole(lead.Last_Improvement_Time)
        .Line();
}

bool Write_GAP2003_Score(Program_State& state) {
    const std::string path = Resolve(state.Task_Directory, GAP2003_File_Name);
    const bool ok = !state.Task_Directory.empty() && Is_Directory(state.Task_Directory) &&
                    Append_Text(path, GAP2003_Record(state.Current_Pilot));
    // The sum is cleared only once it is on disk: a failed write keeps it,
    // so accepting the pilot again sends the whole sum.
    if (ok) state.Current_Pilot.Leading.Lead_Sum = 0.0;
    return ok;
}

} // namespace qv
