// What the Garmin window's buttons run, apart from the window itself: the
// transfers on the window's job ("SCORE a Pilot", "Get WPT", the
// identification as the window opens, the power-off) and the filing of a
// finished download on the GUI thread.
//
// Several windows download at once, so each job keeps the pilot its
// identification waypoint named; the program-wide current pilot takes that
// pilot only as the track is filed, one filing at a time.
#pragma once

#include "garmin_download.h"
#include "garmin_identify.h"
#include "garmin_link.h"

#include "core/seams.h"

#include <optional>
#include <string>

namespace qv {
struct Program_State;
}

namespace qv::garmin {

// Command 8, turn off, and the receiver's acknowledgement; without one the
// box " Problem Switching Off the GPS ". True when acknowledged.
bool Switch_Off_Garmin(Garmin_Link& link);

// The pilot identification of one job: the identification waypoint is read
// with the program's rules on the GUI thread against the job's own pilot,
// and the program-wide current pilot is left as it was until
// Make_Job_Pilot_Current, so that another window's filing never sees it
// change under it.
class Job_Pilot_Identification : public Pilot_Identification {
  public:
    Job_Pilot_Identification(Program_State& state, const Services& gui_services)
        : state_(state), services_(gui_services) {}
    void Reset_Current_Pilot() override;
    std::optional<Found_Pilot> Read_Pilot_ID_Waypoint(const Waypoint_Record& waypoint) override;
    // The pilot found last, nullopt when none.
    const std::optional<Found_Pilot>& Pilot() const { return pilot_; }
    // Whether a waypoint download began (and so reset the pilot).
    bool Was_Reset() const { return reset_; }

  private:
    Program_State& state_;
    const Services& services_;
    std::optional<Found_Pilot> pilot_;
    bool reset_ = false;
};

// On the GUI thread once the job's transfer has ended, in the filing turn:
// after a waypoint download the program's current pilot is the pilot of
// its identification waypoint, or none (number 0, name blank), so that a
// receiver without one leaves no pilot of an earlier download.
void Make_Job_Pilot_Current(Program_State& state, const Job_Pilot_Identification& pilots);

// What "SCORE a Pilot" brought from the receiver.
struct Score_Download {
    bool Opened = false;
    // False when no receiver answered the identification: nothing else was
    // asked of it.
    bool Answered = false;
    Track_Download Track;
    Waypoint_Download Waypoints;
    Integer Track_Point_Type = 0; // of the identification
};

// On the job: opens the port, identifies the receiver, downloads the track
// log and the waypoints, switches the receiver off when asked and closes
// the port. Each step runs whatever the one before left, once a receiver
// has answered; without one, the lists say that no GPS answered.
Score_Download Score_A_Pilot_Transfer(Garmin_Link& link, const Garmin_Port& port,
                                      Garmin_Protocols& protocols,
                                      const Garmin_Download_Files& files, bool switch_off,
                                      Pilot_Identification& pilots);

// The line that says no receiver answered on the link's port, and what
// was therefore not downloaded.
std::string No_Answer_Text(Garmin_Link& link, const std::string& not_downloaded);

// On the job: "Get WPT" (identification and waypoints only).
Waypoint_Download Get_WPT_Transfer(Garmin_Link& link, const Garmin_Port& port,
                                   Garmin_Protocols& protocols, const Garmin_Download_Files& files,
                                   Pilot_Identification& pilots);

// On the job: the identification as the window opens. False when the port
// did not open.
bool Identify_Transfer(Garmin_Link& link, const Garmin_Port& port, Garmin_Protocols& protocols);

// What the filing of a download did.
enum class Filing { No_Task, Not_Ready, Filed };

// On the GUI thread, after "SCORE a Pilot": with a task loaded and a whole
// track, makes the job's pilot (or none) the current pilot, hands the
// download files to the pilot-file store and, for tracks with altitude
// (D301), runs the exports on the track. A failed or cut-short download
// is not filed: a line in lstGPSTrk and the status say what happened.
Filing File_Garmin_Download(Program_State& state, const Services& services,
                            const Score_Download& download, const Garmin_Download_Files& files,
                            const Garmin_Services& window);

// The line that says why a track was not filed.
std::string Not_Filed_Text(const Track_Download& track);

} // namespace qv::garmin
