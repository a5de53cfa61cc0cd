// The [TOPNAV] section of the program settings file: the Top Navigator
// window's serial link, country code, turnpoint marker and time correction.
// The waypoint-file window reads the country code and marker from it too.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/types.h"

#include <string>

namespace qv::aircotec {

struct Topnav_Settings {
    Integer Port_Number = 1;
    std::string Country_Code = "ZA"; // two characters
    std::string Turnpoint_Marker = "TPT";
    Long Baud_Rate = 19200;
    Integer Buffer_Size = 1024;
    Integer Gps_Utc_Offset = 0; // seconds
};

// Lists " Reading for TOPNAV  " and the path, then each key with the value
// it then has; a missing file or key, or a number out of range, keeps the
// current value. The country code keeps the value's first two characters.
void Read_Topnav_Settings(const std::string& path, Topnav_Settings& settings, Message_List& list);
// Into the program settings file, then the competition's settings copy.
bool Save_Topnav_Settings(const Program_State& state, const Topnav_Settings& settings,
                          Message_List& list);

// What a country box's text gives: its first two characters, "-" for each
// that is missing ("D" gives "D-", "" gives "--").
std::string Country_Code_Of(std::string_view text);

} // namespace qv::aircotec
