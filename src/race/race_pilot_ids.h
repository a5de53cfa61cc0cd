// RACE pilot ids: QV knows a pilot by the competition number, RACE by its
// own key (pilPk of tblPilot). In database mode the key is asked of RACE's
// database; otherwise it is read from the cross-reference file pilnrid.csv
// in the competition folder ("number,id" lines in tblPilot's order), which
// is rebuilt from tblPilot when it is missing or lacks the pilot.
#pragma once

#include "core/program_state.h"
#include "core/race_database.h"
#include "core/seams.h"

#include <string>

namespace qv {

// <Comp_Directory>/pilnrid.csv (an existing file in any letter case).
std::string Pilot_ID_File_Path(const Program_State& state);

// The RACE id of the pilot number, or -1 when none is found (the operator
// has been told why).
Long Get_Race_Pilot_ID(Program_State& state, Services& services, Race_Database& database,
                       Long pilot_number);
// From pilnrid.csv (built or rebuilt on the way); also sets
// Current_Pilot.Race_Pilot_Id.
Long Find_Race_Pilot_ID_In_File(Program_State& state, Services& services, Race_Database& database,
                                Long pilot_number);
// From tblPilot.
Long Find_Race_Pilot_ID_In_DB(Program_State& state, Services& services, Race_Database& database,
                              Long pilot_number);

// Rewrites pilnrid.csv from tblPilot, telling the operator in the main
// window's list. False, with the old file as it was, on any failure.
bool Create_PilNrID_File(Program_State& state, Services& services, Race_Database& database);

// The id of the first line for the number in a pilnrid.csv text; lines
// that do not hold two whole numbers are passed over.
std::optional<Long> Find_Pilot_In_Cross_Reference(const std::string& text, Long pilot_number);

} // namespace qv
