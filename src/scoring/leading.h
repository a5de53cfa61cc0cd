// Leading-coefficient bookkeeping: while the goal-task scan reads a track it
// keeps the pilot's best remaining distance to the end of the speed section
// and the sum over time of that distance since the start (the leading sum);
// the RACE hand-off appends them to the task's GAP2003_Score.csv, from which
// RACE derives the leading coefficients.
//
// The state is Current_Pilot.Leading. The task rows' Section_Distance holds,
// after the task load, the distance still to fly from each row to the end of
// the speed section.
#pragma once

#include "core/program_state.h"
#include "core/types.h"

#include <string>

namespace qv {

// The start is taken (SS_Crossing_Time is set): the bookkeeping starts
// afresh from the whole speed section, so a later start restarts the sum.
void Start_Leading(Program_State& state);
// The end of the speed section is reached at ES_Reach_Time.
void Reach_ES_Leading(Program_State& state);
// 99999 before the start; otherwise the closest approach to the row chased
// plus that row's remaining distance to the end of the speed section.
double Get_Remaining_Distance(const Program_State& state);
// For each airborne fix after the first: when the remaining distance
// improves (strictly), adds the best distance held since the last
// improvement times the seconds it was held.
void Accumulate_Leading(Program_State& state);

// The current pilot's record of the leading coefficient file, with CR LF:
// pilot number, RACE id, Lead_Flag, Lead_Active, ES_Reached, Lead_SS_Time,
// Lead_ES_Time, Lead_Sum, Best_Remaining, Last_Improvement_Time.
std::string GAP2003_Record(const Pilot_State& pilot);
// Appends that record to GAP2003_Score.csv in the task directory (one
// write; created when missing). Lead_Sum is cleared once the record is
// written; false when the write failed (the sum is kept; nothing is reported).
bool Write_GAP2003_Score(Program_State& state);

} // namespace qv
