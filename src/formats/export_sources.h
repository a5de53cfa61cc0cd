// What the task and turnpoint exports (KML, GPX) read: the loaded task's
// task file and the competition's turnpoint file, and the texts they share.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/task_loader.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

inline constexpr const char* Load_Task_First = "You have to load a Task first. Setup/Task/Load ";

// True when a task is loaded; otherwise tells the operator to load one.
bool Task_Loaded_Or_Say(const Program_State& state, const Services& services);

// The rows of the task folder's task.csv in file order; a record that does
// not read is left out. nullopt (after the message " Problem with the
// <task file> file") when the file cannot be read.
std::optional<std::vector<Task_File_Row>> Read_Task_Rows(const Program_State& state,
                                                         const Services& services);

// The records of the turnpoint file in file order; a record that does not
// read is left out. nullopt when the file cannot be read.
std::optional<std::vector<Waypoint_Record>> Read_Turnpoints(const Program_State& state);

// "21.07.2005".
std::string Day_Month_Year(Date_Time date);

// Writes a document whole, through a temporary file; false on failure and
// for a path that is not absolute (a folder that was never set).
bool Write_Document(const std::string& path, const std::string& document);
// The same, with the failure said in problem: " Could not write <path>: "
// and the system's reason.
bool Write_Document(const std::string& path, const std::string& document, std::string& problem);

} // namespace qv
