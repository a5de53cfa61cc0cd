/*
 * Asks a connected receiver what it is and settles which track, waypoint and route layouts later
 * transfers use. Identify_Garmin sends the product request, sets defaults once something answers,
 * and looks the product id up in the built-in table. A row either settles the layouts or, like an
 * unknown product after a question to the operator, leads on to the protocol array, which
 * Read_Protocol_Array writes over the values found so far. The results stay in the window's
 * Garmin_Protocols until Record_Garmin_Receiver copies id and version to the program state.
 */
#include "garmin_identify.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/program_state.h"

#include <algorithm>
#include <array>

namespace qv::garmin {

namespace {

struct Model_Row {
    std::array<Integer, 9> Ids; // unused places hold -1
    Garmin_Model Model;
};

constexpr Integer X = -1;
// Receivers send one to three Extended Product Data packets.
constexpr int Max_Extended_Product_Data = 16;
// Receivers that predate the protocol capability report, and those whose
// report is read; the track protocol and point type are 300 throughout.
constexpr Model_Row Model_Table[] = {
    {{41, X, X, X, X, X, X, X, X}, {200, 201, 100, 100, Table_Use::Always, 0}},
    {{45, X, X, X, X, X, X, X, X}, {200, 201, 100, 152, Table_Use::Always, 0}},
    {{59, X, X, X, X, X, X, X, X}, {200, 201, 100, 100, Table_Use::Up_To_Version, 207}},
    {{71, 72, 73, X, X, X, X, X, X}, {200, 201, 100, 103, Table_Use::Always, 0}},
    {{77, X, X, X, X, X, X, X, X}, {200, 201, 100, 100, Table_Use::Up_To_Version, 350}},
    {{96, X, X, X, X, X, X, X, X}, {200, 201, 100, 103, Table_Use::Up_To_Version, 400}},
    {{138, X, X, X, X, X, X, X, X}, {200, 201, 100, 103, Table_Use::Up_To_Version, 457}},
    {{87, 129, 97, X, X, X, X, X, X}, {200, 201, 100, 103, Table_Use::Never, 0}},
    {{111, 130, 154, 173, 179, 194, 219, 291, 314}, {201, 202, 100, 103, Table_Use::Never, 0}},
    {{119, 141, 156, 247, 248, 419, X, X, X}, {200, 201, 100, 103, Table_Use::Never, 0}},
};

// Each entry is three bytes: a tag letter and a 16-bit number, low byte first. The first pass
// lists them all, the second picks out the A entries with the D entries right behind them. What
// the array does not mention keeps its value, and a later A300 or A301 replaces an earlier one.
void Read_Protocol_Array(Garmin_Link& link, Garmin_Protocols& p) {
    Message_List* list = link.Services().lstTask;
    const int count = link.Received_Packet_Size / 3;
    const auto tag = [&](int e) {
        return static_cast<char>(link.Garmin_Receive_Buffer[4 + 3 * e]);
    };
    const auto number = [&](int e) { return link.Decode_Garmin_Int16(5 + 3 * e); };
    for (int e = 0; e < count; ++e)
        Add_Line(list, "PA " + std::to_string(4 + 3 * e) + " " + std::string(1, tag(e)) +
                           std::to_string(number(e)));
    for (int e = 0; e < count; ++e) {
        if (tag(e) != 'A') continue;
        const Integer n = number(e);
        const bool next_d = e + 1 < count && tag(e + 1) == 'D';
        if (n == 100) {
            p.WAYPOINT_TRANSFER_PROTOCOL = 100;
            if (next_d) p.WAYPOINT_DATA_TYPE = number(++e);
        } else if (n == 300) {
            p.TRACK_TRANSFER_PROTOCOL = 300;
            if (next_d) p.TRACK_POINT_TYPE = number(++e);
        } else if (n == 301) {
            p.TRACK_TRANSFER_PROTOCOL = 301;
            // D301 and D310 are taken in either order, and another number ends the run. A301,
            // D310, D301 sets the header type to 310 and the point type to 301; ++e steps over the
            // entries used, so the outer loop goes on behind them.
            while (e + 1 < count && tag(e + 1) == 'D' &&
                   (number(e + 1) == 301 || number(e + 1) == 310)) {
                if (number(++e) == 301)
                    p.TRACK_POINT_TYPE = 301;
                else
                    p.TRACK_HEADER_TYPE = 310;
            }
        }
    }
}

} // namespace

std::optional<Garmin_Model> Find_Garmin_Model(Integer product_id) {
    // Unused places in the table hold -1, so without this test an id of -1 would match the first
    // row.
    if (product_id < 0) return std::nullopt;
    for (const Model_Row& row : Model_Table)
        if (std::find(row.Ids.begin(), row.Ids.end(), product_id) != row.Ids.end())
            return row.Model;
    return std::nullopt;
}

bool Identify_Garmin(Garmin_Link& link, Garmin_Protocols& p) {
    const Garmin_Services& s = link.Services();
    // Without a prompter the answer is Cancel, which for an unknown product means going by the
    // protocol array.
    const auto box = [&](const std::string& text, Buttons b = Buttons::OK) {
        return s.prompter ? s.prompter->Message_Box(text, b, "QV") : Answer::Cancel;
    };
    if (!link.Write(Product_Request)) return false;
    if (link.Receive_Garmin_Packet_Nak_Bad() == 0) {
        // When the port is lost during the wait, the link has already listed it, so the box is
        // kept for a receiver that stays silent or sends something unusable.
        if (link.Last_Error() != Receive_Error::Port)
            box(" Is the GPS connected, switched on, set to GARMIN?");
        return false;
    }
    // The defaults are set only now that a receiver has answered, so the two exits above leave the
    // earlier values alone.
    p.ROUTE_TRANSFER_PROTOCOL = 200;
    p.ROUTE_DATA_TYPE = 201;
    p.WAYPOINT_TRANSFER_PROTOCOL = 100;
    p.WAYPOINT_DATA_TYPE = 103;
    p.TRACK_TRANSFER_PROTOCOL = 300;
    p.TRACK_POINT_TYPE = 300;
    if (link.Receive_Garmin_Packet_Nak_Bad() == 0) {
        if (link.Last_Error() != Receive_Error::Port)
            box(" Can not determine GPS Model , default to GPS 12 interface protocol");
        return true;
    }
    const Integer id = link.Decode_Garmin_Int16(4);
    const Integer version = link.Decode_Garmin_Int16(6);
    p.Garmin_Product_ID = id;
    p.Garmin_Software_Version = version;
    Add_Line(s.lstTask,
             "GPS ID is " + std::to_string(id) + " Software Level " + std::to_string(version));
    // From here on a failed write still returns true: the receiver has been identified, and the
    // values set so far stand.
    if (!link.Write(Ack_Product_Data)) return true;

    const std::string determine =
        " GPS Model ID " + std::to_string(id) + " determine protocol now ";
    bool read_array = true;
    if (const auto model = Find_Garmin_Model(id)) {
        p.ROUTE_TRANSFER_PROTOCOL = model->Route_Protocol;
        p.ROUTE_DATA_TYPE = model->Route_Type;
        p.WAYPOINT_TRANSFER_PROTOCOL = model->Waypoint_Protocol;
        p.WAYPOINT_DATA_TYPE = model->Waypoint_Type;
        p.TRACK_TRANSFER_PROTOCOL = 300;
        p.TRACK_POINT_TYPE = 300;
        // Product 59 has the limit 207: version 207 is served from the table, 208 is asked for its
        // array.
        read_array = model->Use == Table_Use::Never || (model->Use == Table_Use::Up_To_Version &&
                                                        version > model->Last_Table_Version);
        if (read_array) Add_Line(s.lstGPSWpt, determine);
    } else {
        // The unknown product is logged before the question, so the entry does not depend on what
        // the operator answers. This branch needs s.clock to be set.
        Append_Text(Join(s.Comp_Directory, "gps2do.txt"),
                    std::to_string(id) + " " + std::to_string(version) + " " +
                        Format_General_Date(s.clock->Now()) + "\r\n");
        const Answer a =
            box(" GPS Model ID " + std::to_string(id) +
                    " unknown \r\n YES = like GPS12, 38, ... "
                    "\r\n NO = like a 72,76,... \r\n CANCEL = try and determinine protocol ",
                Buttons::Yes_No_Cancel);
        if (a == Answer::Yes) {
            p.Garmin_Product_ID = 96;
            p.WAYPOINT_TRANSFER_PROTOCOL = 100;
            p.WAYPOINT_DATA_TYPE = 103;
            p.TRACK_TRANSFER_PROTOCOL = 300;
            p.TRACK_POINT_TYPE = 300;
        } else if (a == Answer::No) {
            // Only the id is replaced; the layouts stay at the defaults set above. After Yes and
            // No alike, read_array is still true, so an array that arrives overrules the layouts
            // chosen by the answer.
            p.Garmin_Product_ID = 247;
        } else {
            Add_Line(s.lstGPSWpt, determine);
        }
    }
    if (read_array) {
        // Newer receivers send Extended Product Data packets first: each is
        // acknowledged and passed over, up to more than any receiver sends.
        int pid = link.Receive_Garmin_Packet_Nak_Bad();
        // A seventeenth packet of this kind ends the loop with pid still set and is acknowledged
        // below like any other packet that is no array.
        for (int n = 0; pid == Pid_Ext_Product_Data && n < Max_Extended_Product_Data; ++n) {
            if (!link.Write(Ack_Of(Pid_Ext_Product_Data))) return true;
            pid = link.Receive_Garmin_Packet_Nak_Bad();
        }
        if (pid == Pid_Protocol_Array) {
            Read_Protocol_Array(link, p);
            if (!link.Write(Ack_Protocol_Array)) return true;
        } else if (pid != 0) {
            // Another packet is no array: acknowledged, and the table or
            // default values stand.
            if (!link.Write(Ack_Of(static_cast<uint8_t>(pid)))) return true;
        } else if (link.Last_Error() == Receive_Error::Port) {
            return true;
        }
    }
    Add_Line(s.lstTask, "GPS ID " + std::to_string(p.Garmin_Product_ID));
    Add_Line(s.lstTask, "TRACK_TRANSFER_PROTOCOL " + std::to_string(p.TRACK_TRANSFER_PROTOCOL));
    Add_Line(s.lstTask, "TRACK_POINT_TYPE " + std::to_string(p.TRACK_POINT_TYPE));
    Add_Line(s.lstTask, "TRACK_HEADER_TYPE " + std::to_string(p.TRACK_HEADER_TYPE));
    Add_Line(s.lstTask,
             "WAYPOINT_TRANSFER_PROTOCOL " + std::to_string(p.WAYPOINT_TRANSFER_PROTOCOL));
    Add_Line(s.lstTask, "WAYPOINT_DATA_TYPE  " + std::to_string(p.WAYPOINT_DATA_TYPE));
    Add_Line(s.lstTask, "ROUTE_TRANSFER_PROTOCOL " + std::to_string(p.ROUTE_TRANSFER_PROTOCOL));
    Add_Line(s.lstTask, "ROUTE_DATA_TYPE  " + std::to_string(p.ROUTE_DATA_TYPE));
    return true;
}

void Record_Garmin_Receiver(Program_State& state, const Garmin_Protocols& protocols) {
    state.Garmin_Product_ID = protocols.Garmin_Product_ID;
    state.Garmin_Software_Version = protocols.Garmin_Software_Version;
}

} // namespace qv::garmin
