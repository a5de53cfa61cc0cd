// The competition's turnpoint file built from a receiver's waypoints: the
// whole file replaced by the window's last waypoint download, or one
// downloaded waypoint appended by a click on its line. Both run on the GUI
// thread with the port closed.
#pragma once

#include "core/seams.h"

#include <functional>
#include <string>

namespace qv {
struct Program_State;
}

namespace qv::garmin {

// "CREATE Turnpoint file": after the operator agrees, the turnpoint file
// (when there is one) is copied to TURNPOINTS.old in the competition
// folder, and the download with one empty line after it replaces the
// turnpoint file through a temporary file. A download that is missing or
// holds no waypoint never replaces the turnpoint file. True when replaced.
bool Create_Turnpoint_File(const Program_State& state, Prompter& prompter,
                           const std::string& waypoint_file_name);

// A click on a line of lstGPSWpt: the waypoint whose ident stands in
// characters 5 to 10 of the line is looked up in the download and, after
// the operator agrees, appended to the turnpoint file with its altitude in
// whole metres. The line is shown through set_status (lblGPS). True when
// the record was appended.
bool Add_Listed_Waypoint(const Program_State& state, Prompter& prompter,
                         const std::string& list_line, const std::string& waypoint_file_name,
                         const std::function<void(const std::string&)>& set_status);

} // namespace qv::garmin
