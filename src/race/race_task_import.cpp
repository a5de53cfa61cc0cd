/*
 * Turns the XML text of a RACE task export into QV's current task, keeping the reading apart from
 * the changing. Read_Race_Task_Export checks the whole text into a Race_Export and touches only
 * the list and the operator's boxes. Read_Race_Task_XML runs it first, then writes the pilot ID
 * file, then sets the task values in Program_State, and last fills the editor through
 * Race_Turnpoint_Row and Push_Race_Task_Times. The order matters: a refused export or a failed
 * write returns before the import assigns a task value, and the push reads those values back from
 * the state.
 */
#include "race_task_import.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/task_loader.h"
#include "core/text.h"
#include "core/time_base.h"
#include "race/race_pilot_ids.h"
#include "race_messages.h"

#include <pugixml.hpp>

#include <cstring>
#include <iterator>

namespace qv {

namespace {

// pugixml gives a null node for an element that is not there, and its type is not node_element.
// This one test therefore covers an absent part as well as a wrong name, and callers can take
// first_child() unchecked and test the result here.
bool Named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Counts each child node the parser kept, so text between the elements counts too, while
// Child_Elements leaves it out. With pugixml's default flags, comments and white space alone
// between elements do not become nodes.
std::size_t Child_Count(const pugi::xml_node& node) {
    return static_cast<std::size_t>(std::distance(node.children().begin(), node.children().end()));
}

// The nodes are handles into the parsed document, so the vector is usable only while that
// pugi::xml_document lives.
std::vector<pugi::xml_node> Child_Elements(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element) elements.push_back(child);
    return elements;
}

// The parser hands text over as UTF-8; QV's texts are Latin-1. A character
// beyond Latin-1 becomes "?"; a byte that starts no UTF-8 sequence (an
// undeclared Latin-1 file) is kept as it is.
std::string To_Latin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // C0 and C1 would be overlong forms; F8 and above start nothing.
        const std::size_t length = c >= 0xF8   ? 1
                                   : c >= 0xF0 ? 4
                                   : c >= 0xE0 ? 3
                                   : c >= 0xC2 ? 2
                                               : 1;
        // A sequence counts only when all its bytes lie inside the text and each following byte
        // has the form 10xxxxxx. A lone 0xE9 at the end of the text asks for three bytes, finds
        // none after it, and is kept as 0xE9.
        bool sequence = length > 1 && i + length <= utf8.size();
        for (std::size_t k = 1; sequence && k < length; ++k)
            sequence = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!sequence) {
            out += static_cast<char>(c);
            continue;
        }
        // The lead byte C2 or C3 carries the top two bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9. The
        // three bytes E2 82 AC become a single "?".
        if (length == 2 && c <= 0xC3) // U+0080 to U+00FF
            out += static_cast<char>(((c & 0x03) << 6) |
                                     (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        else
            out += '?';
        i += length - 1;
    }
    return out;
}

// An attribute that is not there reads as an empty text, so it is the caller's own check that
// decides whether its absence refuses the export.
std::string Text_Of(const pugi::xml_node& node, const char* attribute) {
    return To_Latin1(node.attribute(attribute).value());
}

// "d.M.yyyy", the form RACE and QV's TASK.XML write dates in.
std::optional<Date_Time> Parse_Dotted_Date(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (char c : text) {
        if (c == '.') {
            // A third dot has to stop the reading here, before part could index past the
            // three-element arrays. The limit of four digits likewise keeps each part at 9999 or
            // below, so the sum cannot overflow.
            if (++part > 2) return std::nullopt;
        } else if (c >= '0' && c <= '9' && digits[part] < 4) {
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits[part];
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 ||
        digits[2] != 4)
        return std::nullopt;
    // Splitting the date again must give back the same three numbers, which catches days the
    // calendar does not have: 31.2.2023 passes the digit checks, but no date splits into day 31 of
    // month 2.
    const Date_Time date = Make_Date(parts[2], parts[1], parts[0]);
    const Date_Parts back = Split_Date(date);
    if (back.Day != parts[0] || back.Month != parts[1] || back.Year != parts[2])
        return std::nullopt;
    return date;
}

std::optional<Date_Time> Parse_Export_Date(std::string_view text) {
    const std::string t = Trim(text);
    // The dotted form goes first so that day and month are told apart here by position; only a
    // text that does not fit it is left to Parse_Date.
    if (auto dotted = Parse_Dotted_Date(t)) return dotted;
    return Parse_Date(t);
}

// A time of day ("hh:nn:ss", "hh:nn"), or a date and a time of day
// separated by a blank or a "T".
std::optional<Date_Time> Parse_Export_Time(std::string_view text) {
    const std::string t = Trim(text);
    // The text has to be trimmed before this search, or a leading blank would pass for the gap.
    // "1.7.2023 12:30:00" splits at index 8, while "12:30:00" has no gap and is read as a time
    // alone.
    const std::size_t gap = t.find_first_of(" T");
    if (gap == std::string::npos) return Parse_Time(t);
    const auto day = Parse_Export_Date(t.substr(0, gap));
    const auto time = Parse_Time(t.substr(gap + 1));
    if (!day || !time) return std::nullopt;
    return Combine_Date_Time(*time, *day);
}

// Gives nullopt when the leading number does not fit a 16-bit Integer; the pilot loop turns that
// into a refusal instead of storing a cut-off number.
std::optional<Integer> Short_Leading_Number(std::string_view text) {
    return To_Integer(Leading_Number(text));
}
std::optional<Long> Long_Leading_Number(std::string_view text) {
    return To_Long(Leading_Number(text));
}

} // namespace

std::optional<Race_Export> Read_Race_Task_Export(std::string_view xml, Services& services,
                                                 Message_List& list) {
    // The refusals below all go through here, so the box and the closing line in the list come
    // together. Lines added before a refusal stay in the list and show how far the reading came.
    auto refuse = [&](const std::string& text) -> std::optional<Race_Export> {
        Box(services, text);
        list.Add(" Nothing was imported");
        return std::nullopt;
    };
    pugi::xml_document doc;
    // parse_doctype is needed for the check below: by default pugixml skips a document type
    // declaration without leaving a node, and the loop would find nothing to refuse.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype);
    if (!parsed)
        return refuse(" This is not an XML file: " + std::string(parsed.description()) +
                      " at byte " + std::to_string(parsed.offset));
    for (const pugi::xml_node& node : doc.children())
        if (node.type() == pugi::node_doctype)
            return refuse(" The file holds a document type declaration (<!DOCTYPE ...>), which "
                          "a RACE export never has; it is not read");

    Race_Export result;
    const pugi::xml_node root = doc.document_element();
    if (!Named(root, "RACETask")) return refuse("XML file does not start with RACETask");
    // Blank text and comments leave no nodes, so the first child is normally the first element.
    // Other text in front of it would be the first child itself and fail the name check.
    const pugi::xml_node competition = root.first_child();
    if (!Named(competition, "Competition"))
        return refuse("XML file does not contain a Competition");
    result.Competition_Name = Text_Of(competition, "Name");
    list.Add(result.Competition_Name);

    const pugi::xml_node pilots = competition.first_child();
    if (!Named(pilots, "Pilots")) return refuse(" No Pilots info found ");
    list.Add("Pilot count is " + Format_Long(static_cast<int64_t>(Child_Count(pilots))));
    for (const pugi::xml_node& pilot : Child_Elements(pilots)) {
        const std::string id_text = Text_Of(pilot, "ID");
        const std::string number_text = Text_Of(pilot, "Number");
        // Competition numbers are 16-bit in QV, RACE's keys 32-bit.
        const auto id = Long_Leading_Number(id_text);
        const auto number = Short_Leading_Number(number_text);
        if (!id || !number)
            return refuse(" The pilot with ID " + id_text + " and Number " + number_text +
                          " does not fit the pilot ID file (a Number from -32768 to 32767, a "
                          "whole ID)");
        // The struct takes Number first and Id second, the reverse of the order they are read in.
        // Both fields are Long, so the compiler would not notice a swap.
        result.Pilots.push_back({*number, *id});
        list.Add("ID " + Format_Long(*id) + " Number " + Format_Long(*number));
    }

    // Task has to be the node directly after Pilots; another element between the two refuses the
    // export, even if a Task follows later.
    const pugi::xml_node task = competition.first_child().next_sibling();
    if (!Named(task, "Task")) return refuse(" No Task info found ");
    const std::string key_text = Text_Of(task, "ID");
    const auto key_number = Strict_Number(key_text);
    const auto key = key_number ? To_Integer(*key_number) : std::nullopt;
    if (!key) return refuse(" The task ID \"" + key_text + "\" is no whole number RACE could use");
    result.Task_ID = *key;
    list.Add(" RACE TAsk ID is " + Format_Long(result.Task_ID));
    result.Task_Name = Text_Of(task, "Name");
    list.Add("RACE TASK NAME is " + result.Task_Name);
    const std::string date_text = Text_Of(task, "Date");
    const auto date = Parse_Export_Date(date_text);
    if (!date)
        return refuse(" The task date \"" + date_text + "\" does not read as day.month.year");
    result.Task_Date = *date;
    list.Add(" Date is " + Format_General_Date(result.Task_Date));
    // Ties each attribute to its line in the list and to the field it fills, so the three times
    // share one check. The pointers lead into the local result and are used only within the loop.
    struct Time_Attribute {
        const char* Name;
        const char* Line;
        Date_Time* Value;
    };
    for (const Time_Attribute& t : {Time_Attribute{"SSOpen", "SS Open ", &result.SS_Open},
                                    Time_Attribute{"SSClose", "SS Close ", &result.SS_Close},
                                    Time_Attribute{"ESClose", "ES Close ", &result.ES_Close}}) {
        const std::string text = Text_Of(task, t.Name);
        const auto time = Parse_Export_Time(text);
        if (!time)
            return refuse(" The task's " + std::string(t.Name) + " \"" + text +
                          "\" does not read as a time (hh:mm:ss)");
        *t.Value = *time;
        list.Add(t.Line + Format_General_Date(*time));
    }

    const pugi::xml_node turnpoints = task.first_child();
    if (!Named(turnpoints, "Turnpoints")) return refuse(" No Turnpoints info found ");
    // The count also decides which turnpoint is the goal: with a count of 5, number 4 gets the
    // label GOAL. With a count of 1, number 0 meets both label tests and GOAL, set last, wins.
    const auto count = static_cast<Long>(Child_Count(turnpoints));
    list.Add("Turnpoint  count is " + Format_Long(count));
    const std::vector<pugi::xml_node> points = Child_Elements(turnpoints);
    // Tested before the loop, so a task with too many turnpoints is refused before a map date
    // warning is shown for one of them.
    if (points.size() > static_cast<std::size_t>(Max_Task_Rows))
        return refuse(" The task has " + std::to_string(points.size()) +
                      " turnpoints; the task table holds at most " + std::to_string(Max_Task_Rows) +
                      " (take-off, 8 points, goal)");
    for (const pugi::xml_node& point : points) {
        const std::string type = Text_Of(point, "PositionType");
        if (type != "GEO") return refuse(" RACE Postion Type not GEO. Can not process " + type);
        const std::string map_date = Text_Of(point, "MapDate");
        // Another datum only warns, once for each such turnpoint, and the coordinates are then
        // taken over unconverted.
        if (map_date != "WGS84")
            Box(services, " RACE MapDate not WGS84 " + map_date + " might be a problem");

        Race_Export_Turnpoint tp;
        const std::string number_text = Text_Of(point, "Number");
        // The rounded number serves only the two label tests; other turnpoints keep the
        // attribute's own text in four characters.
        const double n = Round_Half_Even(Leading_Number(number_text));
        tp.Label = Fixed(number_text, 4);
        if (n == 0) tp.Label = "TO  ";
        if (n == static_cast<double>(count - 1)) tp.Label = "GOAL";
        tp.Name = Text_Of(point, "Name");
        tp.Marker = Fixed(Text_Of(point, "TimeGateType"), 2);
        tp.Id = Text_Of(point, "ID");
        // Only the upper-case letters turn a position south or west.
        const std::string north_south = Text_Of(point, "LatitudeDirection");
        const std::string east_west = Text_Of(point, "LongitudeDirection");
        tp.Latitude = Leading_Number(Text_Of(point, "LatitudeDecimal"));
        tp.Longitude = Leading_Number(Text_Of(point, "LongitudeDecimal"));
        if (!north_south.empty() && north_south[0] == 'S') tp.Latitude = -tp.Latitude;
        if (!east_west.empty() && east_west[0] == 'W') tp.Longitude = -tp.Longitude;
        // A Radius that does not read as a number is no refusal: the 1.0 km the struct starts with
        // stays.
        if (auto radius = Strict_Number(Text_Of(point, "Radius"))) tp.Radius_Km = *radius;
        list.Add(tp.Label + " " + tp.Marker + " " + Fixed(tp.Name, 6) + " " +
                 Format_Double(tp.Latitude) + " " + Format_Double(tp.Longitude) + " " + tp.Id);
        result.Turnpoints.push_back(tp);
    }
    return result;
}

Grid_Cells Race_Turnpoint_Row(const Race_Export_Turnpoint& turnpoint,
                              const std::vector<Grid_Cells>& waypoint_rows) {
    // The comparison is exact, so the ID is first brought to six characters: "A01" is looked for
    // as "A01" and three blanks. When several waypoints share the name, the first one gives the
    // record number.
    const std::string name = Fixed(turnpoint.Id, 6);
    std::string record = "0";
    for (const Grid_Cells& waypoint : waypoint_rows)
        if (waypoint[Wpt_Col_Name] == name) {
            record = waypoint[Wpt_Col_Record];
            break;
        }
    return {turnpoint.Label,
            name,
            turnpoint.Name,
            Format_Double(turnpoint.Latitude),
            Format_Double(turnpoint.Longitude),
            Format_Double(turnpoint.Radius_Km),
            turnpoint.Marker,
            record};
}

bool Read_Race_Task_XML(Program_State& state, Services& services, Message_List& list,
                        const std::string& path,
                        const std::function<Task_Editor_Model*()>& editor) {
    Read_Program_Settings(state, services, state.Program_Ini_File);
    const auto bytes = Read_File(path);
    // An unreadable file returns before the list is cleared, so the lines of an earlier import
    // stay on show.
    if (!bytes) {
        Box(services, " Can not read " + path);
        return false;
    }
    const std::string pilot_file = Pilot_ID_File_Path(state);
    list.Clear();
    list.Add(" Creating Pilot ID Cross Reference File ");
    list.Add(pilot_file);
    const auto exported = Read_Race_Task_Export(*bytes, services, list);
    if (!exported) return false;

    std::string pilot_lines;
    // Each record holds the competition number first, then RACE's id. An export without pilots
    // gives an empty text, and the pilot ID file is then replaced by an empty one.
    for (const Race_Export_Pilot& pilot : exported->Pilots)
        pilot_lines += Record_Writer().Whole(pilot.Number).Whole(pilot.Id).Line();
    if (!Write_File_Atomic(pilot_file, pilot_lines)) {
        Box(services, pilot_file + "\n\r could not be written. Nothing was imported.");
        list.Add(" Nothing was imported");
        return false;
    }
    Task_Editor_Model* model = editor ? editor() : nullptr;
    state.Race_XML_Task_ID = exported->Task_ID;
    state.Race_Task_Name = exported->Task_Name;
    state.Task_Date = exported->Task_Date;
    state.SS_Open_Date = exported->SS_Open;
    state.SS_Close_Date = exported->SS_Close;
    state.ES_Date = exported->ES_Close;
    // Without an editor the import still counts as done: the pilot file and the task values in the
    // state are in place, and only the grid rows and the push are left out.
    if (!model) return true;
    for (const Race_Export_Turnpoint& turnpoint : exported->Turnpoints)
        model->Append_Task_Row(Race_Turnpoint_Row(turnpoint, model->Waypoint_Rows()));
    Push_Race_Task_Times(state, *model);
    return true;
}

// Works from the state alone, so the imported values must be there before the call. The pickers
// get just the seconds of the day, 45000 for an opening at 12:30:00, while the working times take
// the full value with its date. The default crossing time is not among the values the import sets.
void Push_Race_Task_Times(Program_State& state, Task_Editor_Model& editor) {
    editor.Fill_Date(state.Task_Date);
    editor.Fill_Time(Picker::sto, Seconds_Of_Day(state.SS_Open_Date));
    state.SS_Time_Open = state.SS_Open_Date;
    editor.Fill_Time(Picker::STDefault, Seconds_Of_Day(state.SS_Default_Crossing_Time));
    editor.Fill_Time(Picker::stc, Seconds_Of_Day(state.SS_Close_Date));
    state.SS_Time_Close = state.SS_Close_Date;
    editor.Fill_Time(Picker::eos, Seconds_Of_Day(state.ES_Date));
    state.ES_Time = state.ES_Date;
}

} // namespace qv
