// The best pilot of a task: bestpilot.csv in the task folder, one record
// (in goal, goal time, distance, pilot number, pilot name of 20). Saving a
// task in the task editor starts it with nobody in goal.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <string>

namespace qv {

// The file of the task in Task_Directory (an existing spelling kept).
std::string Best_Pilot_File(const Program_State& state);

// Nobody in goal, goal time now plus one day, distance 0, pilot 0 "notset";
// then Write_Best_Pilot.
void Init_Best_Pilot(Program_State& state, Services& services);

// Rewrites bestpilot.csv whole with the five best-pilot variables. A write
// that fails is passed over (false is returned; nobody is told).
bool Write_Best_Pilot(const Program_State& state);

// Reads the five fields of bestpilot.csv into the best-pilot variables, the
// name padded or cut to 20. Errors are passed over: the fields read before
// the first that fails keep what was read, the others their values, and the
// name becomes blank (so too when the file is missing).
void Read_Best_Pilot(Program_State& state);

// After a single goal-task score: the current pilot becomes the best pilot
// when he is in goal earlier than the best pilot in goal, in goal while the
// best pilot is not, or, with neither in goal, further than the best
// distance. A tie keeps the earlier best pilot. The file is rewritten only
// when the best pilot changed. Several PCs may score the task at once, so
// the read, compare and rewrite hold the file's lock file (see
// Best_Pilot_Lock); the wait for it goes through the clock.
void Update_Best_Pilot(Program_State& state, Services& services);

// The lock file beside bestpilot.csv, held while it is read and rewritten.
std::string Best_Pilot_Lock(const Program_State& state);

} // namespace qv
