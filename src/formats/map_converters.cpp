/*
 * Runs file conversions picked by the user: choose a file, derive the output path from it,
 * convert, and list the outcome. Most entry points only pass a folder, a filter, an ending and a
 * conversion function to Convert_Track or Convert_Waypoints, which differ in their list lines and
 * in the caption they return. The GPX and Gardown track imports have their own bodies, because a
 * written track goes on to Track_To_Scoring. A cancelled dialog returns "" before the list is
 * touched.
 */
#include "map_converters.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "formats/compegps_files.h"
#include "formats/gardown_files.h"
#include "formats/gpx_reader.h"
#include "formats/igc_converters.h"
#include "formats/ozi_files.h"

#include <optional>

namespace qv {

namespace {

// Where the pickers for exporting TRK.csv tracks open; the GPX and Ozi imports start in the
// competition folder instead.
std::string Pilotdata_Folder(const Program_State& state) {
    return Resolve(state.Task_Directory, "pilotdata");
}

using Conversion = Conversion_Result (*)(const std::string&, const std::string&, Message_List*);

// The track converters: "From " and "Creating  " lines, the same caption.
std::string Convert_Track(const Services& services, Message_List& list, const std::string& title,
                          const std::string& folder, const std::string& filter, const char* ending,
                          Conversion convert) {
    const std::optional<std::string> chosen = Choose_File(services, title, folder, filter);
    if (!chosen) return "";
    const std::string out = Replace_Extension(*chosen, ending);
    // These lines go in before the conversion runs, because convert gets the same list and
    // anything it adds should follow them.
    list.Add("From " + *chosen);
    list.Add("Creating  " + out);
    List_Conversion(convert(*chosen, out, &list), list);
    // The caption names the output whether or not the conversion succeeded; the outcome itself is
    // left to List_Conversion.
    return "Creating  " + out;
}

// The waypoint converters: " From " and " to " lines; the caption stays.
std::string Convert_Waypoints(const Services& services, Message_List& list,
                              const std::string& title, const std::string& folder,
                              const std::string& filter, const char* ending, Conversion convert) {
    const std::optional<std::string> chosen = Choose_File(services, title, folder, filter);
    if (!chosen) return "";
    const std::string out = Replace_Extension(*chosen, ending);
    list.Add(" From " + *chosen);
    list.Add(" to " + out);
    List_Conversion(convert(*chosen, out, &list), list);
    // An empty caption means "keep the old one", so a finished conversion and a cancelled one look
    // alike to the caller.
    return "";
}

// Empty when nothing was skipped, so a complete track carries no remark. With 120 records and 3
// skipped lines of a.gpx it gives " Only 120 fixes were read: 3 lines of a.gpx were skipped".
std::string Partial_Text(const Conversion_Result& result, const std::string& source) {
    if (result.Skipped_Count == 0) return "";
    return " Only " + Format_Long(result.Records) +
           " fixes were read: " + Format_Long(result.Skipped_Count) + " lines of " + source +
           " were skipped";
}

} // namespace

// Unlike the other converters it clears the list first, though only once a file is chosen, so
// cancelling keeps the old lines. The state is not const because the track is handed over at the
// end.
std::string Convert_GPX_File(Program_State& state, const Services& services, Message_List& list) {
    const std::optional<std::string> chosen =
        Choose_File(services, "", state.Comp_Directory, "GPX Files|*.gpx");
    if (!chosen) return "";
    const std::string track = Replace_Extension(*chosen, ".csv");
    list.Clear();
    list.Add(" GPX to csv " + *chosen);
    list.Add(track);
    const Conversion_Result result = GPXtoCSV(*chosen, track, &list);
    List_Conversion(result, list);
    list.Add(" processed " + Format_Long(result.Records));
    // Without a written track there is nothing to hand over, so this leaves before
    // Track_To_Scoring. The caption is the same as on success; the message box tells the
    // difference.
    if (!result.Written()) {
        services.prompter->Message_Box(" Had a problem in GPXtoCSV\r\n" + result.Problem,
                                       Buttons::OK, "GPX to CSV");
        return " Writing to " + track;
    }
    // Handed over even if lines were skipped; Partial_Text passes on how many.
    Track_To_Scoring(state, services, "IGC2CSV", track, result.Records,
                     Partial_Text(result, *chosen), "GPX to CSV");
    return " Writing to " + track;
}

std::string Convert_Track_To_Ozi(const Program_State& state, const Services& services,
                                 Message_List& list) {
    const std::string folder = Pilotdata_Folder(state);
    return Convert_Track(services, list,
                         " Choose from " + folder +
                             " a xxxTRK.csv file to convert to OZI plt format ",
                         folder, "TRACK csv Files|*TRK.csv", ".plt", &Track_File_To_Ozi);
}

// The way back from Convert_Track_To_Ozi, but it looks in the competition folder rather than in
// pilotdata.
std::string Convert_Ozi_Track(const Program_State& state, const Services& services,
                              Message_List& list) {
    return Convert_Track(services, list,
                         " Choose from " + state.Comp_Directory +
                             " a plt file to convert to csv format ",
                         state.Comp_Directory, "OZI plt Files|*.plt", ".csv", &Ozi_To_Track_File);
}

std::string Convert_Waypoints_To_Ozi(const Program_State& state, const Services& services,
                                     Message_List& list) {
    return Convert_Waypoints(services, list, "", state.Comp_Directory, "WAYPOINT csv Files|*.csv",
                             ".txt", &Waypoint_File_To_Ozi);
}

std::string Convert_Ozi_Waypoints(const Program_State& state, const Services& services,
                                  Message_List& list) {
    return Convert_Waypoints(services, list, "", state.Comp_Directory, "WAYPOINT OZI Files|*.*",
                             ".csv", &Ozi_To_Waypoint_File);
}

// Follows the same steps as Convert_Track, written out here because an extra line about the time
// zone has to stand between the file names and the conversion's own lines.
std::string Convert_Track_To_Gardown(const Program_State& state, const Services& services,
                                     Message_List& list) {
    const std::string folder = Pilotdata_Folder(state);
    const std::optional<std::string> chosen = Choose_File(
        services, " Choose from " + folder + " a xxxTRK.csv file to convert to gardown format ",
        folder, "TRK.csv Files|*TRK.csv");
    if (!chosen) return "";
    const std::string out = Replace_Extension(*chosen, ".gd");
    list.Add("From " + *chosen);
    list.Add("Creating  " + out);
    list.Add(" Giving out GMT , SA -2 hours");
    List_Conversion(Track_File_To_Gardown(*chosen, out, &list), list);
    return "Creating  " + out;
}

std::string Convert_Gardown_Track(Program_State& state, const Services& services,
                                  Message_List& list) {
    const std::optional<std::string> chosen =
        Choose_File(services, "", "", "Gardown Track Files|*.gd");
    if (!chosen) return "";
    // The ending brings its own "TRK", so flight.gd becomes flightTRK.csv and matches the *TRK.csv
    // filter of the track exports above.
    const std::string track = Replace_Extension(*chosen, "TRK.csv");
    const Conversion_Result result = Gardown_To_Track_File(*chosen, track, &list);
    List_Conversion(result, list);
    // A failed conversion is reported only through the list, with no message box as for GPX, and
    // the hand-over is skipped.
    if (result.Written())
        Track_To_Scoring(state, services, "GT2CSV", track, result.Records,
                         Partial_Text(result, *chosen), "Convert GARDOWN TRACK to CSV Format");
    return " Using " + track;
}

std::string Convert_Waypoints_To_Gardown(const Program_State& state, const Services& services,
                                         Message_List& list) {
    return Convert_Waypoints(services, list, "", state.Comp_Directory, "WAYPOINT csv Files|*.csv",
                             ".gd", &Waypoint_File_To_Gardown);
}

// A task file goes through the waypoint route, since the target is Gardown's waypoint format; only
// the conversion function and the dialog texts differ.
std::string Convert_Task_To_Gardown(const Program_State& state, const Services& services,
                                    Message_List& list) {
    return Convert_Waypoints(
        services, list, "Select a task.csv file to convert to Gardown waypoint format",
        state.Comp_Directory, "TASK WAYPOINT csv Files|*.csv", ".gd", &Task_File_To_Gardown);
}

// The state is unnamed because the dialog gets no starting folder; the parameter keeps the
// signature in line with the other converters. The ending "WPT.csv" marks the result as waypoints,
// as "TRK.csv" marks tracks.
std::string Convert_Gardown_Waypoints(const Program_State&, const Services& services,
                                      Message_List& list) {
    return Convert_Waypoints(services, list, "", "", "Gardown Waypoint Files|*.gd", "WPT.csv",
                             &Gardown_To_Waypoint_File);
}

std::string Convert_CompeGPS_Waypoints(const Program_State& state, const Services& services,
                                       Message_List& list) {
    return Convert_Waypoints(services, list, "", state.Comp_Directory, "COMPE WPT Files|*.*",
                             ".csv", &CompeGPS_To_Waypoint_File);
}

} // namespace qv
