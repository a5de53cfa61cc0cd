/*
 * Records the zoom view as shapes in a View_Sketch, working in kilometres around
 * state.Projection_Centre. Full_Screen_Zoom_Scale sets that centre and has to run first, because
 * each position is converted against it. Draw_Full_Screen_Zoom then lays down the grid, the task,
 * the pilot's track, the marks and the closest line, in that order. The track pass replays the
 * file through the fixes held in state, so it changes state as it draws, and the marks afterwards
 * read the extremes from Current_Pilot. The reference list is read straight from the task file and
 * needs no projection.
 */
#include "full_screen_zoom.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/task_loader.h"
#include "core/text.h"
#include "core/time_base.h"
#include "scoring/flight_measures.h"
#include "scoring/goal_line.h"
#include "scoring/result_walk.h"
#include "scoring/scan_context.h"
#include "scoring/track_reader.h"
#include "view_track.h"

#include <algorithm>
#include <cmath>

namespace qv {

std::string Zoom_Caption(const Program_State& state) {
    return " TASK " + Format_Long(state.Task_Number) + " RACE_Task_ID " +
           Format_Long(state.Race_XML_Task_ID) + " Pilot " +
           Format_Long(state.Current_Pilot.Pilot_Number) + " " +
           Fixed(state.Current_Pilot.Pilot_Name, 20);
}

// The sign of the returned extent is dropped, so the view keeps east to the right and north up
// whichever way the box was dragged.
View_Scale Full_Screen_Zoom_Scale(Program_State& state) {
    const double s = std::abs(Set_Projection_Centre(state, state.Zoom_Box.Min, state.Zoom_Box.Max));
    return View_Scale{-s, s, s, -s};
}

// The latitude is worked out first because the length of a degree of longitude depends on it. At
// 60 degrees north the cosine is 0.5, so a kilometre east takes twice as many degrees as a
// kilometre north.
Lat_Lon Local_Km_To_Lat_Lon(const Program_State& state, double x, double y) {
    const Lat_Lon& c = state.Projection_Centre;
    const double lat = c.Lat + y * state.Degrees_Per_Km;
    return Lat_Lon{lat, c.Lon + x * state.Degrees_Per_Km / std::cos(lat * 0.017453293)};
}

// The projected result comes back in a Lat_Lon whose Lon holds kilometres east and Lat kilometres
// north, hence the swap into X and Y.
Map_Point Local_Km_Point(const Program_State& state, const Lat_Lon& position) {
    const Lat_Lon p = Project_To_Local_Km(state, position);
    return Map_Point{static_cast<Single>(p.Lon), static_cast<Single>(p.Lat)};
}

// Each step adds one vertical and one horizontal line, so s = 0.5 gives about a hundred of each
// and the number grows in step with s. The caller's pen width is put back at the end.
void Draw_Metre_Grid(View_Sketch& sketch, double s) {
    const int width = sketch.Width;
    sketch.Width = 1;
    // Single-precision steps, as the grid was always stepped.
    const Single half = static_cast<Single>(s);
    for (Single a = -half; a <= half; a += 0.01f) {
        sketch.Line(a, s, a, -s, Colour_Yellow);
        sketch.Line(-s, a, s, a, Colour_Yellow);
    }
    sketch.Width = width;
}

namespace {

// The radius goes into the sketch unscaled because it is in kilometres, like the window
// coordinates.
void Draw_Task_Point_Circle(const Program_State& state, View_Sketch& sketch,
                            const Task_Point& point, const std::string& label) {
    const Map_Point p = Local_Km_Point(state, point.Position);
    sketch.Circle(p.X, p.Y, point.Radius);
    sketch.Text(p.X, p.Y, label);
}

void Line_Between(const Program_State& state, View_Sketch& sketch, const Lat_Lon& a,
                  const Lat_Lon& b, Long colour) {
    const Map_Point p = Local_Km_Point(state, a), q = Local_Km_Point(state, b);
    sketch.Line(p.X, p.Y, q.X, q.Y, colour);
}

enum class Track_Labels { Own, Other };

// Replays one track file through state: each fix is taken, measured against the one before,
// labelled and joined to it by a line. The first fix has no predecessor in this track, so it gets
// neither speed nor line; its time is shown only for another pilot.
void Draw_Track(Program_State& state, Message_List& analist, Integer pilot, Track_Labels labels,
                View_Sketch& sketch) {
    Track_Reader reader;
    if (!Open_Pilot_Track(reader, state, pilot)) return;
    const bool own = labels == Track_Labels::Own;
    // Another pilot's labels carry the time whatever Show_Timestamp says, while the current
    // pilot's follow the setting.
    const bool stamps = own ? Is_Set(state.Show_Timestamp, 'Y') : true;
    Distance_Memo memo;
    Track_Line line;
    Map_Point previous{};
    bool first = true;
    std::string label;
    while (!reader.At_End() && reader.Read(line)) {
        Track_Fix& fix = Take_Fix(state, line);
        const Map_Point p = Local_Km_Point(state, Lat_Lon{fix.Lat, fix.Lon});
        label.clear();
        if (stamps) label = " " + Fix_Time_Text(state, fix.Fix_Time);
        if (!first) {
            fix.Speed = Calc_Fix_Speed(state, &memo);
            if (own) {
                if (state.Show_Speed) label += " " + Format_Pattern(fix.Speed, "##0.0");
                if (state.Show_Lift) label += " " + Format_Pattern(fix.Vario, "##0.0");
                if (state.Show_Altitude) label += " " + Format_Pattern(fix.Altitude, "0000");
            } else {
                label += " " + Format_Pattern(fix.Speed, "##0.0");
                label += " " + Format_Pattern(fix.Altitude, "0000");
            }
            // One check runs per fix: the ceiling check when the current pilot's altitudes are
            // shown, otherwise the speed check.
            if (own && state.Show_Altitude)
                Check_Ceiling(state, analist);
            else
                Check_Fix_Speed(state, analist);
            if (!label.empty()) sketch.Text(p.X, p.Y, label);
            // The colour is read after the measures and checks have run, so a change they make for
            // this fix already shows on this segment.
            sketch.Line(p.X, p.Y, previous.X, previous.Y, state.Segment_Colour);
        } else if (!own && !label.empty()) {
            sketch.Text(p.X, p.Y, label);
        }
        first = false;
        previous = p;
        // The older fix must be moved before Previous_Fix is overwritten, or both would hold the
        // same fix.
        state.Second_Previous_Fix = state.Previous_Fix;
        state.Previous_Fix = fix;
    }
}

} // namespace

void Draw_Zoom_Track(Program_State& state, Message_List& analist, View_Sketch& sketch) {
    Draw_Track(state, analist, state.Current_Pilot.Pilot_Number, Track_Labels::Own, sketch);
}

void Draw_Other_Track(Program_State& state, Message_List& analist, Integer pilot,
                      View_Sketch& sketch) {
    // Zero or a negative number means no pilot was chosen.
    if (pilot <= 0) return;
    Draw_Track(state, analist, pilot, Track_Labels::Other, sketch);
}

// Reads the extremes that the track pass updates, so it belongs after it. An extreme that is still
// zero gets no mark; sink is stored as a negative value, hence the reversed test.
void Draw_Min_Max_Markers(const Program_State& state, View_Sketch& sketch) {
    const Pilot_State& p = state.Current_Pilot;
    auto mark = [&](const Lat_Lon& at, const char* text) {
        const Map_Point q = Local_Km_Point(state, at);
        sketch.Text(q.X, q.Y, text);
    };
    if (p.Max_Altitude > 0) mark(p.Max_Altitude_Point, "^^");
    if (p.Max_Lift > 0) mark(p.Max_Lift_Point, "/");
    if (p.Min_Altitude > 0) mark(p.Min_Altitude_Point, "--");
    if (p.Max_Sink < 0) mark(p.Max_Sink_Point, "\\");
}

std::optional<Map_Point> Draw_Zoom_Closest_Line(const Program_State& state, View_Sketch& sketch) {
    const Pilot_State& p = state.Current_Pilot;
    if (p.In_Goal) return std::nullopt;
    const Lat_Lon from = Is_Set(state.Task_Type, 'G') ? p.Reference_Point : p.Furthest_Point;
    // The target may lie beyond the table: index 7 with five rows uses row 4, and a negative index
    // uses row 0. The table needs at least one row for this range to exist.
    const size_t target = static_cast<size_t>(
        std::clamp<int>(p.Target_Index, 0, static_cast<int>(state.Task_Row_Table.size()) - 1));
    const Lat_Lon to = state.Task_Row_Table[target].Position;
    const Map_Point a = Local_Km_Point(state, from), b = Local_Km_Point(state, to);
    const bool was_xor = sketch.Xor;
    // Drawing the same line a second time in exclusive-or mode removes it again. The earlier mode
    // is restored so that later shapes are drawn as before.
    sketch.Xor = true;
    sketch.Line(a.X, a.Y, b.X, b.Y, Walk_Cyan);
    sketch.Xor = was_xor;
    return b;
}

Zoom_Drawing Draw_Full_Screen_Zoom(Program_State& state, Message_List& analist, double s) {
    Zoom_Drawing out;
    View_Sketch& sketch = out.Sketch;
    if (state.Show_Grid) Draw_Metre_Grid(sketch, s);
    sketch.Width = 2;
    // Set before the legs, which take their colour from it, and before the track, which starts out
    // in it.
    state.Segment_Colour = Colour_Black;

    Draw_Task_Point_Circle(state, sketch, state.Takeoff_Point, "T");
    Lat_Lon previous = state.Takeoff_Point.Position;
    // Turnpoints are numbered from 1, so slot 0 is not drawn, and the second bound guards against
    // a count larger than the table. Afterwards previous holds the last turnpoint, or the take-off
    // when there are none, and the goal line and final leg start from it.
    for (int i = 1;
         i <= state.Turnpoint_Count && i < static_cast<int>(state.Turnpoint_Table.size()); ++i) {
        const Task_Point& tp = state.Turnpoint_Table[static_cast<size_t>(i)];
        Draw_Task_Point_Circle(state, sketch, tp, std::to_string(i));
        Line_Between(state, sketch, previous, tp.Position, state.Segment_Colour);
        previous = tp.Position;
    }
    if (!Is_Set(state.Task_Type, 'F')) {
        Draw_Task_Point_Circle(state, sketch, state.Goal_Point, "G");
        if (Is_Set(state.Use_Cyl_ES, 'N')) {
            const Lat_Lon es = state.ES_Point.Position;
            // This has to come before the two lines below, which read the ends of the goal line
            // from Goal_Point.
            Set_Goal_Line(state, es, previous);
            Line_Between(state, sketch, state.Goal_Point.Vector_2, es, Walk_Cyan);
            Line_Between(state, sketch, state.Goal_Point.Vector_3, es, Walk_Cyan);
        }
        Line_Between(state, sketch, previous, state.Goal_Point.Position, sketch.Fore);
    }
    Draw_Task_Point_Circle(state, sketch, state.SS_Point, "S");
    if (Is_Set(state.Use_Cyl_ES, 'Y')) Draw_Task_Point_Circle(state, sketch, state.ES_Point, "E");

    Draw_Zoom_Track(state, analist, sketch);
    Draw_Min_Max_Markers(state, sketch);
    out.Target_Mark = Draw_Zoom_Closest_Line(state, sketch);
    return out;
}

// A missing or unreadable file gives an empty list with nothing selected. Blank lines are skipped,
// but the first line that does not parse ends the list and keeps the rows before it.
Reference_List Read_Reference_List(const Program_State& state) {
    Reference_List list;
    const auto path = Find_Existing(state.Task_Directory, "task.csv");
    const auto lines = path ? Read_Lines(*path) : std::nullopt;
    if (!lines) return list;
    for (const std::string& line : *lines) {
        if (Trim(line).empty()) continue;
        const auto row = Parse_Task_File_Row(line);
        if (!row) break;
        // Tested only once a further row has parsed, so exactly ten rows followed by blank lines
        // do not raise the limit flag.
        if (static_cast<int>(list.Points.size()) == Max_References) {
            list.Limit_Reached = true;
            break;
        }
        Task_Point point;
        point.Label = row->Label;
        point.Marker = row->Marker;
        point.Index = static_cast<Integer>(list.Points.size());
        point.Waypoint_Name = row->Name;
        point.Position = row->Position;
        point.Radius = row->Radius;
        list.Points.push_back(point);
        list.Lines.push_back(row->Label + row->Marker + row->Name);
    }
    // With ten rows a target index of 12 selects entry 9. An empty list is left without a
    // selection, since there is no valid index to clamp to.
    if (!list.Points.empty())
        list.Selected = std::clamp<int>(state.Current_Pilot.Target_Index, 0,
                                        static_cast<int>(list.Points.size()) - 1);
    return list;
}

// The zero padding keeps the caption's width steady while the cursor moves: 1.234 km reads
// 001.234.
std::string Cursor_Distance_Caption(double km) {
    return Format_Pattern(km, "000.000");
}

} // namespace qv
