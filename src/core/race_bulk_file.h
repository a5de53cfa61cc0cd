// RACE's bulk result file: RACE.xml in the task folder, one line per pilot
// handed to RACE after a header line that names RACE's task, lines ending in
// CR LF. RACE imports a copy of it completed with the closing line; the
// task's own file never carries that line, so pilots can still be added.
//
// Several PCs accept into one task folder: every change of the file is made
// under its lock file (RACE.xml.lock), so a pilot's line that replaces his
// earlier one (a rewrite) never drops a line another PC appends meanwhile.
#pragma once

#include "program_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Clock;

// <Task_Directory>/RACE.xml (an existing file in any letter case).
std::string Race_Bulk_File(const Program_State& state);

// "<RACETaskResult><Task ID="<task_id>"><Pilots>", without its line end.
std::string Race_Bulk_Header(Integer task_id);
bool Is_Race_Bulk_Header(std::string_view line);
// The line that closes the copy RACE imports.
inline constexpr std::string_view Race_Bulk_Closing = "</Pilots></Task></RACETaskResult>";

// The RACE id of a pilot line ("<Pilot ID="n" ..."); nullopt for any other.
std::optional<Long> Race_Bulk_Line_Pilot(std::string_view line);

// Rewrites the file with the header line alone. False when it could not be
// written (the file is then as it was).
bool Start_Race_Bulk_File(const std::string& path, Integer task_id, Clock* clock);

// Puts the pilot line of race_id (without line end) into the file: in place
// of that pilot's earlier line when there is one (a pilot scored again
// counts once), else appended with one write. A missing or empty file is
// started with the header of task_id first. False when the lock could not
// be had or the file not written (it is then as it was).
bool Put_Race_Bulk_Line(const std::string& path, Integer task_id, Long race_id,
                        std::string_view line, Clock* clock);

// The file's lines as they stand between two changes; nullopt when it
// cannot be read.
std::optional<std::vector<std::string>> Read_Race_Bulk_File(const std::string& path, Clock* clock);

} // namespace qv
