// The downloads of a Garmin window with its port open: the track log
// (A300 and A301 with D300, D301 and D310 records) into the track download
// file, and the waypoints (A100 with D100 to D109 and D15x records) into the
// waypoint download file, each waypoint shown to the pilot identification.
//
// Both run on the window's transfer job and end by themselves: every wait
// is bounded. What they return says whether the file holds the whole
// transfer; a file cut off part way stays for the operator to see but is
// never to be handed to scoring as a flight.
#pragma once

#include "garmin_identify.h"
#include "garmin_link.h"

#include "core/seams.h"
#include "core/types.h"

#include <optional>
#include <string>

namespace qv {
struct Program_State;
}

namespace qv::garmin {

enum class Download_Status {
    Complete,   // every announced record arrived and the file holds them
    Empty,      // the receiver announced no records
    Failed,     // nothing was transferred (no answer, no records packet,
                // a record layout we do not read, the file not writable)
    Incomplete, // cut off part way, or records refused: the file is partial
};

// A window's two download files in the work directory, by its port index:
// trk<i>.csv and WAYPOINT<i>.csv, so windows never share one.
struct Garmin_Download_Files {
    std::string Track_File_Name;
    std::string Waypoint_File_Name;
};
Garmin_Download_Files Garmin_Download_Files_For(const Program_State& state, Integer port_index);

struct Track_Download {
    Download_Status Status = Download_Status::Failed;
    // The count of the records packet, as on the wire (0..65535); with
    // A301 it counts the header records too. 0 until a records packet came.
    Long Track_Point_Count = 0;
    Long Records_Received = 0;
    Long Points_Written = 0;
    // The only state in which the file may go to the pilot-file store.
    bool Ready_For_Scoring() const {
        return Status == Download_Status::Complete && Points_Written > 0;
    }
};

// Downloads the track log into track_file_name (emptied first), one track
// line per point. Progress goes to lstGPSTrk and lblGPS.
Track_Download Download_Garmin_Track(Garmin_Link& link, const Garmin_Protocols& protocols,
                                     const std::string& track_file_name);

// The pilot who holds an identification waypoint.
struct Found_Pilot {
    Integer Number = 0;
    std::string Name; // 20 characters
    friend bool operator==(const Found_Pilot&, const Found_Pilot&) = default;
};

// What a waypoint download asks of the program-wide current pilot.
class Pilot_Identification {
  public:
    virtual ~Pilot_Identification() = default;
    // Number 0, name blank.
    virtual void Reset_Current_Pilot() = 0;
    // When the waypoint is the competition's identification waypoint: the
    // current pilot as it has set it.
    virtual std::optional<Found_Pilot> Read_Pilot_ID_Waypoint(const Waypoint_Record& waypoint) = 0;
};

// Over the program state and the GUI thread's seams; each call runs on the
// GUI thread, so a transfer job may hold it.
class State_Pilot_Identification : public Pilot_Identification {
  public:
    State_Pilot_Identification(Program_State& state, const Services& gui_services)
        : state_(state), services_(gui_services) {}
    void Reset_Current_Pilot() override;
    std::optional<Found_Pilot> Read_Pilot_ID_Waypoint(const Waypoint_Record& waypoint) override;

  private:
    Program_State& state_;
    const Services& services_;
};

struct Waypoint_Download {
    Download_Status Status = Download_Status::Failed;
    Long Waypoint_Count = 0; // as announced, 0..65535
    Long Waypoints_Written = 0;
    // The identification waypoint's pilot, when it was among them.
    std::optional<Found_Pilot> Pilot;
};

// True for the waypoint layouts the download reads.
bool Waypoint_Type_Supported(Integer waypoint_data_type);

// Downloads every waypoint into waypoint_file_name (emptied first), lists
// each in lstGPSWpt and shows it to the pilot identification, which the
// download resets first. A layout it does not read leaves the file as it
// was and transfers nothing.
Waypoint_Download Get_Garmin_Waypoints(Garmin_Link& link, const Garmin_Protocols& protocols,
                                       const std::string& waypoint_file_name,
                                       Pilot_Identification& pilots);

// The waypoint in the link's receive buffer, read with the given layout;
// nullopt when the record is too short for it. Texts are cut to their
// fields, with the bytes that would break a record replaced by blanks.
std::optional<Waypoint_Record> Decode_Garmin_Waypoint(const Garmin_Link& link,
                                                      Integer waypoint_data_type);

// The line of a downloaded waypoint in lstGPSWpt and lblGPS; characters 5
// to 10 are its ident.
std::string Waypoint_List_Line(const Waypoint_Record& waypoint);

} // namespace qv::garmin
