// Waypoints between the program and a Top Navigator or XC Trainer, both
// ways at 9600 baud, as 31-byte "@@WP" records:
//   "@@" "WP" 81h alt(2, high first) name(11) country(2) 0 0 lat(3) lon(3) xor CR LF
// positions in 1/6000 degree, 24-bit two's complement, low byte first; the
// check byte is the XOR of "WP" to the longitude. Each record received is
// answered with "@@OK" 04h CR LF, and the instrument answers each packet
// sent the same way.
//
// Both run on a Serial_Job's thread against the window's Topnav_Link.
// A record whose check byte is wrong is refused, not acknowledged and not
// written; a waypoint counts as sent only when the instrument's "@@OK"
// comes back within the link's reply time. One that is not confirmed is
// said and the send goes on with the next; at the end a box names every
// waypoint the instrument did not confirm.
#pragma once

#include "core/types.h"
#include "topnav_link.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::aircotec {

constexpr int Wpt_Record_Length = 31;
// What the instrument acknowledges with, and we with: "@@OK", XOR, CR LF.
constexpr std::string_view Topnav_Ok{"@@OK\x04\r\n", 7};

// A received record (positions from 1, as Record() gives it): nullopt
// unless it is 31 bytes of "@@WP" with a good check byte. Ident and comment
// are made safe for our records.
std::optional<Waypoint_Record> Decode_Wpt_Record(std::string_view record);

// Builds the packet of one turnpoint in the link's send buffer (offsets 0
// to 27; Send_Topnav_Packet(27) completes it). False when its altitude or
// position does not fit the packet.
bool Build_Wpt_Packet(Topnav_Link& link, const Waypoint_Record& wp, std::string_view country);

// More waypoints than an instrument holds (a few hundred): what sends
// them without end is no waypoint transfer, and the receive ends.
constexpr Long Topnav_Max_Waypoints = 1000;

struct Wpt_Receive {
    bool Port_Opened = false;
    Long Received = 0;
    std::string Problem; // why it ended, when not by a closing record
};

// Receives into file (created empty first): one waypoint line per good
// record, acknowledged at once. Ends at the first record that is not a
// waypoint record (the instrument's closing record), or when the instrument
// falls silent.
Wpt_Receive Receive_Topnav_Waypoints(Topnav_Link& link, const std::string& file);

// Waits in a row without any answer after which the instrument is taken
// as not there and nothing more is sent.
constexpr int Topnav_Silent_Waypoints = 3;

struct Wpt_Send {
    bool Port_Opened = false;
    Long Sent = 0;                        // confirmed by the instrument
    bool Complete = false;                // every turnpoint went in
    std::vector<std::string> Unconfirmed; // idents, in the file's order
    std::string Problem;
};

// Sends every turnpoint of turnpoint_file, one packet each, waiting for the
// instrument's "@@OK" after each; empty lines are passed over.
Wpt_Send Send_Topnav_Waypoints(Topnav_Link& link, const std::string& turnpoint_file,
                               std::string_view country);

} // namespace qv::aircotec
