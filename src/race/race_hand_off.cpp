#include "race_hand_off.h"

#include "core/paths.h"
#include "core/settings.h"
#include "race_bulk_result.h"
#include "race_pilot_ids.h"
#include "race_result_rows.h"
#include "scoring/leading.h"

namespace qv {

bool Race_Result_Hand_Off::Send_Race_Result(Program_State& state, Services& services) {
    return Hand_Off(state, services, Goal_Race_Result(state), false);
}

bool Race_Result_Hand_Off::Send_Distance_Result(Program_State& state, Services& services) {
    return Hand_Off(state, services, Distance_Race_Result(state), true);
}

bool Race_Result_Hand_Off::Hand_Off(Program_State& state, Services& services, Race_Result result,
                                    bool distance) {
    // Another PC may have changed the RACE settings or the task's RACE id;
    // a settings file that cannot be read leaves the values as they were.
    Read_Program_Settings(state, services, state.Program_Ini_File);
    Read_Race_Task_Settings(state, services, Resolve(state.Task_Directory, "TASK.ini"));
    state.Pilotdata_Directory = Resolve(state.Task_Directory, "PILOTDATA");
    state.IGC_Directory = Resolve(state.Task_Directory, "IGC");

    Pilot_State& pilot = state.Current_Pilot;
    pilot.Race_Pilot_Id = Get_Race_Pilot_ID(state, services, database_, pilot.Pilot_Number);
    if (state.Use_Race_XML_Or_DB == "D") Find_Race_Result_Keys(state, services, database_, result);
    if (pilot.Race_Pilot_Id < 0) return true;

    bool sent = false;
    if (state.Use_Race_XML_Or_DB == "X")
        sent = Write_Race_XML_Result(state, services, result);
    else if (distance)
        sent = Write_Race_DB_Abs_Result(state, services, database_, result);
    else
        sent = Write_Race_DB_Result(state, services, database_, result);
    // Nothing of a failed hand-off is kept: the leading record waits for
    // the line, so that the hand-off tried again appends it once.
    return sent && Write_GAP2003_Score(state);
}

} // namespace qv
