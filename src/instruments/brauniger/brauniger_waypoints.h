// The instrument's waypoint list ("$PBRWPS,*"), read into the window's
// waypoint file, with the search for the pilot-identification waypoint,
// and the serial-number request ("$PBRSNP,*").
#pragma once

#include "brauniger_link.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv::brauniger {

// One "$PBRWPS" reply sentence, its fields at fixed positions (counted from
// 1, "$" at 1): latitude degrees 9-10, minutes 11-16, hemisphere 18;
// longitude degrees 20-22, minutes 23-28, hemisphere 30; ident 32-37; name
// 39-55; altitude 57-60. nullopt when a field does not convert.
std::optional<Waypoint_Record> Parse_Brauniger_Waypoint(std::string_view sentence);

// The pilot an identification waypoint names.
struct Found_Pilot {
    Integer Number = 0;
    std::string Name; // 20 characters, from the blank before it
};

// When the waypoint's comment starts with comp_id (6 characters, blanks
// kept): the pilot it names. Digits that are no number leave the number
// at pilot_number.
std::optional<Found_Pilot> Identify_Pilot(const Waypoint_Record& waypoint, std::string_view comp_id,
                                          Integer pilot_number);

// The most a waypoint list can be: the instruments hold 200 waypoints of
// one 63-character sentence each. More is no waypoint list (a GPS receiver
// on the port, a line that never falls silent) and ends the download.
constexpr int Waypoint_List_Max_Sentences = 1000;
constexpr int64_t Waypoint_List_Max_Bytes = 64 * 1024;

enum class Waypoint_List_End {
    Silence,     // the instrument fell silent (the end of every list)
    Stopped,     // the operator ended it
    Too_Much,    // more than any list
    Port_Closed, // or did not open
};

struct Waypoint_Download {
    Waypoint_List_End End = Waypoint_List_End::Silence;
    bool Port_Ok = false;
    bool File_Written = false;
    int Sentences = 0; // accepted sentences
    int Waypoints = 0; // of them, the waypoints filed
    // In find mode, the last identification waypoint of the list.
    std::optional<Found_Pilot> Pilot;
};

// Requests the list, lists and files every waypoint in waypoint_file
// (replaced whole, empty when nothing came). In find mode it looks for the
// identification waypoint of comp_id and lists what it finds; setting the
// current pilot (whose number is pilot_number now) is the caller's, on the
// GUI thread. The status line says that it waits; a list that never came,
// the window's Stop and more than any list end it with a line that says so.
Waypoint_Download Download_Brauniger_Waypoints(Brauniger_Link& link,
                                               const std::string& waypoint_file, bool find_mode,
                                               std::string_view comp_id, Integer pilot_number);

// The serial number and owner the instrument answers, as listed; nullopt
// when nothing (or nothing sound) came.
std::optional<std::string> Request_Serial_Number(Brauniger_Link& link);

} // namespace qv::brauniger
