#include "cursor_score.h"

#include "core/numbers.h"
#include "core/pilot_files.h"
#include "scoring/flight_measures.h"
#include "scoring/result_files.h"

#include <algorithm>

namespace qv {

std::string Cursor_Score_Text(double distance_km, const std::string& reference_name) {
    return " Scoring pilot up to cursor position " + Format_Pattern(distance_km, "000.000") +
           " km short of " + reference_name;
}

std::string Cursor_Score_Question(double distance_km, const std::string& reference_name) {
    return " Score pilot up to cursor position ?\r\n" + Format_Pattern(distance_km, "000.000") +
           " km short of \r\n" + reference_name + "\r\n" +
           " This will redisplay a changed Score result." + "\r\n" + "Change it by hand in RACE. " +
           "\r\n" + "Accept Score will probably not work. ";
}

bool Record_Cursor_Score(Program_State& state, Services& services, const std::string& text) {
    Write_Activity_Log(state, services, "CURSORSCORE", text);
    return Write_Problem_Record(state, services, text);
}

void Apply_Cursor_Score(Program_State& state, const Lat_Lon& cursor, Integer reference_index,
                        double distance_km) {
    Reset_Pilot_Score(state);
    Pilot_State& p = state.Current_Pilot;
    const size_t i = static_cast<size_t>(
        std::clamp<int>(reference_index, 0, static_cast<int>(p.Closest_Distance.size()) - 1));
    p.Reference_Point = cursor;
    p.Cursor_Point = cursor;
    p.Target_Index = static_cast<Integer>(i);
    p.Turnpoint_Accepted[i] = False_Flag;
    p.Closest_Distance[i] = distance_km;
    p.Closest_Fix[i] = cursor;
    p.Closest_To_Target = distance_km;
    p.Missed_By = distance_km;
    p.Airborne = True_Flag;
    p.SS_State = 1;
}

} // namespace qv
