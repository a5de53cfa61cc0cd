/*
 * Loads and saves the instrument's settings through one table of keys. Keys builds the table from
 * the settings struct; reading fills a copy of it, checks each number, stores the accepted values
 * and lists the result, while saving hands the same table to the shared settings writer.
 */
#include "topnav_settings.h"

#include "core/text.h"
#include "instruments/serial/device_settings.h"

#include <vector>

namespace qv::aircotec {

namespace {

// Read_Topnav_Settings picks the values by row number, 0 to 5, so a row moved or inserted here
// needs the indexes there changed as well.
std::vector<Device_Setting> Keys(const Topnav_Settings& s) {
    std::vector<Device_Setting> keys{
        {"ATN_COMPORT", " ATN_COMPORT is ", s.Port_Number},
        {"ATN_CC", " ATN_CC is ", 0, true, s.Country_Code},
        {"ATN_TPT", " ATN_TPT is ", 0, true, s.Turnpoint_Marker},
        {"ATN_BAUDRATE", " ATN_BAUDRATE is ", s.Baud_Rate},
        {"ATN_GPSUTC", " ATN_GPS_UTC Offset is ", s.Gps_Utc_Offset},
        {"ATN_BUFFER_SIZE", " ATN_BUFFER_SIZE is ", s.Buffer_Size},
    };
    return keys;
}

bool In(Long v, Long low, Long high) {
    return v >= low && v <= high;
}

} // namespace

std::string Country_Code_Of(std::string_view text) {
    return (std::string(text) + "--").substr(0, 2);
}

void Read_Topnav_Settings(const std::string& path, Topnav_Settings& s, Message_List& list) {
    std::vector<Device_Setting> read = Keys(s);
    // Each key's line shows the value the window then holds, after the
    // checks of its member: the lines are listed once those have run.
    Memory_Message_List quiet;
    Read_Device_Settings(path, "TOPNAV", "", read, quiet);
    // The range is tested before the cast to Integer, which could otherwise turn a large number
    // into a different, plausible one.
    if (In(read[0].Value, 1, 32767)) s.Port_Number = static_cast<Integer>(read[0].Value);
    s.Country_Code = Country_Code_Of(read[1].Text);
    s.Turnpoint_Marker = read[2].Text;
    if (In(read[3].Value, 1, 4000000)) s.Baud_Rate = read[3].Value;
    if (In(read[4].Value, -32768, 32767)) s.Gps_Utc_Offset = static_cast<Integer>(read[4].Value);
    if (In(read[5].Value, 1, 32767)) s.Buffer_Size = static_cast<Integer>(read[5].Value);
    list.Add(" Reading for TOPNAV  " + path);
    // The table is built again from the checked members: a baud rate of 0 in the file is refused,
    // and the line shows the rate still in force, such as 19200.
    for (const Device_Setting& k : Keys(s))
        list.Add(k.List_Text + (k.Is_Text ? k.Text : std::to_string(k.Value)));
}

bool Save_Topnav_Settings(const Program_State& state, const Topnav_Settings& s,
                          Message_List& list) {
    return Save_Device_Settings(state, "TOPNAV", Keys(s), list);
}

} // namespace qv::aircotec
