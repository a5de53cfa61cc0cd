// The Top Navigator's track downloads (PWC, TNC and MXP) and what follows
// them: the track file in the work directory, then, on the GUI thread, the
// pilot-file store (the window runs the export fan-out).
//
// A window runs a download as a Serial_Job:
//   settings read on the GUI thread (Topnav_Link members, Topnav_Download_Settings);
//   job:  Qt_Serial_Port port; Topnav_Link link(port, services);
//         result = Run_Topnav_Download(format, link, settings);
//   done: if (File_Topnav_Download(state, services, result)) the fan-out;
// A download that stops part way (a record of the wrong length, a corrupted
// field, the instrument falling silent, a missing end record) is said in
// the list and by a box, and is not filed: a scorer must never score half a
// flight believing it whole. Its fixes stay in the work directory's file.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "topnav_link.h"

#include <string>

namespace qv::aircotec {

enum class Topnav_Format { PWC, TNC, MXP };

// The most records a TNC download reads before its "@EOF": a 15-hour
// flight at one fix a second with its time records is some 56,000. More is
// no flight (PWC and MXP announce their count, at most 65,535).
constexpr Long Tnc_Max_Records = 200000;

// The window's settings a download uses besides the link's.
struct Topnav_Download_Settings {
    Integer Gps_Utc_Offset = 0; // seconds added to every fix time
    bool Use_Tmz = false;       // the instrument keeps UTC: add the zone to its hours
    Integer Time_Zone = 0;      // the competition's
    std::string Work_Directory;
};

// Read on the GUI thread before the job starts: the competition's zone and
// work directory, with the window's two time settings.
Topnav_Download_Settings Topnav_Download_Settings_For(const Program_State& state,
                                                      Integer gps_utc_offset, bool use_tmz);

struct Topnav_Download {
    Topnav_Format Format = Topnav_Format::PWC;
    std::string Source_Tag; // "TN_PWC_DOWNLOAD", "TN_TNC_DOWNLOAD", "TN_MXP_DOWNLOAD"
    std::string Track_File_Path;
    bool Port_Opened = false;
    bool Header = false;   // a header was read
    bool Complete = false; // every record the flight has, to its end
    Long Fixes = 0;        // lines in the track file
    std::string Problem;   // why it is not complete
};

// The whole download at the link's Baud_Rate, on the job's thread.
Topnav_Download Download_Pwc_Track(Topnav_Link& link, const Topnav_Download_Settings& settings);
Topnav_Download Download_Tnc_Track(Topnav_Link& link, const Topnav_Download_Settings& settings);
Topnav_Download Download_Mxp_Track(Topnav_Link& link, const Topnav_Download_Settings& settings);
Topnav_Download Run_Topnav_Download(Topnav_Format format, Topnav_Link& link,
                                    const Topnav_Download_Settings& settings);

// On the GUI thread once the job has ended: the current pilot is cleared
// and, while a task is loaded, a complete download goes to the pilot-file
// store. A header announcing no fixes still reaches the store, which says
// there are none. True when the track was filed under a pilot: the window
// then runs the export fan-out on the track file.
bool File_Topnav_Download(Program_State& state, const Services& services,
                          const Topnav_Download& download);

} // namespace qv::aircotec
