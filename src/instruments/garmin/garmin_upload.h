// Waypoints into a Garmin receiver (the A100 transfer from the host): the
// competition's turnpoints, and the pilot-identification waypoint that
// later tells whose receiver a flight came from.
//
// A transfer is the records packet with the count, one Pid_Wpt_Data packet
// per waypoint in the record type the receiver declared (D100 to D109), and
// the transfer-complete packet. A waypoint counts as uploaded only once the
// receiver has acknowledged it: a refused packet is sent again a bounded
// number of times, and a receiver that refuses it for good or stops
// answering ends the transfer with a box naming the waypoint.
//
// Everything here runs on the window's transfer job with the link's
// services forwarding to the GUI thread.
#pragma once

#include "garmin_identify.h"
#include "garmin_link.h"

#include "core/seams.h"
#include "core/types.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {
struct Program_State;
}

namespace qv::garmin {

// Sends of one packet before the upload gives up on it.
constexpr int Upload_Attempts = 6;

// Semicircles: round-half-even(2^31 x degrees / 180) in signed 32 bits,
// with a longitude past +-180 wrapped into -180..180 first (+180 itself
// becomes -180, the same meridian). nullopt for a latitude outside -90..90
// or a value that is no number.
std::optional<int32_t> Encode_Latitude(double degrees);
std::optional<int32_t> Encode_Longitude(double degrees);

// The byte writers of a record: the position as latitude then longitude,
// each 4 bytes least significant first (false, writing nothing, when it
// does not encode); a float as its IEEE 754 single-precision bytes, least
// significant first.
bool Add_Position(std::string& data, double latitude, double longitude);
void Send_Float(std::string& data, Single value);

// The waypoint record types the upload writes: 100 to 109 (155 and any
// other declared type go out as D100, see Upload_Record_Type).
Integer Upload_Record_Type(Integer waypoint_data_type);

// A waypoint as it goes to the receiver: upper case, and the name and
// comment limited to the characters the record type takes (the D100 to
// D107 family takes upper-case letters, digits, blank and hyphen; D108 and
// D109 printable ASCII), anything else becoming a blank.
Waypoint_Record Upload_Form(const Waypoint_Record& waypoint, Integer record_type);

// The data bytes of one Pid_Wpt_Data packet in record_type (100..109);
// nullopt when the position does not encode.
std::optional<std::string> Garmin_Waypoint_Data(Integer record_type,
                                                const Waypoint_Record& waypoint);

// How one transfer ended.
struct Upload_Result {
    Long Offered = 0;       // waypoints in the transfer
    Long Sent = 0;          // waypoints the receiver acknowledged
    bool Complete = false;  // every waypoint acknowledged and the transfer closed
    bool No_Answer = false; // the receiver stopped answering
};

// One transfer of the waypoints in the receiver's record type. Each
// waypoint the receiver acknowledged is listed in lstGPSWpt and shown in
// lblGPS in the form sent; a name the record type changed is said in
// lstGPSWpt. The port must be open; the transfer neither opens nor closes it.
Upload_Result Upload_Garmin_Waypoints(Garmin_Link& link, Integer waypoint_data_type,
                                      const std::vector<Waypoint_Record>& waypoints);

// What the upload reads of the program state, on the GUI thread before the
// job starts.
struct Upload_Settings {
    std::string Turnpoint_File;
    std::string Comp_ID; // six characters
};
Upload_Settings Upload_Settings_For(const Program_State& state);

// The pilot identification as the upload needs it.
class Pilot_ID_Source {
  public:
    virtual ~Pilot_ID_Source() = default;
    // Asks the operator for the pilot, makes it the current pilot and gives
    // its identification waypoint; nullopt when the operator gave none.
    virtual std::optional<Waypoint_Record> Create_Waypoint() = 0;
    // The activity-log and pilot ID log records of a waypoint that went in.
    virtual void Log_Upload() = 0;
};

// Over the program state and the GUI thread's seams; each call runs on the
// GUI thread, so a transfer job may hold it.
class State_Pilot_ID_Source : public Pilot_ID_Source {
  public:
    State_Pilot_ID_Source(Program_State& state, const Services& gui_services)
        : state_(state), services_(gui_services) {}
    std::optional<Waypoint_Record> Create_Waypoint() override;
    void Log_Upload() override;

  private:
    Program_State& state_;
    const Services& services_;
};

// The pilot-identification waypoint into the receiver on the open port:
// a receiver not yet identified (WAYPOINT_DATA_TYPE 0) is identified first;
// then the operator gives the pilot, its comment is shown in lblGPS, and it
// goes out as a transfer of one waypoint. The logs are written once the
// receiver acknowledged it. True when it went in.
bool CREATE_A_GARMIN_WAYPOINT_WITH_PILOTID(Garmin_Link& link, Garmin_Protocols& protocols,
                                           Pilot_ID_Source& pilots);

// "Create a Waypoint with encrypted Pilot ID": opens the port, identifies
// the receiver on it (another may have been plugged in since the window's
// last identification), runs the above in its record type and closes the
// port. A receiver that does not answer is sent nothing.
bool Upload_Pilot_ID_Waypoint(Garmin_Link& link, const Garmin_Port& port,
                              Garmin_Protocols& protocols, Pilot_ID_Source& pilots);

// "SEND Turnpoints": reopens the port and identifies the receiver, clears
// lstTask, lstGPSTrk and lstGPSWpt, uploads every turnpoint of the file
// but those that could pass for a pilot's identity ("PILOTID", the
// competition id, names beginning with "-"; each refused with a box), says
// "<n> of <m> Waypoints uploaded", offers the pilot-identification waypoint
// and closes the port.
Upload_Result Upload_Turnpoints(Garmin_Link& link, const Garmin_Port& port,
                                Garmin_Protocols& protocols, const Upload_Settings& settings,
                                Pilot_ID_Source& pilots);

} // namespace qv::garmin
