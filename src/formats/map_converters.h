// The GPX, OziExplorer, Gardown and CompeGPS converter windows' work, as each does it
// when it opens: the open dialog, the conversion beside the chosen file,
// the window's list lines (what was skipped and why, with line numbers, and
// why nothing was written), and, for GPX2CSV and GT2CSV, the hand-over of
// the track to the pilot-file store while a task is loaded. Each gives the
// window's new caption ("" to keep it).
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <string>

namespace qv {

std::string Convert_GPX_File(Program_State& state, const Services& services, Message_List& list);
std::string Convert_Track_To_Ozi(const Program_State& state, const Services& services,
                                 Message_List& list);
std::string Convert_Ozi_Track(const Program_State& state, const Services& services,
                              Message_List& list);
std::string Convert_Waypoints_To_Ozi(const Program_State& state, const Services& services,
                                     Message_List& list);
std::string Convert_Ozi_Waypoints(const Program_State& state, const Services& services,
                                  Message_List& list);
std::string Convert_Track_To_Gardown(const Program_State& state, const Services& services,
                                     Message_List& list);
std::string Convert_Gardown_Track(Program_State& state, const Services& services,
                                  Message_List& list);
std::string Convert_Waypoints_To_Gardown(const Program_State& state, const Services& services,
                                         Message_List& list);
std::string Convert_Task_To_Gardown(const Program_State& state, const Services& services,
                                    Message_List& list);
std::string Convert_Gardown_Waypoints(const Program_State& state, const Services& services,
                                      Message_List& list);
std::string Convert_CompeGPS_Waypoints(const Program_State& state, const Services& services,
                                       Message_List& list);

} // namespace qv
