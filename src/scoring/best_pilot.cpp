#include "best_pilot.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/text.h"

namespace qv {

std::string Best_Pilot_File(const Program_State& state) {
    return Resolve(state.Task_Directory, "bestpilot.csv");
}

void Init_Best_Pilot(Program_State& state, Services& services) {
    state.Best_Pilot_In_Goal = False_Flag;
    state.Best_Pilot_Goal_Time = Add_Seconds(services.clock->Now(), 86400);
    state.Best_Pilot_Distance = 0.0;
    state.Best_Pilot_Number = 0;
    state.Best_Pilot_Name = Fixed("notset", 20);
    Write_Best_Pilot(state);
}

bool Write_Best_Pilot(const Program_State& state) {
    Record_Writer record;
    record.Truth(state.Best_Pilot_In_Goal != False_Flag);
    // A date at midnight is written without its time of day.
    if (Seconds_Of_Day(state.Best_Pilot_Goal_Time) == 0)
        record.Raw("#" + Format_Date_Time(state.Best_Pilot_Goal_Time, "yyyy-mm-dd") + "#");
    else
        record.Date(state.Best_Pilot_Goal_Time);
    record.Number(state.Best_Pilot_Distance)
        .Whole(state.Best_Pilot_Number)
        .Text(Fixed(state.Best_Pilot_Name, 20));
    return Write_File_Atomic(Best_Pilot_File(state), record.Line());
}

} // namespace qv
