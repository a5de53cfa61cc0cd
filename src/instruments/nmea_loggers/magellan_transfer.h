// The four operations of the Magellan window, each one transfer of the
// link: the track download ("Score a Track") that goes to the pilot-file
// store and the export of the flight files, the waypoint download ("Get
// Waypoints") that recognises the pilot-identification waypoint, the
// turnpoint upload ("Waypoint Upload") and the pilot-identification
// waypoint alone ("Pilot ID into Magellan").
//
// They run on the transfer's own thread: the program-wide state and the
// GUI thread's seams are touched only inside Gui_Call.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/track_file.h"
#include "formats/igc_records.h"
#include "magellan_link.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::magellan {

// The fields of a "$PMGNTRK" or "$PMGNWPL" sentence after its name, up to
// its "*": field 1 is element 1 (element 0 stays empty).
std::vector<std::string> Sentence_Fields(std::string_view sentence);

// Receiver text for our records: an ESC hh pair (how receivers send a comma
// or other reserved character) becomes that character, and control
// characters and double quotes become blanks.
std::string Safe_Receiver_Text(std::string_view text);

// Altitude in whole metres from fields 5 and 6 ("F": feet); an unreadable
// number counts 0.
Long Magellan_Altitude(std::string_view value, std::string_view unit);

// Turns the track points of one download into track lines. The date of a
// point with its time of day gives the UTC time; a time of day that falls
// more than 12 hours below the one before on the same date has passed
// midnight. A new segment starts at the first point and wherever the track
// name field names a track other than the point before.
class Track_Decoder {
  public:
    // nullopt for a sentence that is no readable track point.
    std::optional<Track_Line> Decode(const std::vector<std::string>& fields);

  private:
    bool first_ = true;
    std::string name_;
    std::optional<Long> date_;
    IGC_Fix_Clock clock_;
};

// A waypoint of a "$PMGNWPL" sentence: ident cut to 6, comment to 40.
Waypoint_Record Decode_Magellan_Waypoint(const std::vector<std::string>& fields);

// "$PMGNWPL,ddmm.mmm,N,dddmm.mmm,E,aaaa,M,<ident 6>,<comment 40>*".
std::string Magellan_Waypoint_Sentence(const Waypoint_Record& wp);

// What a transfer needs. state and gui (the GUI thread's seams) are used
// only inside Gui_Call; prompter and list may be called from the transfer's
// thread.
struct Magellan_Job {
    Magellan_Link& link;
    Magellan_Settings settings;
    std::string device;
    Program_State& state;
    const Services& gui;
    Prompter& prompter;
    Message_List& list;
    std::function<void(const std::string&)> status;
    std::function<void(const std::string&)> caption;
};

enum class Transfer_Outcome { Done, Failed };

// "Score a Track": MagellanTrk.csv in the work directory, then, while a
// task is loaded, the pilot-file store and the export.
Transfer_Outcome Score_A_Track(Magellan_Job& job);
// "Get Waypoints": MagellanWpt.csv in the work directory.
Transfer_Outcome Get_Waypoints(Magellan_Job& job);
// "Waypoint Upload": every usable turnpoint, then the pilot-ID question.
Transfer_Outcome Waypoint_Upload(Magellan_Job& job);
// "Pilot ID into Magellan".
Transfer_Outcome Pilot_ID_Into_Magellan(Magellan_Job& job);

} // namespace qv::magellan
