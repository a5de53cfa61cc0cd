/*
 * Turns the fixed-column reply to a waypoint request into records and files them as text lines.
 * The download loop reads one sentence at a time through the link, parses it, appends it to a
 * buffer in memory and, in find mode, checks it for the pilot identification. The buffer is
 * written once, after the loop, whatever ended the loop. The serial-number request uses the same
 * sequence of close, open, send and read, but takes a single sentence.
 */
#include "brauniger_waypoints.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/track_file.h"

#include <cctype>

namespace qv::brauniger {

namespace {

// Characters first..last (from 1) of the sentence, or nullopt when it is
// shorter.
std::optional<std::string_view> Field(std::string_view s, size_t first, size_t last) {
    // Testing `last` covers both ends of the field, so substr cannot throw and a field is never
    // cut short: columns 9 to 10 become substr(8, 2), and a sentence of 9 characters gives
    // nullopt.
    if (s.size() < last) return std::nullopt;
    return s.substr(first - 1, last - first + 1);
}

// Digits only, or digits, a point and digits: what the instrument writes.
std::optional<double> Number_Field(std::optional<std::string_view> f) {
    if (!f || f->empty()) return std::nullopt;
    const std::string t = Trim(*f);
    // Blank padding is gone by now. A last character that is no digit, as in "12.", is refused
    // here; the rest of the text is left to Strict_Number.
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.back())))) return std::nullopt;
    return Strict_Number(t);
}

std::optional<double> Coordinate(std::string_view s, size_t deg_first, size_t deg_last,
                                 size_t min_first, size_t min_last, size_t hemi, char negative) {
    const auto degrees = Number_Field(Field(s, deg_first, deg_last));
    const auto minutes = Number_Field(Field(s, min_first, min_last));
    const auto h = Field(s, hemi, hemi);
    if (!degrees || !minutes || !h) return std::nullopt;
    // Degrees and minutes become decimal degrees: "47" and "30.000" give 47 + 30 / 60 = 47.5, and
    // with the hemisphere letter in `negative` -47.5.
    const double v = *degrees + *minutes / 60.0;
    return (*h)[0] == negative ? -v : v;
}

} // namespace

std::optional<Waypoint_Record> Parse_Brauniger_Waypoint(std::string_view s) {
    // The separator columns between the fields (17, 19, 29, 31, 38 and 56) are not looked at.
    // Altitude ends at column 60, so a shorter sentence is no waypoint.
    const auto lat = Coordinate(s, 9, 10, 11, 16, 18, 'S');
    const auto lon = Coordinate(s, 20, 22, 23, 28, 30, 'W');
    const auto ident = Field(s, 32, 37);
    const auto name = Field(s, 39, 55);
    const auto altitude = Number_Field(Field(s, 57, 60));
    if (!lat || !lon || !ident || !name || !altitude) return std::nullopt;
    Waypoint_Record w;
    w.Position = {*lat, *lon};
    w.Name = Fixed(Printable_Text(*ident), 6);
    w.Comment = Fixed(Printable_Text(*name), 40);
    // The inner cast drops the fraction toward zero, so an altitude field of "12.7" is stored as
    // 12.
    w.Altitude = static_cast<Single>(static_cast<int64_t>(*altitude));
    return w;
}

std::optional<Found_Pilot> Identify_Pilot(const Waypoint_Record& w, std::string_view comp_id,
                                          Integer pilot_number) {
    const std::string id = Fixed(comp_id, 6);
    if (w.Comment.compare(0, 6, id) != 0) return std::nullopt;
    Found_Pilot p;
    p.Number = pilot_number;
    // The comment holds the competition id in characters 0 to 5, the number in 6 to 10 and the
    // name from 11. substr throws when its start lies beyond the end, so a comment that matches
    // the id must have at least 11 characters.
    const std::string digits = w.Comment.substr(6, 5);
    const auto n = Strict_Number(digits);
    // Only a whole number that fits Integer replaces pilot_number; "12.50" leaves it as it was.
    if (n && *n == static_cast<double>(static_cast<int64_t>(*n)))
        if (const auto v = To_Integer(*n)) p.Number = *v;
    p.Name = Fixed(w.Comment.substr(11), 20);
    return p;
}

Waypoint_Download Download_Brauniger_Waypoints(Brauniger_Link& link,
                                               const std::string& waypoint_file, bool find_mode,
                                               std::string_view comp_id, Integer pilot_number) {
    Waypoint_Download d;
    if (link.Services().List1) link.Services().List1->Clear();
    link.Close_Brauniger_Port();
    d.Port_Ok = link.Open_Brauniger_Receive_Port();
    const std::string instrument(link.Model().Section);
    std::string lines;
    int reads = 0;
    int64_t bytes = 0;
    if (d.Port_Ok) link.Label(" Waiting for the waypoint list of the " + instrument + " ...");
    if (!d.Port_Ok || !link.Send_Request("$PBRWPS,*")) d.End = Waypoint_List_End::Port_Closed;
    // Silence is both the start value and the "still running" mark. Every exit but the quiet one
    // sets another value, and a port that failed to open or send skips the loop.
    while (d.End == Waypoint_List_End::Silence) {
        if (link.Stopped()) {
            d.End = Waypoint_List_End::Stopped;
            break;
        }
        // Tested before each read, on everything read so far: after 1000 sentences no further one
        // is read, even if none of them was a waypoint.
        if (reads >= Waypoint_List_Max_Sentences || bytes >= Waypoint_List_Max_Bytes) {
            d.End = Waypoint_List_End::Too_Much;
            break;
        }
        const Nmea_Read_Status r = link.Read_Nmea_Sentence();
        // Asked again because Stop may have been pressed during the read; without this, a read cut
        // short could pass for the normal end of the list.
        if (link.Stopped()) {
            d.End = Waypoint_List_End::Stopped;
            break;
        }
        if (r == Nmea_Read_Status::Nothing) break;
        if (r == Nmea_Read_Status::Port_Closed) {
            d.End = Waypoint_List_End::Port_Closed;
            break;
        }
        ++reads;
        bytes += static_cast<int64_t>(link.Nmea_Record.size());
        if (r != Nmea_Read_Status::Sentence) continue; // refused and listed
        ++d.Sentences;
        const std::string shown = link.Shown_Record();
        link.Label(shown);
        link.List(shown);
        const auto w = Parse_Brauniger_Waypoint(link.Nmea_Record);
        if (!w) continue;
        ++d.Waypoints;
        lines += Format_Waypoint_Line(*w);
        if (!find_mode) continue;
        if (auto p = Identify_Pilot(*w, comp_id, pilot_number)) {
            link.List(" found " + w->Comment.substr(6, 11));
            // The number found becomes the fallback for the next match: if one waypoint names 42
            // and a later one has no valid number, the later one also gets 42. The later name
            // still wins.
            pilot_number = p->Number;
            d.Pilot = p;
            const std::string found = "Found Pilot " + std::to_string(p->Number) + " " + p->Name;
            link.List(found);
            if (link.Services().Set_Caption) link.Services().Set_Caption(found);
        }
    }
    std::string said;
    switch (d.End) {
    case Waypoint_List_End::Silence:
        // Silence after at least one read is the normal end and needs no message.
        if (reads == 0)
            said = " No waypoint list came from the " + instrument + " on COM " +
                   std::to_string(link.Port_Number) +
                   ": is it connected, switched on and in Menu mode?";
        break;
    case Waypoint_List_End::Stopped:
        said = " Stopped: " + std::to_string(d.Waypoints) + " waypoints received";
        break;
    case Waypoint_List_End::Too_Much:
        said = " Stopped after " + std::to_string(reads) + " sentences, " + std::to_string(bytes) +
               " bytes: more than any waypoint list. Is another device on COM " +
               std::to_string(link.Port_Number) + "?";
        break;
    case Waypoint_List_End::Port_Closed: // said by the box or the reader
        break;
    }
    if (!said.empty()) {
        link.List(said);
        link.Label(said);
    }
    // Created anew even when nothing came, so an old list never passes for
    // this instrument's.
    d.File_Written = Write_File_Atomic(waypoint_file, lines);
    if (!d.File_Written) link.List(" Can not write " + waypoint_file);
    link.Close_Brauniger_Port();
    return d;
}

std::optional<std::string> Request_Serial_Number(Brauniger_Link& link) {
    if (link.Services().List1) link.Services().List1->Clear();
    link.Close_Brauniger_Port();
    std::optional<std::string> answer;
    // The chain stops at the first step that fails, so nothing is sent on a closed port and
    // nothing is read after a failed request.
    if (link.Open_Brauniger_Receive_Port() && link.Send_Request("$PBRSNP,*") &&
        link.Read_Nmea_Sentence() == Nmea_Read_Status::Sentence) {
        answer = link.Shown_Record();
        if (!link.Model().Serial_Heading.empty())
            link.List(std::string(link.Model().Serial_Heading));
        link.List(" Serial Number and Pilot Name ");
        link.List(*answer);
        link.Label(*answer);
    }
    link.Close_Brauniger_Port();
    return answer;
}

} // namespace qv::brauniger
