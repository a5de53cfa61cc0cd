// The result files of a task, all in the task folder: the landing pins
// (Pinfile.csv, and Pinfile.gd as Gardown waypoints), the XC and goal
// results for RACE (XC_Score.csv, GOAL_Score.csv) and the problem log
// (problem.csv). Each record is one line ending in CR LF, appended with one
// write, so PCs accepting at once into a shared folder never mix their
// lines. Strings are quoted with any quote inside doubled, so a name or a
// note with a quote in it stays one field.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/types.h"

#include <string>
#include <string_view>

namespace qv {

inline constexpr const char* Pinfile_CSV_Name = "Pinfile.csv";
inline constexpr const char* Pinfile_GD_Name = "Pinfile.gd";
inline constexpr const char* XC_Score_Name = "XC_Score.csv";
inline constexpr const char* GOAL_Score_Name = "GOAL_Score.csv";
inline constexpr const char* Problem_Log_Name = "problem.csv";

// The file of that name in the task folder (an existing spelling kept).
std::string Task_Result_File(const Program_State& state, std::string_view name);

// The records, each with its CR LF.
// Pilot number, landing latitude and longitude, landing time (GPS seconds),
// in goal.
std::string Pinfile_CSV_Record(const Pilot_State& pilot);
// "W  ", the pilot number right-aligned in six, a blank, the Gardown
// latitude and longitude of the landing point, a blank and a comment of 40:
// " GOT-TO-GOAL " in goal, else the landing date-time.
std::string Pinfile_GD_Line(const Pilot_State& pilot);
// Pilot number, name (20), distance.
std::string XC_Score_Record(const Pilot_State& pilot);
// The 13 fields of a goal-task result: number, name (20), distance, in goal,
// goal in time, goal date, start state, start date (local), take-off
// accepted, take-off date, turnpoints done, turnpoints in order, closest to
// target.
std::string GOAL_Score_Record(const Program_State& state);
// Date-time, computer, pilot number, name (20), text.
std::string Problem_Record(Date_Time when, std::string_view computer, const Pilot_State& pilot,
                           std::string_view text);

// The writers append one record for the current pilot; false when the file
// could not be written (the task folder missing, the file not writable).
// Before writing, the two pin writers set Pilotdata_Directory and
// IGC_Directory from the task folder again.
bool Write_Pinfile_CSV(Program_State& state);
bool Write_Pinfile_GD(Program_State& state);
// Once written, the pilot's landing point becomes the furthest point, so
// the pins of an open-distance pilot show where the distance was made.
bool Write_XC_Score(Program_State& state);
bool Write_GOAL_Score(Program_State& state);

// True when the current pilot is named in the task's problem log; the text
// of the first record naming him goes to Problem_Text. A missing log names
// nobody; a line that is no record of the log is passed over.
bool Find_Problem_Pilot(Program_State& state);
// Appends the operator's note on the current pilot (now, this computer)
// and keeps it in Problem_Text; from then on Accept refuses the pilot.
bool Write_Problem_Record(Program_State& state, Services& services, std::string_view text);

} // namespace qv
