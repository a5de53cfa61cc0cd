// The waypoint file of Aircotec's PC tool TNCOMM, for a Top Navigator
// (".wpt") or an XC-Trainer ("_xct.wpt"): one line per waypoint of nine
// TAB-separated fields, name (11), country, marker, N/S, DDMMSS, E/W,
// degrees (2 or 3 digits) MMSS, altitude, "M", each ending in CR LF and
// the lines sorted without regard to letter case.
#pragma once

#include "core/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::aircotec {

enum class Wpt_Instrument { Top_Navigator, XC_Trainer };

// Every blank becomes "_".
void Blanks_To_Underscores(std::string& text);
// The XC-Trainer shows 2-character ids: "G01" gives "G1", "T05" gives "05";
// any other id has its blanks made "_" (in id too) and keeps its first two.
std::string Make_XC_Trainer_Id(std::string& id);
// Letter, TAB, DDMMSS; and letter, TAB, degrees ("#00"), MM, SS. Truncated
// to the whole second, never rounded up.
std::string Format_Wpt_Latitude(double latitude);
std::string Format_Wpt_Longitude(double longitude);

// One line without its CR LF.
std::string Wpt_File_Line(const Waypoint_Record& wp, Wpt_Instrument instrument,
                          std::string_view country, std::string_view marker);

// The lines of a waypoint file's records, sorted. Stops at a line that is
// no waypoint record, keeping those before it.
std::vector<std::string> Prepare_Wpt_Lines(const std::vector<std::string>& waypoint_file,
                                           Wpt_Instrument instrument, std::string_view country,
                                           std::string_view marker);
// Inserts line in the case-blind order of a sorted list.
void Insert_Sorted(std::vector<std::string>& lines, std::string line);

// "x.csv" gives "x.wpt" or "x_xct.wpt".
std::string Wpt_Output_Path(const std::string& input, Wpt_Instrument instrument);

} // namespace qv::aircotec
