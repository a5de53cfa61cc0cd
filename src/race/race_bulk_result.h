// The RACE bulk result file in XML mode (USE_RACE_XML_OR_DB "X"): every
// pilot handed to RACE is one line of the task's RACE.xml (see
// core/race_bulk_file.h), and the RACE menu starts the file again or saves
// the copy, with its closing line, that RACE imports.
//
// A pilot line is one empty element on a line, its attributes in RACE's
// order. Every value is a number or one of RACE's own words, so the file
// is well-formed XML without any escaping:
//   goal, race to goal:  ID STATUS ESTime TurnpointsReached
//   goal, elapsed time:  ID STATUS SSTime ESTime TurnpointsReached
//   cylinder distance:   ID STATUS TurnpointsReached PositionType="CIR" PositionCirceled
//   landing point:       ID STATUS TurnpointsReached PositionType="GEO"
//                        PositionLatitudeDecimal PositionLatitudeDirection
//                        PositionLongitudeDecimal PositionLongitudeDirection
//   absolute distance:   ID STATUS TurnpointsReached="0" PositionType="ABS"
//                        PositionAbsolute
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "race_result.h"

#include <string>

namespace qv {

// The goal, cylinder or landing-point line of a goal-task pilot
// (Current_Pilot with its Race_Pilot_Id). A pilot who reached goal after it
// closed has no end time in the result: his line carries his goal time.
std::string Race_XML_Line(const Program_State& state, const Race_Result& result);
// The absolute-distance line of an open-distance pilot, with his own
// status: "LO" after an accepted take-off, else "DNF".
std::string Race_XML_Abs_Line(const Program_State& state, const Race_Result& result);

// Puts the current pilot's line into RACE.xml (in place of his earlier
// line). A RACE id of 0 or less is told to the operator and nothing is
// written. False when the file could not be written.
bool Write_Race_XML_Result(Program_State& state, Services& services, const Race_Result& result);

// RACE menu "&Reset Task XML Bulk file": after the operator confirms the
// task id, RACE.xml holds the header line alone. True when written.
bool Reset_Bulk(Program_State& state, Services& services);
// RACE menu "&Create Task XML Bulk File": the copy of RACE.xml, with its
// closing line, under the name the operator chooses. True when written.
bool Create_RACE_Bulk_Data(Program_State& state, Services& services);

} // namespace qv
