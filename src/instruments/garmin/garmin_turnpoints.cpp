/*
 * Fills the competition's turnpoint file from a file of downloaded waypoints, either whole or one
 * waypoint at a time. The whole-file path asks first, checks the download, backs up the present
 * file and then replaces it with the download's bytes. The single path takes a name from a list
 * line, looks up its record in the download, and appends that record once the user agrees. Both
 * read the target path from the program state and return false when the user declines or a step
 * fails.
 */
#include "garmin_turnpoints.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/program_state.h"
#include "core/records.h"
#include "core/text.h"
#include "core/track_file.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace qv::garmin {

namespace {

// The file's bytes exactly as they are (a backup keeps a byte-order mark).
std::optional<std::string> Raw_Bytes(const std::string& path) {
    // Binary mode keeps CR LF pairs untranslated. An empty file gives an empty string, while
    // nullopt means it could not be opened or read.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

// One line that parses is enough; the other lines are not judged and are copied along with it.
bool Holds_A_Waypoint(std::string_view text) {
    for (const auto& line : Split_Lines(text))
        if (Parse_Waypoint_Line(line)) return true;
    return false;
}

} // namespace

bool Create_Turnpoint_File(const Program_State& state, Prompter& prompter,
                           const std::string& waypoint_file_name) {
    const std::string& turnpoints = state.Turnpoint_File;
    if (prompter.Message_Box("This will overwrite your current used Turnpoint file \r\n" +
                                 turnpoints + "\r\n With the contents of \r\n" +
                                 waypoint_file_name + "\r\n Proceed ?",
                             Buttons::Yes_No, "QV") != Answer::Yes)
        return false;
    const auto refuse = [&] {
        prompter.Message_Box(" First you have to download waypoints from a GPS with GETWPT",
                             Buttons::OK, "QV");
        return false;
    };
    // An empty receiver never replaces a good turnpoint file.
    const auto download = Raw_Bytes(waypoint_file_name);
    if (!download || !Holds_A_Waypoint(*download)) return refuse();
    // A new competition has no turnpoint file yet: nothing to back up.
    if (Is_File(turnpoints)) {
        // The backup must succeed before the turnpoint file is touched, so a failure here leaves
        // the old file in place. Each run overwrites the previous TURNPOINTS.old.
        const auto previous = Raw_Bytes(turnpoints);
        if (!previous ||
            !Write_File_Atomic(Resolve(state.Comp_Directory, "TURNPOINTS.old"), *previous))
            return refuse();
    }
    std::string content = *download;
    // The result ends in a blank line either way: "A" and "A\r\n" both become "A\r\n\r\n".
    if (!content.empty() && !Ends_In_Line_End(content)) content += "\r\n";
    content += "\r\n";
    if (!Write_File_Atomic(turnpoints, content)) return refuse();
    return true;
}

bool Add_Listed_Waypoint(const Program_State& state, Prompter& prompter,
                         const std::string& list_line, const std::string& waypoint_file_name,
                         const std::function<void(const std::string&)>& set_status) {
    const std::string& turnpoints = state.Turnpoint_File;
    // Skips four characters and takes up to six as the name: "012 ABC123 x" gives "ABC123". A line
    // of four characters or fewer gives an empty name.
    const std::string wanted = list_line.size() > 4 ? list_line.substr(4, 6) : std::string();
    if (set_status) set_status(list_line);
    const auto box = [&](const std::string& text, Buttons buttons = Buttons::OK) {
        return prompter.Message_Box(text, buttons, "QV");
    };
    const auto lines = Read_Lines(waypoint_file_name);
    if (!lines) {
        box(" Problem with copying waypoint " + wanted + "\r\n from file \r\n" +
            waypoint_file_name + " to " + turnpoints);
        return false;
    }
    std::optional<Waypoint_Record> found;
    for (const auto& line : *lines) {
        auto w = Parse_Waypoint_Line(line);
        // The match is exact, so case and padding blanks count, and the first of several records
        // with the same name wins.
        if (w && w->Name == wanted) {
            found = std::move(w);
            break;
        }
    }
    if (!found) {
        box("Somehow the waypoint " + wanted + " has not been downloaded ");
        return false;
    }
    // Rounded once, so the question shows the same whole number that is written; a tie goes to the
    // even neighbour, 412.5 to 412 and 413.5 to 414.
    const auto altitude = static_cast<int64_t>(Round_Half_Even(found->Altitude));
    if (box(" Do you want to add the waypoint \r\nID " + found->Name + "\r\nNS " +
                Format_Double(found->Position.Lat) + "\r\nEW " +
                Format_Double(found->Position.Lon) + "\r\nAltitude " + Format_Long(altitude) +
                "\r\n" + found->Comment + "\r\nto " + turnpoints,
            Buttons::Yes_No) != Answer::Yes)
        return false;
    const bool added = Append_Text(turnpoints, Record_Writer()
                                                   .Text(Fixed(found->Name, 6))
                                                   .Number(found->Position.Lat)
                                                   .Number(found->Position.Lon)
                                                   .Whole(altitude)
                                                   .Text(Fixed(found->Comment, 40))
                                                   .Line());
    box(" Waypoint " + wanted + " added\r\n Please check with an editor the \r\n" + turnpoints +
        "\r\n if the last entry got added in a new line. \r\n Or if it got appended to the "
        "previous line !!!!");
    return added;
}

} // namespace qv::garmin
