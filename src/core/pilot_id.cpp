/*
 * Ties an instrument to its pilot through a waypoint whose comment and altitude carry the number
 * and whose position confirms it. Going out, number and name are asked for, put in Current_Pilot
 * and built into the waypoint; coming back, a downloaded waypoint is checked and fills
 * Current_Pilot again. Both directions use the same digit sum, reference position and comment
 * layout, so these must change together. A log of the identifications is appended to and searched
 * by number.
 */
#include "pilot_id.h"

#include "files.h"
#include "numbers.h"
#include "paths.h"
#include "pilot_files.h"
#include "records.h"
#include "text.h"

#include <cmath>

namespace qv {

namespace {

// A whole 16-bit number written in the text, nothing else; as reading the
// text into a whole-number variable would take it.
std::optional<Integer> Read_Integer(std::string_view text) {
    // To_Integer rounds a half to the even neighbour and checks the range, so "2.5" gives 2 and
    // "40000" gives nullopt.
    auto value = Strict_Number(text);
    if (!value) return std::nullopt;
    return To_Integer(*value);
}

bool Outside_Tolerance(double expected, double actual) {
    return std::fabs(expected - actual) > Pilot_ID_Key::Tolerance;
}

std::string Log_Path(const Program_State& state) {
    return Resolve(state.Comp_Directory, "xref.csv");
}

} // namespace

Integer Pilot_Number_Digit_Sum(Integer number) {
    // 123 becomes "00123", which adds up to 6.
    const std::string digits = Five_Digit_Number(number).substr(0, 5);
    Integer sum = 0;
    for (char c : digits)
        if (c >= '0' && c <= '9') sum = static_cast<Integer>(sum + (c - '0'));
    return sum;
}

Waypoint_Record Build_Pilot_ID_Waypoint(const Program_State& state) {
    const Pilot_State& pilot = state.Current_Pilot;
    // For pilot 123 the sum is 6, which puts the waypoint at latitude 50 - 6 = 44 and longitude
    // 100 - 6 = 94.
    const double s = Pilot_Number_Digit_Sum(pilot.Pilot_Number);
    Waypoint_Record wp;
    wp.Name = Fixed(state.Comp_ID, 6);
    wp.Position.Lat = Pilot_ID_Key::Reference_Latitude - s;
    wp.Position.Lon = Pilot_ID_Key::Reference_Longitude - s;
    // Number, one blank, then the name: reading back splits the comment at its first blank, so
    // nothing may come before the number.
    wp.Comment =
        Fixed(Five_Digit_Number(pilot.Pilot_Number) + " " + Fixed(pilot.Pilot_Name, 20), 40);
    // A second copy of the number, used by Check_Pilot_ID_Waypoint when the comment yields none.
    wp.Altitude = pilot.Pilot_Number;
    return wp;
}

std::optional<Waypoint_Record> Create_Pilot_ID_Waypoint(Program_State& state,
                                                        const Services& services) {
    Prompter& prompter = *services.prompter;
    const std::string comp_id = Fixed(state.Comp_ID, 6);
    int asks_left = Max_Pilot_Number_Asks;
    auto number = Ask_Pilot_Number(prompter, comp_id + " Enter Pilot Number",
                                   " Pilot Number Required", asks_left);
    if (!number) return std::nullopt;
    // The state is touched only once a number is accepted. Cancelling the name box afterwards does
    // not undo it: the waypoint is built with a blank name.
    state.Current_Pilot.Pilot_Number = *number;
    // Line feed before carriage return, as the question has always been put.
    auto name = prompter.Input_Box(comp_id + " " + Five_Digit_Number(*number) + "\n\r" +
                                       " Enter Pilot Name ",
                                   "Pilot Name required ", "");
    state.Current_Pilot.Pilot_Name = Fixed(Upper(name.value_or("")), 20);
    return Build_Pilot_ID_Waypoint(state);
}

Integer Check_Pilot_ID_Waypoint(const Services& services, const Waypoint_Record& waypoint) {
    const std::string comment = Fixed(waypoint.Comment, 40);
    Integer n = 0;
    const auto blank = comment.find(' ');
    // A comment that starts with a blank has no number in front of it, and text there that is no
    // 16-bit number counts as 0; both lead to the altitude.
    if (blank != std::string::npos && blank > 0)
        n = Read_Integer(comment.substr(0, blank)).value_or(0);
    // An altitude of 123 is read back from "00123"; one beyond the 16-bit range leaves n at 0.
    if (n == 0) n = Read_Integer(Format_Pattern(waypoint.Altitude, "00000")).value_or(0);

    // Number 123 expects 44 and 94, while 124 expects 43 and 93: a whole degree apart, far beyond
    // the tolerance. With n at 0 the reference position itself is expected.
    const double s = Pilot_Number_Digit_Sum(n);
    const double expected_lon = Pilot_ID_Key::Reference_Longitude - s;
    const double expected_lat = Pilot_ID_Key::Reference_Latitude - s;
    if (Outside_Tolerance(expected_lon, waypoint.Position.Lon) ||
        Outside_Tolerance(expected_lat, waypoint.Position.Lat)) {
        const std::string shown = Format_Long(n);
        const Answer a = services.prompter->Message_Box(
            " Pilot Number " + shown + "\n\r" + " does not match encryption key for" + "\n\r" +
                comment + "\n\r" + " Use " + shown + " ?",
            Buttons::Yes_No);
        // The -1 lies below 1, so Settle_And_Copy asks for a number when it finds it in
        // Current_Pilot.
        return a == Answer::Yes ? n : Integer{-1};
    }
    return n;
}

bool Read_Pilot_ID_Waypoint(Program_State& state, const Services& services,
                            const Waypoint_Record& waypoint, std::string_view source) {
    const std::string comp_id = Fixed(state.Comp_ID, 6);
    // Both sides are cut to six characters, as the name was when the waypoint was built; a longer
    // Comp_ID would otherwise not match its own waypoint.
    if (Fixed(waypoint.Name, 6) != comp_id) return false;
    Pilot_State& pilot = state.Current_Pilot;
    // A number already present is taken as an earlier identification. The log record is written
    // before the new number is stored, so it names the former pilot.
    if (pilot.Pilot_Number != 0) {
        services.prompter->Message_Box(" Multiple " + comp_id + " Waypoints ");
        Write_Activity_Log(state, services, "MULTIPLE_COMP_ID_WAYPOINTS", source);
    }
    pilot.Pilot_Number = Check_Pilot_ID_Waypoint(services, waypoint);
    // The name is the 20 characters after the number and its blank.
    const std::string comment = Fixed(waypoint.Comment, 40);
    if (const auto blank = comment.find(' '); blank != std::string::npos)
        pilot.Pilot_Name = Fixed(std::string_view(comment).substr(blank + 1), 20);
    return true;
}

void Write_Pilot_ID_Log(const Program_State& state, const Services& services,
                        std::string_view source) {
    if (state.Comp_Directory.empty()) return;
    // Lookup_Pilot_Name accepts a line only with five fields, an unquoted number first and a date
    // fourth, and takes the name from the second. A change of layout here would make it skip the
    // records.
    const std::string line = Record_Writer()
                                 .Whole(state.Current_Pilot.Pilot_Number)
                                 .Text(Fixed(state.Current_Pilot.Pilot_Name, 20))
                                 .Text(source)
                                 .Date(services.clock->Now())
                                 .Text(Computer_Name())
                                 .Line();
    Append_Text(Log_Path(state), line);
}

std::string Lookup_Pilot_Name(const Program_State& state, Integer number) {
    if (state.Comp_Directory.empty()) return "";
    auto lines = Read_Lines(Log_Path(state));
    if (!lines) return "";
    for (const auto& line : *lines) {
        const auto fields = Read_Record(line);
        // A line that is no record of the log (cut short by a crash, edited
        // by hand) is passed over; the records after it still count.
        if (fields.size() != 5 || fields[0].Quoted || !fields[3].Date()) continue;
        const auto n = Read_Integer(fields[0].Text);
        // Stops at the first match, so a later record does not rename the pilot, whereas
        // Filed_Pilot_Name lets the last one win.
        if (n && *n == number) return fields[1].Text;
    }
    return "";
}

} // namespace qv
