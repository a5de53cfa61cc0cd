/*
 * Sends waypoints to a receiver as packets that each have to be acknowledged before the next one
 * goes out. Upload_Turnpoints and Upload_Pilot_ID_Waypoint open the port, identify the receiver
 * and close the port again; both lead to Upload_Garmin_Waypoints, which first turns the waypoints
 * into packets and then sends the count, the records and the end packet through Send_Acked. A
 * record passes Upload_Form, which limits its characters, and then Garmin_Waypoint_Data, which
 * lays out the bytes for the record type. That type comes from the identification, so it has to be
 * known before a record is built.
 */
#include "garmin_upload.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/pilot_id.h"
#include "core/program_state.h"
#include "core/records.h"
#include "core/text.h"
#include "core/track_file.h"
#include "instruments/serial/pilot_id_upload.h"
#include "instruments/serial/serial_job.h"

#include <bit>
#include <cmath>
#include <limits>

namespace qv::garmin {

namespace {

constexpr double Semicircles_Per_Degree = 2147483648.0 / 180.0;

// Scales degrees so that 180 becomes 2^31: 45 gives 536870912 and -180 gives -2147483648, the
// lowest value that fits. +180 would be 2^31, one too many for signed 32 bits, and gives nullopt.
std::optional<int32_t> Semicircles(double degrees) {
    // The current rounding mode is to nearest, ties to even.
    const double s = std::nearbyint(degrees * Semicircles_Per_Degree);
    // A negated range test also turns away NaN, for which both comparisons are false; casting it
    // or a value out of range would be undefined.
    if (!(s >= -2147483648.0 && s < 2147483648.0)) return std::nullopt;
    return static_cast<int32_t>(s);
}

// Shifts instead of copying memory, so the byte order does not depend on the host: 0x12345678
// becomes 78 56 34 12.
void Put_Int32(std::string& data, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        data += static_cast<char>((v >> (8 * k)) & 0xFF);
}

void Put_Bytes(std::string& data, size_t n, uint8_t value) {
    data.append(n, static_cast<char>(value));
}

// An altitude of 0 is the turnpoint file's "not known".
Single Known_Or_Unknown(Single altitude) {
    return altitude == 0.0f ? 1.0e25f : altitude;
}

bool Takes(Integer record_type, char c) {
    const auto u = static_cast<unsigned char>(c);
    if (record_type == 108 || record_type == 109) return u >= 0x20 && u <= 0x7E;
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
}

// Characters are replaced one for one after the width is set, so the length stays as it is. "wp_1"
// becomes "WP 1" for type 100 but "WP_1" for type 108, which takes the underscore.
std::string Limited(std::string_view text, size_t width, Integer record_type) {
    std::string s = Fixed(Upper(text), width);
    for (char& c : s)
        if (!Takes(record_type, c)) c = ' ';
    return s;
}

// Refused means the receiver still answers but did not take the packet; Silent means no reply came
// or the port failed, which the callers report as No_Answer.
enum class Reply { Acked, Refused, Silent };

// One packet until the receiver acknowledges it: a NAK, a broken reply or
// any other packet sends it again, up to Upload_Attempts sends; no reply
// in the link's time ends it at once.
Reply Send_Acked(Garmin_Link& link, uint8_t id, std::string_view data) {
    const std::string wire = std::string(1, '\0') + Frame_Packet(id, data);
    for (int attempt = 1; attempt <= Upload_Attempts; ++attempt) {
        if (!link.Write(wire)) return Reply::Silent;
        if (link.Receive_Garmin_Packet() == Pid_Ack) return Reply::Acked;
        // Only a timeout or a port error ends the loop early. Other outcomes, such as a packet
        // that is not an acknowledgement, go round again until the sixth send.
        const Receive_Error e = link.Last_Error();
        if (e == Receive_Error::Timeout || e == Receive_Error::Port) return Reply::Silent;
    }
    return Reply::Refused;
}

std::string Uint16_Data(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

} // namespace

std::optional<int32_t> Encode_Latitude(double degrees) {
    if (!(degrees >= -90.0 && degrees <= 90.0)) return std::nullopt;
    return Semicircles(degrees);
}

std::optional<int32_t> Encode_Longitude(double degrees) {
    // NaN and infinity must stop here: further down, value_or would turn them into a plausible
    // -180.
    if (!std::isfinite(degrees)) return std::nullopt;
    if (degrees >= 180.0 || degrees < -180.0) {
        // Shifted by 180 so that the wrap works on 0..360: 190 gives fmod(370) = 10 and then -170.
        // fmod keeps the sign of its dividend, so -190 gives -10, which becomes 350 and then 170.
        degrees = std::fmod(degrees + 180.0, 360.0);
        if (degrees < 0.0) degrees += 360.0;
        degrees -= 180.0;
    }
    // Just under +180 may round up to 2^31: that is -180.
    return Semicircles(degrees).value_or(std::numeric_limits<int32_t>::min());
}

bool Add_Position(std::string& data, double latitude, double longitude) {
    // Both values are encoded before a byte is written, so a failure leaves data as it was.
    const auto lat = Encode_Latitude(latitude);
    const auto lon = Encode_Longitude(longitude);
    if (!lat || !lon) return false;
    Put_Int32(data, static_cast<uint32_t>(*lat));
    Put_Int32(data, static_cast<uint32_t>(*lon));
    return true;
}

void Send_Float(std::string& data, Single value) {
    Put_Int32(data, std::bit_cast<uint32_t>(value));
}

Integer Upload_Record_Type(Integer type) {
    return type >= 100 && type <= 109 ? type : 100;
}

// Position and altitude pass through unchanged. Garmin_Waypoint_Data only sets widths and does not
// check characters, so a waypoint needs this step first.
Waypoint_Record Upload_Form(const Waypoint_Record& w, Integer record_type) {
    Waypoint_Record u = w;
    u.Name = Limited(w.Name, 6, record_type);
    u.Comment = Limited(w.Comment, 40, record_type);
    return u;
}

// The order of the appends is the wire format: no field carries a tag, so adding, dropping or
// moving one shifts what follows. Types 105 and 106 carry neither comment nor altitude, 108 and
// 109 carry both, and the other types carry a comment but no altitude.
std::optional<std::string> Garmin_Waypoint_Data(Integer type, const Waypoint_Record& w) {
    const std::string name = Fixed(w.Name, 6);
    const std::string comment = Fixed(w.Comment, 40);
    std::string d;
    // Appends at the current end of d, so each layout calls it where its position field belongs.
    // On failure the half-built d is dropped by returning nullopt.
    const auto position = [&] { return Add_Position(d, w.Position.Lat, w.Position.Lon); };
    if (type == 105 || type == 106) {
        if (type == 106) {
            Put_Bytes(d, 1, 0);  // class: user waypoint
            Put_Bytes(d, 13, 0); // subclass, unused for a user waypoint
        }
        if (!position()) return std::nullopt;
        Put_Bytes(d, 2, 0); // symbol
        d += name;
        Put_Bytes(d, 1, 0);
        if (type == 106) Put_Bytes(d, 1, 0); // empty link ident
        return d;
    }
    // The heads of the two types differ in content but both take four bytes, so the symbol starts
    // at offset 4 in either. Type 108 comes to 100 bytes; type 109 to 104, through its time en
    // route.
    if (type == 108 || type == 109) {
        if (type == 109) Put_Bytes(d, 1, 1); // data type
        Put_Bytes(d, 1, 0);                  // class: user waypoint
        if (type == 109) {
            Put_Bytes(d, 1, 0x1F); // display and colour
            Put_Bytes(d, 1, 0x70); // attributes
        } else {
            Put_Bytes(d, 1, 0xFF); // colour: default
            Put_Bytes(d, 1, 0);    // display
            Put_Bytes(d, 1, 0x60); // attributes
        }
        d += Uint16_Data(18); // symbol: waypoint dot
        Put_Bytes(d, 6, 0x00);
        Put_Bytes(d, 12, 0xFF);
        if (!position()) return std::nullopt;
        Send_Float(d, Known_Or_Unknown(w.Altitude));
        Send_Float(d, type == 109 ? 1.0e25f : 0.0f); // depth
        Send_Float(d, type == 109 ? 1.0e25f : 0.0f); // proximity distance
        d += "    ";                                 // state, country code
        if (type == 109) Put_Bytes(d, 4, 0xFF);      // estimated time en route
        d += name;
        Put_Bytes(d, 1, 0);
        d += comment;
        Put_Bytes(d, 1, 0);
        Put_Bytes(d, 4, 0); // facility, city, address, cross road
        return d;
    }
    // These types share a head of 58 bytes: name 6, position 8, zeros 4, comment 40. The switch
    // adds the tail: nothing for type 100, 7 bytes for type 104, which makes 65.
    d += name;
    if (!position()) return std::nullopt;
    Put_Bytes(d, 4, 0);
    d += comment;
    switch (type) {
    case 101: // distance, symbol
        Send_Float(d, 0.0f);
        Put_Bytes(d, 1, 0);
        break;
    case 102: // distance, 16-bit symbol
        Send_Float(d, 0.0f);
        Put_Bytes(d, 2, 0);
        break;
    case 103: // symbol, display
        Put_Bytes(d, 2, 0);
        break;
    case 104: // distance, 16-bit symbol, display
        Send_Float(d, 0.0f);
        Put_Bytes(d, 3, 0);
        break;
    case 107: // symbol, display, distance, colour
        Put_Bytes(d, 2, 0);
        Send_Float(d, 0.0f);
        Put_Bytes(d, 1, 0);
        break;
    default:
        break;
    }
    return d;
}

Upload_Result Upload_Garmin_Waypoints(Garmin_Link& link, Integer declared,
                                      const std::vector<Waypoint_Record>& waypoints) {
    const Garmin_Services& s = link.Services();
    Upload_Result r;
    r.Offered = static_cast<Long>(waypoints.size());
    const Integer type = Upload_Record_Type(declared);
    if (type != declared && declared != 155)
        Add_Line(s.lstGPSWpt, " WAYPOINT_DATA_TYPE " + Format_Long(declared) +
                                  " not yet supported , using 100 format");
    struct Packet {
        Waypoint_Record Sent;
        std::string Data;
    };
    // Packets are built before anything is sent, because the first packet announces their number.
    // A waypoint skipped here is not announced but stays in Offered, which keeps Complete false.
    std::vector<Packet> packets;
    for (const Waypoint_Record& w : waypoints) {
        Waypoint_Record sent = Upload_Form(w, type);
        auto data = Garmin_Waypoint_Data(type, sent);
        if (!data) {
            Add_Line(s.lstGPSWpt, " " + Trim_Right(sent.Name) +
                                      " has no position the GPS takes (NS " +
                                      Format_Double(w.Position.Lat) + " EW " +
                                      Format_Double(w.Position.Lon) + "): not sent ");
            continue;
        }
        // Both sides are compared in upper case and without trailing blanks, so a change of case
        // alone is not reported: "start" sent as "START" passes quietly, while "Landing1" sent as
        // "LANDIN" is listed.
        if (Trim_Right(Upper(w.Name)) != Trim_Right(sent.Name))
            Add_Line(s.lstGPSWpt, " " + w.Name + " sent as " + Trim_Right(sent.Name) + " ");
        packets.push_back({std::move(sent), std::move(*data)});
    }
    if (packets.empty()) return r;
    const std::string stops = ": the upload stops there ";
    switch (Send_Acked(link, Pid_Records, Uint16_Data(static_cast<unsigned>(packets.size())))) {
    case Reply::Acked:
        break;
    case Reply::Refused:
        // No_Answer stays false on a refusal, so Upload_Turnpoints still offers the
        // pilot-identification waypoint afterwards.
        link.Services().Box(" The GPS refused the waypoint count" + stops);
        return r;
    case Reply::Silent:
        link.Services().Box(" No answer from the GPS to the waypoint count" + stops);
        r.No_Answer = true;
        return r;
    }
    for (const Packet& p : packets) {
        const Reply reply = Send_Acked(link, Pid_Waypoint, p.Data);
        const std::string name = Trim_Right(p.Sent.Name);
        if (reply == Reply::Silent) {
            link.Services().Box(" No answer from the GPS to waypoint " + name + stops);
            r.No_Answer = true;
            return r;
        }
        if (reply == Reply::Refused) {
            link.Services().Box(" The GPS refused waypoint " + name + " " +
                                Format_Long(Upload_Attempts) + " times" + stops);
            // Closes the receiver's side of the transfer.
            Send_Acked(link, Pid_Transfer_Complete, Uint16_Data(7));
            return r;
        }
        ++r.Sent;
        const Waypoint_Record& w = p.Sent;
        const std::string lat = Format_Double(w.Position.Lat);
        const std::string lon = Format_Double(w.Position.Lon);
        const std::string alt = Format_Single(w.Altitude);
        Add_Line(s.lstGPSWpt,
                 w.Name + " NS " + lat + " EW " + lon + " ALT " + alt + " " + Fixed(w.Comment, 40));
        link.Services().Label("lblGPS", w.Name + " NS " + lat + " " + "EW " + lon + " " +
                                            " ALTITUDE " + alt + " " + w.Comment);
    }
    const Reply done = Send_Acked(link, Pid_Transfer_Complete, Uint16_Data(7));
    if (done != Reply::Acked)
        Add_Line(s.lstGPSWpt, " The GPS did not acknowledge the end of the waypoint transfer ");
    // A missing end acknowledgement leaves Sent untouched: with 5 waypoints acknowledged and no
    // reply to the end packet, the result is 5 sent, No_Answer true and Complete false.
    r.No_Answer = done == Reply::Silent;
    r.Complete = done == Reply::Acked && r.Sent == r.Offered;
    return r;
}

Upload_Settings Upload_Settings_For(const Program_State& state) {
    return {state.Turnpoint_File, Fixed(state.Comp_ID, 6)};
}

std::optional<Waypoint_Record> State_Pilot_ID_Source::Create_Waypoint() {
    std::optional<Waypoint_Record> w;
    Gui_Call([&] { w = Create_Pilot_ID_Waypoint(state_, services_); });
    return w;
}

void State_Pilot_ID_Source::Log_Upload() {
    Gui_Call([&] { Log_Pilot_ID_Upload(state_, services_, "GARMINUPLOAD", "GARMIN"); });
}

bool CREATE_A_GARMIN_WAYPOINT_WITH_PILOTID(Garmin_Link& link, Garmin_Protocols& protocols,
                                           Pilot_ID_Source& pilots) {
    // The record type is the receiver's: never guessed.
    if (protocols.WAYPOINT_DATA_TYPE == 0) {
        Identify_Garmin(link, protocols);
        if (protocols.WAYPOINT_DATA_TYPE == 0) return false;
    }
    // Asked only after the record type is known, so the operator does not pick a pilot for a
    // receiver that did not identify itself.
    const auto w = pilots.Create_Waypoint();
    if (!w) return false;
    link.Services().Label("lblGPS", Fixed(w->Comment, 40));
    // Tests Sent rather than Complete: a waypoint that was acknowledged is logged even when the
    // end of the transfer was not.
    if (Upload_Garmin_Waypoints(link, protocols.WAYPOINT_DATA_TYPE, {*w}).Sent != 1) return false;
    pilots.Log_Upload();
    return true;
}

bool Upload_Pilot_ID_Waypoint(Garmin_Link& link, const Garmin_Port& port,
                              Garmin_Protocols& protocols, Pilot_ID_Source& pilots) {
    bool sent = false;
    if (link.Open_Garmin_Port(port)) {
        // The receiver on the cable may not be the one the window last
        // identified: its record type is asked for again. One that does not
        // answer keeps the window's values and gets nothing.
        Garmin_Protocols now = protocols;
        // The 0 makes an unanswered identification visible, and working on a copy leaves protocols
        // untouched in that case.
        now.WAYPOINT_DATA_TYPE = 0;
        Identify_Garmin(link, now);
        if (now.WAYPOINT_DATA_TYPE != 0) {
            protocols = now;
            sent = CREATE_A_GARMIN_WAYPOINT_WITH_PILOTID(link, protocols, pilots);
        }
    }
    link.Close_Garmin_Port();
    return sent;
}

Upload_Result Upload_Turnpoints(Garmin_Link& link, const Garmin_Port& port,
                                Garmin_Protocols& protocols, const Upload_Settings& settings,
                                Pilot_ID_Source& pilots) {
    const Garmin_Services& s = link.Services();
    Upload_Result r;
    link.Close_Garmin_Port();
    if (!link.Open_Garmin_Port(port)) {
        link.Close_Garmin_Port();
        return r;
    }
    Identify_Garmin(link, protocols);
    for (Message_List* list : {s.lstTask, s.lstGPSTrk, s.lstGPSWpt})
        if (list) list->Clear();
    const std::string& path = settings.Turnpoint_File;
    std::vector<Waypoint_Record> turnpoints;
    if (const auto lines = Read_Lines(path)) {
        link.Services().Label("curwpt", "Using " + path);
        for (size_t i = 0; i < lines->size(); ++i) {
            const std::string& line = (*lines)[i];
            if (Trim(line).empty()) continue;
            auto w = Parse_Waypoint_Line(line);
            if (!w) {
                Add_Line(s.lstGPSWpt, " Line " + Format_Long(static_cast<Long>(i + 1)) +
                                          " is no turnpoint record: not sent ");
                continue;
            }
            const std::string ident = Read_Record(line).at(0).Text;
            // Lookalikes and unreadable lines do not reach turnpoints, so they are missing from
            // Offered as well: a file of 10 records with one lookalike can report "9 of 9". A
            // position that does not encode does count, and would make that "8 of 9".
            if (const auto box = Pilot_ID_Lookalike_Box(ident, settings.Comp_ID, path)) {
                link.Services().Box(*box);
                continue;
            }
            // The whole ident, so that a cut to the record's width is said.
            w->Name = ident;
            turnpoints.push_back(std::move(*w));
        }
    } else {
        link.Services().Box(path + " not found?");
    }
    if (!turnpoints.empty()) {
        if (protocols.WAYPOINT_DATA_TYPE == 0) {
            // Not identified: the receiver did not answer.
            r.Offered = static_cast<Long>(turnpoints.size());
            r.No_Answer = true;
        } else {
            r = Upload_Garmin_Waypoints(link, protocols.WAYPOINT_DATA_TYPE, turnpoints);
        }
    }
    const std::string count =
        Format_Long(r.Sent) + " of " + Format_Long(r.Offered) + " Waypoints uploaded";
    link.Services().Label("lblGPS", count);
    Add_Line(s.lstGPSWpt, count);
    // A receiver that stopped answering is not asked for more.
    if (!r.No_Answer && s.prompter &&
        s.prompter->Message_Box(std::string(Add_Pilot_ID_Question), Buttons::Yes_No, "QV") ==
            Answer::Yes)
        CREATE_A_GARMIN_WAYPOINT_WITH_PILOTID(link, protocols, pilots);
    link.Close_Garmin_Port();
    return r;
}

} // namespace qv::garmin
