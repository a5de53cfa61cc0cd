// RACE's result table in database mode (USE_RACE_XML_OR_DB other than "X"):
// what the hand-off calls in place of the bulk-file line.
#pragma once

#include "core/program_state.h"
#include "core/race_database.h"
#include "core/seams.h"
#include "race_result.h"

namespace qv {

// Before the RACE id is checked: RACE's key of the task (Race_XML_Task_ID,
// from Race_Task_Name) and of its "WGS84" datum (result.Geodate_Pk).
void Find_Race_Result_Keys(Program_State& state, Services& services, Race_Database& database,
                           Race_Result& result);
// The pilot's row of tblResult, for a goal-task pilot and for an
// open-distance pilot. False when the row could not be written and the
// hand-off is to be tried again.
bool Write_Race_DB_Result(Program_State& state, Services& services, Race_Database& database,
                          const Race_Result& result);
bool Write_Race_DB_Abs_Result(Program_State& state, Services& services, Race_Database& database,
                              const Race_Result& result);

} // namespace qv
