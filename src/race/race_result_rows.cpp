#include "race_result_rows.h"

#include "core/numbers.h"

namespace qv {

namespace {

// Until RACE's result rows are written, the operator is told which pilot
// RACE did not get.
bool Row_Not_Written(const Program_State& state, Services& services) {
    if (services.lstTask)
        services.lstTask->Add(" RACE result rows are not written yet: pilot " +
                              Format_Long(state.Current_Pilot.Pilot_Number) +
                              " is not in RACE's database");
    return true;
}

} // namespace

void Find_Race_Result_Keys(Program_State&, Services&, Race_Database&, Race_Result&) {}

bool Write_Race_DB_Result(Program_State& state, Services& services, Race_Database&,
                          const Race_Result&) {
    return Row_Not_Written(state, services);
}

bool Write_Race_DB_Abs_Result(Program_State& state, Services& services, Race_Database&,
                              const Race_Result&) {
    return Row_Not_Written(state, services);
}

} // namespace qv
