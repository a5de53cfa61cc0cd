// Receiver identification: the product data request, the built-in table by
// product id and software version, the protocol array, and the log of
// unknown products with the question to the operator.
#pragma once

#include "garmin_link.h"

namespace qv {
struct Program_State;
}

namespace qv::garmin {

// A window's identification variables, kept from one identification to the
// next (a failed one leaves the previous values).
struct Garmin_Protocols {
    Integer TRACK_TRANSFER_PROTOCOL = 0;
    Integer TRACK_POINT_TYPE = 0;
    Integer TRACK_HEADER_TYPE = 0;
    Integer WAYPOINT_TRANSFER_PROTOCOL = 0;
    Integer WAYPOINT_DATA_TYPE = 0;
    Integer ROUTE_TRANSFER_PROTOCOL = 0;
    Integer ROUTE_DATA_TYPE = 0;
    // The receiver identified last (the program-wide pair; see
    // Record_Garmin_Receiver).
    Integer Garmin_Product_ID = 0;
    Integer Garmin_Software_Version = 0;
    friend bool operator==(const Garmin_Protocols&, const Garmin_Protocols&) = default;
};

// One row of the built-in table: when the table's values are used without
// asking the receiver for its protocol array.
enum class Table_Use { Always, Up_To_Version, Never };
struct Garmin_Model {
    Integer Route_Protocol, Route_Type, Waypoint_Protocol, Waypoint_Type;
    Table_Use Use;
    Integer Last_Table_Version; // with Up_To_Version
};
// The row of a product id; nullopt for a product the table lacks.
std::optional<Garmin_Model> Find_Garmin_Model(Integer product_id);

// Runs with the window's port open and leaves it open. Writes the list
// lines, may log an unknown product to <Comp_Directory>/gps2do.txt and ask
// the operator how to treat it. False when no receiver answered the
// product request (the variables then keep their earlier values).
bool Identify_Garmin(Garmin_Link& link, Garmin_Protocols& protocols);

// The program-wide product id and software version, on the GUI thread once
// an identification has ended.
void Record_Garmin_Receiver(Program_State& state, const Garmin_Protocols& protocols);

} // namespace qv::garmin
