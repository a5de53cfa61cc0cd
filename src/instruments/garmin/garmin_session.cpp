#include "garmin_session.h"

#include "core/numbers.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/program_state.h"
#include "core/text.h"
#include "instruments/serial/serial_job.h"

#include <algorithm>

namespace qv::garmin {

bool Switch_Off_Garmin(Garmin_Link& link) {
    link.Write(Command_Turn_Off);
    if (link.Receive_Garmin_Packet() != 0) return true;
    link.Services().Box(" Problem Switching Off the GPS ");
    return false;
}

void Job_Pilot_Identification::Reset_Current_Pilot() {
    pilot_.reset();
    reset_ = true;
}

namespace {
// The pilot, or none: number 0, name blank.
void Set_Current_Pilot(Program_State& state, const std::optional<Found_Pilot>& pilot) {
    state.Current_Pilot.Pilot_Number = pilot ? pilot->Number : 0;
    state.Current_Pilot.Pilot_Name = pilot ? Fixed(pilot->Name, 20) : std::string(20, ' ');
}
} // namespace

void Make_Job_Pilot_Current(Program_State& state, const Job_Pilot_Identification& pilots) {
    if (pilots.Was_Reset()) Set_Current_Pilot(state, pilots.Pilot());
}

std::string No_Answer_Text(Garmin_Link& link, const std::string& not_downloaded) {
    return " No GPS answered on " + link.Port().Port_Name() + ": " + not_downloaded + " ";
}

std::optional<Found_Pilot>
Job_Pilot_Identification::Read_Pilot_ID_Waypoint(const Waypoint_Record& waypoint) {
    std::optional<Found_Pilot> found;
    Gui_Call([&] {
        // The program's rules (the check of the waypoint, the warning on a
        // second one) run against this job's pilot; another window's pilot
        // in the program state is put back untouched.
        const Pilot_State held = state_.Current_Pilot;
        state_.Current_Pilot.Pilot_Number = pilot_ ? pilot_->Number : 0;
        state_.Current_Pilot.Pilot_Name = pilot_ ? pilot_->Name : std::string(20, ' ');
        if (qv::Read_Pilot_ID_Waypoint(state_, services_, waypoint, "GARMINDOWNLOAD"))
            found = Found_Pilot{state_.Current_Pilot.Pilot_Number,
                                Fixed(state_.Current_Pilot.Pilot_Name, 20)};
        state_.Current_Pilot = held;
    });
    if (found) pilot_ = found;
    return found;
}

bool Identify_Transfer(Garmin_Link& link, const Garmin_Port& port, Garmin_Protocols& protocols) {
    link.Close_Garmin_Port();
    if (!link.Open_Garmin_Port(port)) return false;
    Identify_Garmin(link, protocols);
    link.Close_Garmin_Port();
    return true;
}

Score_Download Score_A_Pilot_Transfer(Garmin_Link& link, const Garmin_Port& port,
                                      Garmin_Protocols& protocols,
                                      const Garmin_Download_Files& files, bool switch_off,
                                      Pilot_Identification& pilots) {
    Score_Download d;
    link.Close_Garmin_Port();
    d.Opened = link.Open_Garmin_Port(port);
    d.Answered = Identify_Garmin(link, protocols);
    if (!d.Answered) {
        // Each download would only wait out its own time and report a
        // record layout of nobody; the pilot of an earlier download goes.
        const Garmin_Services& s = link.Services();
        Add_Line(s.lstGPSTrk, No_Answer_Text(link, "no track was downloaded"));
        Add_Line(s.lstGPSWpt, No_Answer_Text(link, "no waypoints were downloaded"));
        pilots.Reset_Current_Pilot();
        link.Close_Garmin_Port();
        return d;
    }
    d.Track_Point_Type = protocols.TRACK_POINT_TYPE;
    d.Track = Download_Garmin_Track(link, protocols, files.Track_File_Name);
    d.Waypoints = Get_Garmin_Waypoints(link, protocols, files.Waypoint_File_Name, pilots);
    if (switch_off) Switch_Off_Garmin(link);
    link.Close_Garmin_Port();
    return d;
}

Waypoint_Download Get_WPT_Transfer(Garmin_Link& link, const Garmin_Port& port,
                                   Garmin_Protocols& protocols, const Garmin_Download_Files& files,
                                   Pilot_Identification& pilots) {
    link.Close_Garmin_Port();
    link.Open_Garmin_Port(port);
    Waypoint_Download d;
    if (Identify_Garmin(link, protocols)) {
        d = Get_Garmin_Waypoints(link, protocols, files.Waypoint_File_Name, pilots);
    } else {
        Add_Line(link.Services().lstGPSWpt, No_Answer_Text(link, "no waypoints were downloaded"));
        pilots.Reset_Current_Pilot();
    }
    link.Close_Garmin_Port();
    return d;
}

std::string Not_Filed_Text(const Track_Download& track) {
    const std::string again = ": nothing was filed. Press SCORE a Pilot to try again ";
    switch (track.Status) {
    case Download_Status::Empty:
        return " The GPS holds no track points" + again;
    case Download_Status::Incomplete:
        return " The track download was cut short after " + Format_Long(track.Records_Received) +
               " of " + Format_Long(track.Track_Point_Count) + " records" + again;
    case Download_Status::Complete: // complete, yet no point written
        return " The track log held no track points" + again;
    case Download_Status::Failed:
        break;
    }
    return " No track came from the GPS" + again;
}

Filing File_Garmin_Download(Program_State& state, const Services& services,
                            const Score_Download& download, const Garmin_Download_Files& files,
                            const Garmin_Services& window) {
    // Without a task the files stay in the work directory: that is how a
    // competition's first turnpoints are taken from a receiver.
    if (!state.Task_Loaded) return Filing::No_Task;
    if (!download.Track.Ready_For_Scoring()) {
        const std::string text = Not_Filed_Text(download.Track);
        Add_Line(window.lstGPSTrk, text);
        if (window.Set_Status_Red) window.Set_Status_Red(text);
        return Filing::Not_Ready;
    }
    Set_Current_Pilot(state, download.Waypoints.Pilot);
    // The count of points in the file (with A301 the announced count also
    // holds the track headers), kept within the store's 16-bit count: a
    // full receiver holds more than 32767.
    const Long points = std::min<Long>(download.Track.Points_Written, 32767);
    const bool stored = Store_Pilot_Files(state, services, "GARMINDOWNLOAD", files.Track_File_Name,
                                          static_cast<Integer>(points), files.Waypoint_File_Name);
    // No IGC file for a track the operator did not file under a pilot.
    if (stored && download.Track_Point_Type == 301 && services.exports)
        services.exports->After_Download(files.Track_File_Name);
    return Filing::Filed;
}

} // namespace qv::garmin
