/*
 * Builds the landing pin map in three passes: the task file's rows give the bounding box, the
 * loaded task in the state gives the course, and the pin file gives the landings. An unreadable
 * task file ends the work with a message before anything is drawn, while a missing or partly
 * unreadable pin file costs only the pins concerned. Every pass adds to the same sketch, in plain
 * degrees, and the box is settled before the pins are read.
 */
#include "pin_map.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/task_loader.h"
#include "core/text.h"
#include "scoring/result_files.h"

#include <cmath>

namespace qv {

// The second modulo keeps the index in 0 to 14 for a negative number too, as % keeps the sign in
// C++: 17 gives 2, and -1 gives -1 + 15 = 14.
Long Pin_Colour(Integer pilot_number) {
    const int i = ((pilot_number % 15) + 15) % 15;
    return Pin_Palette[static_cast<size_t>(i)];
}

namespace {

// Four separate tests, not else-branches: the box starts inverted, so the first point has to set
// both its minimum and its maximum.
void Widen(Map_Box& box, const Lat_Lon& p) {
    if (p.Lat > box.Max.Lat) box.Max.Lat = p.Lat;
    if (p.Lat < box.Min.Lat) box.Min.Lat = p.Lat;
    if (p.Lon > box.Max.Lon) box.Max.Lon = p.Lon;
    if (p.Lon < box.Min.Lon) box.Min.Lon = p.Lon;
}

// False when the task file is missing or a row does not read.
bool Read_Task_Bounds(Program_State& state, Message_List& lstTask) {
    lstTask.Add(state.Task_Directory);
    const auto path = Find_Existing(state.Task_Directory, "TASK.csv");
    const auto lines = path ? Read_Lines(*path) : std::nullopt;
    if (!lines) return false;
    for (const std::string& line : *lines) {
        if (Trim(line).empty()) continue;
        const auto row = Parse_Task_File_Row(line);
        if (!row) return false;
        Widen(state.Map_Bounds, row->Position);
    }
    return true;
}

struct Pin_Record {
    Integer Pilot = 0;
    Lat_Lon Landing;
    Long Time = 0;
    bool In_Goal = false;
};

// A record needs exactly five fields: pilot, latitude, longitude, time and the goal flag. Pilot
// and time are read as real numbers, rounded, and then refused if they do not convert to their
// integer types.
std::optional<Pin_Record> Parse_Pin_Record(const std::string& line) {
    const auto fields = Read_Record(line);
    if (fields.size() != 5) return std::nullopt;
    const auto pilot = fields[0].Strict(), lat = fields[1].Strict(), lon = fields[2].Strict(),
               time = fields[3].Strict();
    const auto goal = fields[4].Truth();
    if (!pilot || !lat || !lon || !time || !goal) return std::nullopt;
    const auto number = To_Integer(Round_Half_Even(*pilot));
    const auto seconds = To_Long(Round_Half_Even(*time));
    if (!number || !seconds) return std::nullopt;
    return Pin_Record{*number, Lat_Lon{*lat, *lon}, *seconds, *goal};
}

void Draw_Landing_Pins(const Program_State& state, Message_List& lstTask, Pin_Map& map) {
    lstTask.Add(state.Task_Directory);
    const auto path = Find_Existing(state.Task_Directory, Pinfile_CSV_Name);
    const auto lines = path ? Read_Lines(*path) : std::nullopt;
    int records = 0;
    if (lines) {
        int number = 0;
        for (const std::string& line : *lines) {
            ++number;
            if (Trim(line).empty()) continue;
            const auto pin = Parse_Pin_Record(line);
            if (!pin) {
                lstTask.Add(" Landing pin line " + std::to_string(number) + " of " + *path +
                            " could not be read and is left out");
                continue;
            }
            // Counted before the goal and time tests, so a file holding only pilots in goal, or
            // only records with time 0, does not report that there are no landings.
            ++records;
            if (pin->In_Goal) {
                map.In_Goal += "\r\n" + Format_Long(pin->Pilot);
                continue;
            }
            // A record with time 0 outside goal gets neither a pin nor a label.
            if (pin->Time == 0) continue;
            const Long fill = Pin_Colour(pin->Pilot);
            const double r = Pin_Radius_Km * state.Degrees_Per_Km;
            View_Op op;
            op.What = View_Op::Kind::Circle;
            op.X1 = pin->Landing.Lon;
            op.Y1 = pin->Landing.Lat;
            op.Radius = r;
            op.Colour = map.Sketch.Fore;
            op.Filled = true;
            op.Fill_Colour = fill;
            op.Width = map.Sketch.Width;
            map.Sketch.Ops.push_back(op);
            // The label starts 1.5 radii east and one radius north of the centre, which leaves the
            // circle itself uncovered.
            map.Sketch.Text(pin->Landing.Lon + 1.5 * r, pin->Landing.Lat + r,
                            Format_Long(pin->Pilot), fill);
        }
    }
    if (records == 0)
        lstTask.Add(
            " No landings yet: " + (path ? *path : Join(state.Task_Directory, Pinfile_CSV_Name)) +
            " holds no landing pins");
}

} // namespace

Pin_Map Draw_Pin_Map(Program_State& state, Message_List& lstTask) {
    Pin_Map map;
    // Starting inside out lets the first row of the task file define the box.
    state.Map_Bounds.Min = Lat_Lon{999999.0, 999999.0};
    state.Map_Bounds.Max = Lat_Lon{-9999999.0, -999999.0};
    if (!Read_Task_Bounds(state, lstTask)) {
        map.Task_File_Message =
            Join(state.Task_Directory, "TASK.csv") + " not found \r" +
            " Did you open a TASK with a double click so that a directory PILOTDATA is displayed?";
        return map;
    }
    const Map_Box& b = state.Map_Bounds;
    const double m = state.Degrees_Per_Km;
    // The margin is Degrees_Per_Km, one kilometre's worth of degrees, on each side. Pins do not
    // widen the box, so a landing farther out lies beyond this scale.
    map.Scale = View_Scale{b.Min.Lon - m, b.Max.Lat + m, b.Max.Lon + m, b.Min.Lat - m};

    View_Sketch& sketch = map.Sketch;
    sketch.Width = 2;
    Lat_Lon previous = state.Takeoff_Point.Position;
    sketch.Text(previous.Lon, previous.Lat, "T");
    // Entry 0 of the table is skipped, so the label equals the index. With no turnpoints the
    // course is one line from take-off to goal.
    for (int i = 1;
         i <= state.Turnpoint_Count && i < static_cast<int>(state.Turnpoint_Table.size()); ++i) {
        const Lat_Lon p = state.Turnpoint_Table[static_cast<size_t>(i)].Position;
        sketch.Text(p.Lon, p.Lat, std::to_string(i));
        sketch.Line(previous.Lon, previous.Lat, p.Lon, p.Lat);
        previous = p;
    }
    const Lat_Lon g = state.Goal_Point.Position;
    sketch.Text(g.Lon, g.Lat, "G");
    sketch.Line(previous.Lon, previous.Lat, g.Lon, g.Lat);
    Draw_Landing_Pins(state, lstTask, map);
    return map;
}

} // namespace qv
