/*
 * Draws one task point at close range and converts the turning speed between its text box and
 * metres per second. The drawing goes from fixed layers (target circle, goal line, rings, grid,
 * error rings) to the pilot's track and last the waypoints, so later layers lie on top. The track
 * is streamed fix by fix through the state's Current_Fix, Previous_Fix and Second_Previous_Fix,
 * which the speed, interpolation and turn circle steps share. Drawing therefore overwrites
 * whatever an earlier scan left in those fixes.
 */
#include "point_zoom.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/text.h"
#include "core/time_base.h"
#include "core/track_file.h"
#include "scoring/flight_measures.h"
#include "scoring/scan_context.h"
#include "scoring/track_colours.h"
#include "scoring/track_reader.h"
#include "view_track.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr Long Rings_Green = Colour_Green;
constexpr Long Error_Red = Colour_Red;
constexpr Long Waypoint_Blue = Colour_Blue;
constexpr Long Grid_Yellow = Colour_Yellow;
constexpr Long Goal_Magenta = Colour_Magenta;

// Keeps the window position of the last drawn fix between calls, so that each fix can be joined to
// the one before. The caller loads Current_Fix before a call and shifts the fixes after it.
struct Zoom_Drawer {
    Program_State& state;
    Message_List& analist;
    View_Sketch& sketch;
    Lat_Lon centre;
    double fix_error_radius = 0;
    Map_Point previous{};

    // Longitude is scaled about the centre of the view, so a point on the centre's meridian stays
    // in place and distances east and west match those north and south.
    Map_Point Window_Point(const Lat_Lon& p) const {
        const Lat_Lon q = Scale_Point_Longitude(state, centre, p);
        return Map_Point{static_cast<Single>(q.Lon), static_cast<Single>(q.Lat)};
    }

    // Draws the two circles of one radius that pass through the previous and the current fix, one
    // on either side of the track. Fixes less than 3 seconds apart get none.
    void Draw_Turn_Circles() {
        const Track_Fix& cur = state.Current_Fix;
        const Track_Fix& prev = state.Previous_Fix;
        const Long dt = cur.Fix_Time - prev.Fix_Time;
        if (dt < 3) return;
        // The radius in km of a half circle whose arc is the way flown at Turning_Speed: 7 m/s for
        // 10 s is 70 m, and 70 / 3141.5 is about 0.022 km.
        const double r = state.Turning_Speed * dt / 3141.5;
        const Lat_Lon m{(cur.Lat + prev.Lat) / 2.0, (cur.Lon + prev.Lon) / 2.0};
        const double h = Get_Distance(m, Lat_Lon{cur.Lat, cur.Lon});
        // Here h is half the distance between the fixes. A circle with a radius below h cannot
        // reach both, and the test also keeps the square root below from going negative.
        if (r <= h) return;
        // The distance from the midpoint to each circle's centre, by Pythagoras: r = 0.05 and h =
        // 0.03 km give 0.04 km, then turned into degrees.
        const double k = std::sqrt(r * r - h * h) * state.Degrees_Per_Km;
        Lat_Lon u{cur.Lat - prev.Lat, cur.Lon - prev.Lon};
        Normalize_Vector(u);
        // The centres lie at k from the midpoint along u turned a quarter turn one way and the
        // other.
        const Lat_Lon c1{m.Lat - k * u.Lon, m.Lon + k * u.Lat};
        const Lat_Lon c2{m.Lat + k * u.Lon, m.Lon - k * u.Lat};
        for (const Lat_Lon& c : {c1, c2}) {
            const Map_Point p = Window_Point(c);
            sketch.Circle(p.X, p.Y, r * state.Degrees_Per_Km, Error_Red);
        }
    }

    // The count is the fix's place in the present unbroken run inside the area. The first fix of a
    // run only sets the starting point, so no line is drawn across a stretch spent outside.
    void Draw_Zoom_Fix(int count) {
        const Track_Fix& fix = state.Current_Fix;
        const Map_Point p = Window_Point(Lat_Lon{fix.Lat, fix.Lon});
        if (count > 1) {
            if (Is_Set(state.Show_Timestamp, 'Y'))
                sketch.Text(p.X, p.Y, Fix_Time_Text(state, fix.Fix_Time));
            if (Is_Set(state.Show_Error, 'Y')) sketch.Circle(p.X, p.Y, fix_error_radius, Error_Red);
            // The speed is stored before the check, and the check runs before the line, so that
            // the line takes Segment_Colour as it stands for this fix.
            state.Current_Fix.Speed = Calc_Fix_Speed(state);
            Check_Fix_Speed(state, analist);
            sketch.Line(previous.X, previous.Y, p.X, p.Y, state.Segment_Colour);
            // Interpolation waits for the third fix of a run, when Second_Previous_Fix also
            // belongs to it.
            if (Is_Set(state.Show_Interpolated, 'Y') && count > 2) {
                const Track_Fix q = Interpolate_Point(state);
                const Map_Point w = Window_Point(Lat_Lon{q.Lat, q.Lon});
                sketch.Circle(w.X, w.Y, fix_error_radius, Error_Red);
            }
            if (Is_Set(state.Show_Turns, 'Y')) Draw_Turn_Circles();
        }
        previous = p;
    }
};

bool Strictly_Inside(const View_Scale& area, const Lat_Lon& p) {
    return area.Left < p.Lon && p.Lon < area.Right && area.Bottom < p.Lat && p.Lat < area.Top;
}

void Draw_Waypoints_Of_Day(Program_State& state, Message_List& lstTask, View_Sketch& sketch) {
    // At least 0.01 km, so that a GPS_Error of zero still gives a visible circle.
    const double e = std::max(state.GPS_Error, 0.01);
    const std::string name = Five_Digit_Number(state.Current_Pilot.Pilot_Number) + "WPT.csv";
    const auto path = Find_Existing(state.Pilotdata_Directory, name);
    const auto lines = path ? Read_Lines(*path) : std::nullopt;
    if (!lines) return;
    lstTask.Add("Using as waypoint file " + *path);
    const std::string day = Upper(Format_Date_Time(state.Task_Date, "dd-MMM-yy"));
    const View_Scale area = Point_Zoom_Scale(state);
    for (const std::string& line : *lines) {
        if (Trim(line).empty()) continue;
        const auto wp = Parse_Waypoint_Line(line);
        // The first line that does not parse ends the list, whereas a waypoint of another day or
        // outside the area is merely passed over.
        if (!wp) break;
        // The day text is nine characters long and has to open the comment, in capitals.
        if (wp->Comment.substr(0, 9) != day || !Strictly_Inside(area, wp->Position)) continue;
        const Deg_Min dm = Lat_Lon_To_Deg_Min(wp->Position);
        lstTask.Add(Fixed(wp->Name, 6) + " " + Fixed(wp->Comment, 40));
        lstTask.Add(" NS " + Format_Double(wp->Position.Lat) + " " + dm.Lat.Hemisphere + " " +
                    Format_Long(dm.Lat.Degrees) + " " + Format_Single(dm.Lat.Minutes));
        lstTask.Add(" EW " + Format_Double(wp->Position.Lon) + " " + dm.Lon.Hemisphere + " " +
                    Format_Long(dm.Lon.Degrees) + " " + Format_Single(dm.Lon.Minutes));
        sketch.Circle(wp->Position.Lon, wp->Position.Lat, e * state.Degrees_Per_Km, Waypoint_Blue);
        sketch.Text(wp->Position.Lon, wp->Position.Lat, Fixed(wp->Name, 6), Waypoint_Blue);
    }
}

} // namespace

std::string Point_Zoom_Caption(const Program_State& state) {
    return " ZOOM AREA IS " + state.Zoom_Target.Name + " TASK " + Format_Long(state.Task_Number) +
           " RACE_Task_ID " + Format_Long(state.Race_XML_Task_ID) + " Pilot " +
           Format_Long(state.Current_Pilot.Pilot_Number) + " " +
           Fixed(state.Current_Pilot.Pilot_Name, 20);
}

View_Scale Point_Zoom_Scale(const Program_State& state) {
    const Zoom_Point& t = state.Zoom_Target;
    // The radius is in km. A target of 0.4 km gives a view 1.6 km wide and high.
    const double r = t.Radius * state.Degrees_Per_Km;
    return View_Scale{t.Centre.Lon - 2 * r, t.Centre.Lat + 2 * r, t.Centre.Lon + 2 * r,
                      t.Centre.Lat - 2 * r};
}

View_Sketch Draw_Point_Zoom(Program_State& state, Message_List& lstTask, Message_List& analist) {
    View_Sketch sketch;
    sketch.Width = 2;
    const Zoom_Point target = state.Zoom_Target;
    const Lat_Lon c = target.Centre;
    const double dpk = state.Degrees_Per_Km;
    const double r = target.Radius * dpk;
    const View_Scale area = Point_Zoom_Scale(state);

    sketch.Circle(c.Lon, c.Lat, r);
    if (target.Name == "GOAL" && Is_Set(state.Use_Cyl_ES, 'N')) {
        const Lat_Lon a = state.Goal_Point.Vector_2, b = state.Goal_Point.Vector_3;
        sketch.Line(b.Lon, b.Lat, a.Lon, a.Lat, Goal_Magenta);
    }
    // Fifteen rings, 100 m apart, out to 1.5 km whatever the target's radius.
    if (Is_Set(state.Show_Rings, 'Y'))
        for (int i = 1; i <= 15; ++i)
            sketch.Circle(c.Lon, c.Lat, i * 0.1 * dpk, Rings_Green);
    // Lines every 10 m, out to 1 km on each side of the centre.
    if (state.Show_Grid)
        for (int i = -100; i <= 100; ++i) {
            const double d = i * 0.01 * dpk;
            sketch.Line(area.Left, c.Lat + d, area.Right, c.Lat + d, Grid_Yellow);
            sketch.Line(c.Lon + d, area.Top, c.Lon + d, area.Bottom, Grid_Yellow);
        }
    Zoom_Drawer drawer{state, analist, sketch, c};
    drawer.fix_error_radius = static_cast<Single>(std::max(state.GPS_Error, 0.01) * dpk);
    if (Is_Set(state.Show_Error, 'Y')) {
        sketch.Circle(c.Lon, c.Lat, state.GPS_Error * dpk, Error_Red);
        sketch.Circle(c.Lon, c.Lat, r + state.GPS_Error * dpk, Error_Red);
    }

    Track_Reader reader;
    // Without a track the fixed layers and the waypoints are still drawn.
    if (Open_Pilot_Track(reader, state, state.Current_Pilot.Pilot_Number)) {
        Track_Line line;
        int count = 0;
        while (!reader.At_End() && reader.Read(line)) {
            const Track_Fix& fix = Take_Fix(state, line);
            // A round test within the square view: fixes in the corners beyond twice the radius
            // are not drawn, and they end the run.
            if (Get_Distance(c, Lat_Lon{fix.Lat, fix.Lon}) < 2 * target.Radius) {
                ++count;
                drawer.Draw_Zoom_Fix(count);
            } else {
                count = 0;
            }
            // Shifted for fixes outside too, and in this order: the older fix has to be saved
            // before Previous_Fix is overwritten.
            state.Second_Previous_Fix = state.Previous_Fix;
            state.Previous_Fix = state.Current_Fix;
        }
    }
    if (Is_Set(state.Use_Waypoints, 'Y')) Draw_Waypoints_Of_Day(state, lstTask, sketch);
    return sketch;
}

std::string Turning_Speed_Text(Single turning_speed) {
    // Speed x 3.6 + 0.5 rounded is the next whole km/h up, except where the
    // km/h is already whole: a speed read back from the box (26 / 3.6) then
    // lands a hair above the half and would show one more at every opening.
    // The next whole km/h up, with that hair allowed for, is the same rule
    // without the creep.
    return Format_Pattern(std::ceil(turning_speed * 3.6 - 1e-4), "00");
}

// Cuts before parsing, so "123" counts as 12 km/h, about 3.33 m/s. Text that is no number is
// handed back unchanged while Speed keeps its default.
Turning_Speed_Entry Read_Turning_Speed(const std::string& text) {
    Turning_Speed_Entry entry;
    entry.Text = text.empty() ? "20" : text.substr(0, 2);
    const auto number = Strict_Number(Trim(entry.Text));
    if (number) entry.Speed = static_cast<Single>(*number / 3.6);
    return entry;
}

} // namespace qv
