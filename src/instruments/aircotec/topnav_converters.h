// The Top Navigator's file converters, as their windows run them on
// loading: "&PWC>CSV" (Aircotec_pwc2csv) and "&TNC>CSV" (Aircotec_tnc2csv)
// turn a .pwc or .tnc file that a pilot brings into a track file beside it
// and hand it to the pilot-file store. They decode with the same records
// as the serial downloads, so a flight gives the same track file either
// way. A line that cannot be read stops the conversion and is said with
// its number; the fixes before it go to scoring only when the operator
// says so.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <string>

namespace qv::aircotec {

struct Topnav_File_Result {
    Long Fixes = 0;
    bool Complete = false; // the whole file was read
    Long Stop_Line = 0;    // the line (1-based) that stopped it, 0 for none
    std::string Reason;
};

// Writes the track file (replacing one that exists) with the list lines of
// the conversion. time_zone turns the instrument's local times into GPS
// seconds.
Topnav_File_Result Pwc_File_To_Track(const std::string& pwc_path, const std::string& track_path,
                                     Integer time_zone, Message_List& list);
Topnav_File_Result Tnc_File_To_Track(const std::string& tnc_path, const std::string& track_path,
                                     Integer time_zone, Message_List& list);

// The windows' work: the open dialog, the conversion, and while a task is
// loaded the hand-over with pilot number 0, so that the store asks for the
// pilot. Gives the window's new caption ("" when no file was chosen).
std::string Convert_Pwc_File(Program_State& state, const Services& services, Message_List& list);
std::string Convert_Tnc_File(Program_State& state, const Services& services, Message_List& list);

} // namespace qv::aircotec
