// Turnpoints into the instrument as "$PBRWPR" sentences, in the short
// "Compatible" form or the long "COMPEO" form with name and altitude, and
// the pilot-identification waypoint in the long form. The instrument
// answers nothing; each sentence goes out on its own port opening and is
// followed by one second's pause.
#pragma once

#include "brauniger_link.h"

#include <string>
#include <string_view>

namespace qv::brauniger {

enum class Upload_Form { Compatible, Compeo };

// "$PBRWPR,4530.600,N,00630.600,E,A01   *"
std::string Compatible_Waypoint_Sentence(const Waypoint_Record& turnpoint);
// "$PBRWPR,4530.600,N,00630.600,E,,A01              ,1234*"
std::string Compeo_Waypoint_Sentence(const Waypoint_Record& turnpoint);
// The long form with the name field comp_id (6 characters) followed by the
// record's comment, 17 characters in all, and the record's altitude.
std::string Pilot_ID_Waypoint_Sentence(const Waypoint_Record& pilot_id, std::string_view comp_id);
// The whole metres, fraction cut off, at least four digits: 12.9 "0012",
// -5 "-0005".
std::string Altitude_Field(double metres);

struct Upload_Result {
    bool Port_Ok = false;
    int Count = 0;         // sentences sent
    bool Complete = false; // every line of the file read and sent
};

// Sends every turnpoint of the turnpoint file, listing and showing each;
// empty lines are passed over. The first line that does not read or does
// not go out ends the upload. Each
// sentence goes out on a port opened for it alone, or (keep_open) all on
// the one port opened for the upload.
Upload_Result Upload_Turnpoints(Brauniger_Link& link, const std::string& turnpoint_file,
                                Upload_Form form, bool keep_open = false);

// The closing status line of an upload.
std::string Upload_Closing_Text(Upload_Form form, int count);

// Sends the pilot-identification sentence; false when it did not go out.
bool Send_Pilot_ID_Sentence(Brauniger_Link& link, const std::string& sentence);

} // namespace qv::brauniger
