/*
 * Transfers waypoints over the serial link in both directions. Each transfer closes and reopens
 * the port, works through its records one at a time and closes the port again. Receiving checks a
 * record, acknowledges it and collects its line in memory, then writes the file once at the end;
 * sending builds a packet, waits for the reply and sorts the waypoint into confirmed or
 * unconfirmed. Both use the link's single send buffer: receiving keeps the acknowledgement in it
 * throughout, sending refills it for each waypoint.
 */
#include "topnav_waypoints.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/track_file.h"
#include "instruments/serial/nmea_sentence.h"
#include "topnav_fields.h"

#include <array>

namespace qv::aircotec {

namespace {

constexpr std::array Wpt_Shape{Known_Length{"@@WP", Wpt_Record_Length, 4}};

// The label callbacks and the list are optional: one that is not set is passed over, so a transfer
// does not depend on them.
void Label1(const Topnav_Link& link, const std::string& text) {
    if (link.Services().Set_Label1) link.Services().Set_Label1(text);
}
void Label2(const Topnav_Link& link, const std::string& text) {
    if (link.Services().Set_Label2) link.Services().Set_Label2(text);
}
void Clear_List(const Topnav_Link& link) {
    if (link.Services().List1) link.Services().List1->Clear();
}

std::string Join_Names(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Needs at least 29 bytes, so the caller tests the length first. The leading "@@" is left out of
// the sum; by the same rule the "@@OK" reply carries 4Fh xor 4Bh = 04h.
bool Check_Byte_Good(std::string_view record) {
    // Positions 3 to 28 against position 29.
    uint8_t x = 0;
    for (size_t i = 2; i <= 27; ++i)
        x ^= static_cast<uint8_t>(record[i]);
    return x == static_cast<uint8_t>(record[28]);
}

} // namespace

std::optional<Waypoint_Record> Decode_Wpt_Record(std::string_view r) {
    // The order matters: the length test comes first, because substr(29) throws on a shorter
    // record and the check byte would be read past its end.
    if (r.size() != static_cast<size_t>(Wpt_Record_Length) || r.substr(0, 4) != "@@WP" ||
        r.substr(29) != "\r\n" || !Check_Byte_Good(r))
        return std::nullopt;
    Waypoint_Record wp;
    // The 11-character name serves twice: its first six characters become the ident and the whole
    // of it the comment.
    const std::string name = Printable_Text(Get_Record_Text(r, 8, 11));
    wp.Name = Fixed(name, 6);
    wp.Comment = Fixed(name, 40);
    wp.Position = {Bytes3_To_Degrees(r, 23), Bytes3_To_Degrees(r, 26)};
    wp.Altitude = static_cast<Single>(Bytes2_To_Altitude(r, 6));
    return wp;
}

// Positions in Decode_Wpt_Record count from 1 and offsets here from 0, so the latitude is at 23
// there and at 22 here. Put_Packet_Text takes the offset before the first character: -1 fills 0 to
// 3, 6 fills 7 to 17, and 17 fills 18 and 19. On false the buffer is only partly filled and must
// not be sent.
bool Build_Wpt_Packet(Topnav_Link& link, const Waypoint_Record& wp, std::string_view country) {
    auto& b = link.Send_Buffer;
    link.Put_Packet_Text(-1, 4, "@@WP");
    b[4] = 0x81;
    if (!Put_Altitude_Bytes2(b, 5, wp.Altitude)) return false;
    // Cut to six characters and then padded to eleven, so that nothing of the previous waypoint's
    // name stays in the buffer.
    link.Put_Packet_Text(6, 11, Fixed(Fixed(wp.Name, 6), 11));
    link.Put_Packet_Text(17, 2, Fixed(country, 2));
    b[20] = 0;
    b[21] = 0;
    return Put_Degrees_Bytes3(b, 22, wp.Position.Lat) && Put_Degrees_Bytes3(b, 25, wp.Position.Lon);
}

Wpt_Receive Receive_Topnav_Waypoints(Topnav_Link& link, const std::string& file) {
    Wpt_Receive result;
    std::string text;
    // No earlier receive's waypoints may stand in for this one's.
    Write_File_Atomic(file, "");
    link.Close_Topnav_Port();
    result.Port_Opened = link.Open_Topnav_Port();
    if (result.Port_Opened) {
        // Loaded once for all acknowledgements: Send_Topnav_Packet(3) below names offset 3 as the
        // last one filled. Nothing in the loop may write to the send buffer, or the instrument
        // would get something else.
        link.Put_Packet_Text(-1, 4, "@@OK");
        while (true) {
            // Tested before each read. Only good records count towards the limit; refused ones do
            // not.
            if (result.Received >= Topnav_Max_Waypoints) {
                result.Problem = " Stopped after " + Format_Long(result.Received) +
                                 " waypoints: more than an instrument holds";
                link.Add(result.Problem);
                link.Box(result.Problem);
                break;
            }
            // An XC Trainer sends each waypoint as the operator selects it:
            // every record may take as long as the first.
            const int n = link.Read_Topnav_Record(Wpt_Shape, link.First_Byte_Timeout_Ms);
            // A record that is too long also gives a negative count, but it is no silence, so it
            // passes on to the length test below.
            if (n < 0 && link.Last_Error() != Record_Error::Too_Long) {
                // The instrument sent its last waypoint and fell silent.
                result.Problem = result.Received == 0 ? "No waypoints from the instrument on " +
                                                            link.Port().Port_Name()
                                                      : " No more waypoints from the instrument";
                link.Add(result.Problem);
                if (result.Received == 0) link.Box(result.Problem);
                break;
            }
            // The instrument's closing record ends the loop here as well, which is why Problem
            // stays empty.
            if (n != Wpt_Record_Length || link.Record().substr(0, 4) != "@@WP") {
                link.Box(" TNC Record byte count not 31 for a WPT ");
                break;
            }
            // Length and "@@WP" are already known to be right, so only the line end or the check
            // byte can still fail.
            const std::optional<Waypoint_Record> wp = Decode_Wpt_Record(link.Record());
            if (!wp) {
                // Not acknowledged: the instrument is not told that it went in.
                link.Add(" WPT record with a wrong check byte refused: " +
                         Printable_Text(Get_Record_Text(link.Record(), 8, 11)));
                continue;
            }
            link.Send_Topnav_Packet(3);
            link.Add(" comment " + wp->Comment);
            link.Add("id " + wp->Name);
            link.Add(" Latitude " + Format_Double(wp->Position.Lat));
            link.Add(" Longitude " + Format_Double(wp->Position.Lon));
            link.Add(" Altitude " + Format_Single(wp->Altitude));
            text += Format_Waypoint_Line(*wp);
            ++result.Received;
            const std::string shown = wp->Name + " " + Format_Double(wp->Position.Lat);
            Label2(link, shown);
            link.Add(shown);
        }
    }
    link.Close_Topnav_Port();
    // Runs even when the port did not open, and then leaves an empty file. A failed write replaces
    // any earlier Problem.
    if (!Write_File_Atomic(file, text)) {
        result.Problem = " Could not write " + file;
        link.Box(result.Problem);
    }
    Label1(link,
           Format_Pattern(static_cast<double>(result.Received), "000") + " Waypoints received");
    return result;
}

Wpt_Send Send_Topnav_Waypoints(Topnav_Link& link, const std::string& turnpoint_file,
                               std::string_view country) {
    Wpt_Send result;
    link.Close_Topnav_Port();
    result.Port_Opened = link.Open_Topnav_Port();
    // No lines can mean a closed port or an unreadable file; Port_Opened tells the two apart.
    const std::optional<std::vector<std::string>> lines =
        result.Port_Opened ? Read_Lines(turnpoint_file) : std::nullopt;
    if (result.Port_Opened && !lines) {
        result.Problem = " Can not read the turnpoint file " + turnpoint_file;
        link.Box(result.Problem);
    }
    std::vector<std::string> not_sent; // after a line that stopped the send
    if (lines) {
        Clear_List(link);
        int silent = 0; // waits in a row that nothing answered
        for (size_t i = 0; i < lines->size(); ++i) {
            const std::string& line = (*lines)[i];
            if (Trim(line).empty()) continue;
            // From here on the remaining lines are only named, not sent. A line that can not be
            // parsed is listed as it stands and no longer stops the loop.
            if (silent >= Topnav_Silent_Waypoints) {
                // An instrument that answers nothing is not there: the
                // rest would each wait the whole reply time for nothing.
                const auto wp = Parse_Waypoint_Line(line);
                not_sent.push_back(wp ? Trim(wp->Name) : line);
                continue;
            }
            const std::optional<Waypoint_Record> wp = Parse_Waypoint_Line(line);
            if (wp) link.Add(" sending ... " + wp->Name);
            // A bad line ends the send, unlike a missing confirmation; the waypoints before it
            // stay sent and counted.
            if (!wp || !Build_Wpt_Packet(link, *wp, country)) {
                result.Problem = " This turnpoint can not be sent: " + line;
                break;
            }
            // A reply that came after its wait ended must not confirm
            // this packet.
            link.Port().Discard_Input();
            link.Send_Topnav_Packet(27);
            const bool replied = link.Wait_Topnav_Reply();
            if (!replied || link.Reply() != Topnav_Ok) {
                // Not confirmed: said, and the send goes on with the next.
                silent = replied ? 0 : silent + 1;
                Label2(link, " Handshake error ");
                link.Add(" Handshake error ");
                result.Unconfirmed.push_back(Trim(wp->Name));
                continue;
            }
            silent = 0;
            ++result.Sent;
            Label1(link, wp->Comment);
            link.Add(" Sent .. " + wp->Name);
        }
    }
    link.Close_Topnav_Port();
    const std::string count =
        Format_Pattern(static_cast<double>(result.Sent), "000") + " Waypoints sent";
    Label1(link, count);
    // Waypoints are left unsent only after three silent ones, and from then on no line can stop
    // the loop. So not_sent matters only in this branch; the other one adds the unconfirmed names
    // to the reason for stopping.
    if (lines && result.Problem.empty() && !result.Unconfirmed.empty()) {
        result.Problem = " The instrument did not confirm " + Join_Names(result.Unconfirmed);
        if (!not_sent.empty())
            result.Problem +=
                "\r\n It answered nothing, so these were not sent: " + Join_Names(not_sent);
    } else if (lines && !result.Unconfirmed.empty()) {
        result.Problem += "\r\n The instrument did not confirm " + Join_Names(result.Unconfirmed);
    }
    // An empty Problem also means that nothing is unconfirmed, since the branches above have moved
    // those names into it. A file with only blank lines counts as complete.
    result.Complete = lines && result.Problem.empty();
    // An unreadable file has had its box already, and a port that did not open is reported through
    // Port_Opened alone.
    if (result.Port_Opened && !result.Complete && lines) {
        link.Add(result.Problem);
        link.Box(result.Problem + "\r\n " + count);
    }
    return result;
}

} // namespace qv::aircotec
