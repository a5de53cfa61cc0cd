/*
 * Builds $PBRWPR sentences from waypoint records and sends them over a Brauniger_Link.
 * Upload_Turnpoints opens the port, reads the turnpoint file and turns each non-empty line into a
 * record and then into a sentence of the chosen form, stopping at the first failure. The sentences
 * built here end in "*"; the checksum and line end are added on sending.
 */
#include "brauniger_upload.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/track_file.h"
#include "instruments/serial/nmea_coordinates.h"

#include <cmath>

namespace qv::brauniger {

namespace {

std::string Position_Fields(const Lat_Lon& p) {
    // Both parts end in their own comma, so none is added here. The short form puts the name right
    // behind; the long form adds one more comma, which leaves an empty field before the name.
    return Format_Nmea_Lat(p.Lat) + Format_Nmea_Lon(p.Lon);
}

std::string Long_Form(const Lat_Lon& p, std::string_view name17, double altitude) {
    return "$PBRWPR," + Position_Fields(p) + "," + Fixed(name17, 17) + "," +
           Altitude_Field(altitude) + "*";
}

std::string Count_Text(int count) {
    return Format_Pattern(count, "000");
}

} // namespace

std::string Altitude_Field(double metres) {
    // Cut off before formatting, so that no rounding can lift 12.9 to "0013".
    return Format_Pattern(std::trunc(metres), "0000");
}

std::string Compatible_Waypoint_Sentence(const Waypoint_Record& t) {
    return "$PBRWPR," + Position_Fields(t.Position) + Fixed(t.Name, 6) + "*";
}

std::string Compeo_Waypoint_Sentence(const Waypoint_Record& t) {
    return Long_Form(t.Position, Fixed(t.Name, 6), t.Altitude);
}

std::string Pilot_ID_Waypoint_Sentence(const Waypoint_Record& pilot_id, std::string_view comp_id) {
    // The 6 and 40 characters joined here are cut to 17 by Long_Form: the comp_id keeps its 6
    // places and 11 characters of the comment follow.
    return Long_Form(pilot_id.Position, Fixed(comp_id, 6) + Fixed(pilot_id.Comment, 40),
                     pilot_id.Altitude);
}

std::string Upload_Closing_Text(Upload_Form form, int count) {
    return form == Upload_Form::Compatible ? " Send " + Count_Text(count) + " Waypoints "
                                           : Count_Text(count) + " Waypoints sent";
}

Upload_Result Upload_Turnpoints(Brauniger_Link& link, const std::string& turnpoint_file,
                                Upload_Form form, bool keep_open) {
    Upload_Result r;
    if (link.Services().List1) link.Services().List1->Clear();
    link.Close_Brauniger_Port();
    // A port that does not open is said before the file is read, and then
    // nothing is tried: every sentence would fail the same way.
    r.Port_Ok = link.Open_Brauniger_Send_Port();
    if (r.Port_Ok) {
        const auto lines = Read_Lines(turnpoint_file);
        if (!lines) link.List(" Can not read " + turnpoint_file);
        r.Complete = lines.has_value();
        for (size_t i = 0; lines && i < lines->size(); ++i) {
            // An empty line holds no turnpoint: "CREATE Turnpoint file" ends
            // the file with one, and turnpoints added later follow it.
            if (Trim((*lines)[i]).empty()) continue;
            const auto t = Parse_Waypoint_Line((*lines)[i]);
            if (!t) {
                link.List(" Line " + std::to_string(i + 1) + " of " + turnpoint_file +
                          " is no turnpoint; upload ended");
                r.Complete = false;
                break;
            }
            const bool compatible = form == Upload_Form::Compatible;
            const std::string sentence =
                compatible ? Compatible_Waypoint_Sentence(*t) : Compeo_Waypoint_Sentence(*t);
            // This numbers the sentence about to go, while Count rises only once it went out: if
            // the fourth fails, the list ends with 004 and Count stays 3.
            const std::string line = Count_Text(r.Count + 1) + (compatible ? "" : " ") + sentence;
            link.List(line);
            // Without keep_open the link closes the upload's port and opens it afresh for each
            // sentence, so the opening above then serves only as a test.
            if (!(keep_open ? link.Send_Request(sentence)
                            : link.Send_Brauniger_Sentence(sentence))) {
                r.Complete = false;
                break;
            }
            ++r.Count;
            link.Label(compatible ? Count_Text(r.Count) + " " + sentence : line);
        }
    }
    // Shown even when the port did not open, with the count 000.
    link.Label(Upload_Closing_Text(form, r.Count));
    link.Close_Brauniger_Port();
    return r;
}

bool Send_Pilot_ID_Sentence(Brauniger_Link& link, const std::string& sentence) {
    const bool sent = link.Send_Brauniger_Sentence(sentence);
    // A failed sending leaves the old status text standing.
    if (sent) link.Label(sentence);
    link.Close_Brauniger_Port();
    return sent;
}

} // namespace qv::brauniger
