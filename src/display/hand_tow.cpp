/*
 * Measures hand-tow flights from a track file, either as a timed run between two lines or as the
 * distance flown past the start line, then logs the result and draws it. Rows 0 and 1 of
 * Task_Row_Table are the start and the finish and must both exist. Scan feeds the fixes through
 * state, and the step for the chosen kind fills a Hand_Tow_Run, from which the log records are
 * made. For the view, Set_Hand_Tow_View must come first, since it sets the projection centre and
 * zoom box that the scale and the drawing use. Draw_Open_Distance_Lines needs the axis and
 * furthest point a scan has left in state.
 */
#include "hand_tow.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/records.h"
#include "core/text.h"
#include "core/time_base.h"
#include "full_screen_zoom.h"
#include "scoring/flight_measures.h"
#include "scoring/result_walk.h"
#include "scoring/scan_context.h"
#include "scoring/score_file.h"
#include "scoring/track_colours.h"
#include "scoring/track_reader.h"
#include "view_track.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

enum class Scan_Kind { Speed_Run, Open_Distance };

// Called when the line was crossed between the previous and the current fix. The previous fix
// becomes the zero point for both offsets of the run. With fixes at 100 s and 104 s and the
// crossing 1.4 s before the second, the pilot's crossing time is 104 - 1 = 103 and Start_Offset is
// 4 - 1.4 = 2.6.
void Record_Start_Crossing(Program_State& state, Message_List& analist, Hand_Tow_Run& run) {
    const Track_Fix& p = state.Previous_Fix;
    const Track_Fix& c = state.Current_Fix;
    Pilot_State& pilot = state.Current_Pilot;
    pilot.SS_State = 1;
    pilot.SS_Crossing_Time = p.Fix_Time;
    analist.Add(" Crossed StartLine Line after " + Fix_Time_Text(state, p.Fix_Time));
    analist.Add(" and before " + Fix_Time_Text(state, c.Fix_Time));
    run.Start_Reference_Time = p.Fix_Time;
    run.Started = true;
    state.Segment_Colour = Colour_Green;
    const double f = Crossing_Fraction_Seconds(state, run.Takeoff_Row);
    // The pilot's state keeps whole seconds, with halves going to the even number, so 2.5 becomes
    // 2. The run's offsets use the unrounded f, so this rounding does not reach the run time.
    const auto n = static_cast<Long>(Round_Half_Even(f));
    analist.Add(" fraction seconds since crossing StartLine line ");
    analist.Add(Format_Double(f));
    pilot.SS_Crossing_Time = c.Fix_Time - n;
    run.Start_Offset =
        static_cast<double>(Seconds_Between(c.Fix_Time, run.Start_Reference_Time)) - f;
    analist.Add(" normalized to  " + Format_Double(run.Start_Offset));
}

// Mirrors the start and relies on Start_Reference_Time, so a start must have been recorded.
// Continuing that example, a fix at 130 s with the crossing 0.8 s earlier gives Goal_Time 129,
// Finish_Offset 30 - 0.8 = 29.2 and Run_Time 29.2 - 2.6 = 26.6.
void Record_Finish_Crossing(Program_State& state, Message_List& analist, Hand_Tow_Run& run) {
    const Track_Fix& p = state.Previous_Fix;
    const Track_Fix& c = state.Current_Fix;
    Pilot_State& pilot = state.Current_Pilot;
    analist.Add(" Crossed FinishLine Line after " + Fix_Time_Text(state, p.Fix_Time));
    analist.Add(" and before " + Fix_Time_Text(state, c.Fix_Time));
    state.Segment_Colour = Colour_Green;
    // This flag also makes the speed-run scan stop before it reads another line.
    pilot.In_Goal = True_Flag;
    run.Finished = true;
    const double f = Crossing_Fraction_Seconds(state, run.Goal_Row);
    const auto n = static_cast<Long>(Round_Half_Even(f));
    // Fix speeds are in km/h, so 36 is logged as 10 m/s.
    analist.Add(" Speed m/s when crossing FinishLine line was " + Format_Double(c.Speed / 3.6));
    analist.Add("  Timestamp after crossing FinishLine line " + Fix_Time_Text(state, c.Fix_Time));
    analist.Add(" seconds since crossing FinishLine line " + Format_Long(n));
    analist.Add(" or fraction seconds " + Format_Double(f));
    pilot.Goal_Time = c.Fix_Time - n;
    run.Finish_Offset =
        static_cast<double>(Seconds_Between(c.Fix_Time, run.Start_Reference_Time)) - f;
    // Derived from Goal_Time, so it has to follow the assignment above.
    pilot.Goal_Date = Seconds_To_Local_Date(pilot.Goal_Time, state.Time_Zone);
    analist.Add(" normalized FinishLine time " + Format_Double(run.Finish_Offset));
    run.Run_Time = run.Finish_Offset - run.Start_Offset;
    analist.Add("time difference in seconds ");
    analist.Add(Format_Double(run.Run_Time));
}

// One fix of the speed run, past the common steps.
void Speed_Run_Step(Program_State& state, Message_List& analist, Hand_Tow_Run& run) {
    // After a start is recorded the code falls through to the finish test, so one long segment
    // that crosses both lines counts as a complete run.
    if (!run.Started) {
        if (!Check_Line_Crossing(state, run.Takeoff_Row)) return;
        Record_Start_Crossing(state, analist, run);
    }
    if (!run.Finished && Check_Line_Crossing(state, run.Goal_Row))
        Record_Finish_Crossing(state, analist, run);
}

// One fix of the open distance; false when the measurement ends here.
bool Open_Distance_Step(Program_State& state, Message_List& analist, Hand_Tow_Run& run) {
    // The fix that completes the start crossing is not measured itself; distances are taken from
    // the next moving fix on.
    if (!run.Started) {
        if (Check_Line_Crossing(state, run.Takeoff_Row)) Record_Start_Crossing(state, analist, run);
        return true;
    }
    const Track_Fix& c = state.Current_Fix;
    // Two distances are kept: the straight line from the take-off point, which is only logged, and
    // the distance square to the start line, which is the result.
    const double from_takeoff = Get_Distance(Position_Of(c), run.Takeoff_Row.Position);
    if (from_takeoff > run.Furthest_From_Start) run.Furthest_From_Start = from_takeoff;
    const double past = std::fabs(Get_Distance_Past_Line(state, run.Takeoff_Row));
    // Equal distances keep the earlier fix. The furthest point moves together with the distance,
    // so the lines drawn later end where the result was reached.
    if (past > run.Open_Distance) {
        run.Open_Distance = past;
        state.Current_Pilot.Furthest_From_Turnpoint = past;
        state.Current_Pilot.Furthest_Point = Position_Of(c);
    }
    // The measurement goes on to the landing: a fix that has come to a stop
    // ends it, a level or sinking fix in flight does not.
    return c.Speed >= 0.1;
}

// Prepares the lines and the pilot, then runs the fixes through the step for this kind. It ends at
// the end of the file, at a goal in a speed run, at a stop in open distance, at a bad line or fix,
// or when the user declines another track. What was measured up to then stays in the returned run.
Hand_Tow_Run Scan(Program_State& state, Prompter& prompter, Message_List& analist,
                  const std::string& folder, const std::string& file_name, View_Sketch& drawn,
                  Scan_Kind kind) {
    Hand_Tow_Run run;
    run.Takeoff_Row = state.Task_Row_Table[0];
    run.Goal_Row = state.Task_Row_Table[1];
    // Crossing_Fraction_Seconds and Draw_Open_Distance_Lines both work along this axis, so it must
    // be set before the first fix.
    state.Crossing_Axis = Get_Unit_Vector(run.Takeoff_Row.Position, run.Goal_Row.Position);
    Set_Sector_Vectors(state, 0, run.Goal_Row, run.Takeoff_Row, run.Goal_Row);
    // Open distance tests only the start line, so the finish row's vectors are set for a speed run
    // alone.
    if (kind == Scan_Kind::Speed_Run)
        Set_Sector_Vectors(state, 1, run.Takeoff_Row, run.Goal_Row, run.Takeoff_Row);

    state.Segment_Colour = Colour_Yellow;
    Reset_Pilot_Score(state);
    // A record attempt is always timed from its own start crossing, even
    // where the reset takes the start as given on the take-off row.
    state.Current_Pilot.SS_State = -1;
    state.Current_Pilot.SS_Crossed = False_Flag;

    Track_Reader reader;
    // The pilot's score has already been reset by now, so an unreadable file still leaves him
    // cleared.
    if (!reader.Open(folder, file_name)) {
        run.Read_Failure = " Could not read " + Join(folder, file_name);
        return run;
    }
    Distance_Memo memo;
    Track_Line line;
    Long line_number = 0;
    bool measuring = true;
    while (measuring && !reader.At_End()) {
        if (kind == Scan_Kind::Speed_Run && state.Current_Pilot.In_Goal) break;
        ++line_number;
        if (!reader.Read(line)) {
            run.Bad_Line = line_number;
            run.Read_Failure = " " + Join(folder, file_name) + " line " + Format_Long(line_number) +
                               " is no track line: the scan stops there";
            break;
        }
        Track_Fix& fix = Take_Fix(state, line);
        // A zero in either coordinate is treated as a damaged fix. It ends the scan before the fix
        // is counted or drawn, and the flag keeps the distance summary out of analist.
        if (fix.Lat == 0.0 || fix.Lon == 0.0) {
            prompter.Message_Box(Corrupted_Message, Buttons::OK, Hand_Tow_Score_Title);
            run.Corrupted = true;
            break;
        }
        // The first fix is only stored, because speed, drawing and crossing tests all need a
        // predecessor.
        if (run.Fix_Count > 0) {
            // The question comes up only when a later line opens a new segment. Answering No
            // leaves that fix out of the run.
            if (line.New_Segment == 1 &&
                prompter.Message_Box(Another_Track_Question, Buttons::Yes_No,
                                     Hand_Tow_Score_Title) == Answer::No)
                break;
            fix.Speed = Calc_Fix_Speed(state, &memo);
            // Drawn before the step runs, so the green set at a crossing cannot colour the segment
            // that crossed.
            Draw_Hand_Tow_Segment(state, drawn, fix, state.Previous_Fix);
            // Fixes at a standstill skip the crossing and distance tests but are still drawn and
            // still become the previous fix. The two kinds differ only at exactly 0.001.
            const bool moving =
                kind == Scan_Kind::Speed_Run ? fix.Speed >= 0.001 : fix.Speed > 0.001;
            if (moving) {
                if (kind == Scan_Kind::Speed_Run)
                    Speed_Run_Step(state, analist, run);
                else
                    measuring = Open_Distance_Step(state, analist, run);
            }
        }
        ++run.Fix_Count;
        // Shifted oldest first; the other order would lose the second previous fix.
        state.Second_Previous_Fix = state.Previous_Fix;
        state.Previous_Fix = fix;
    }
    if (kind == Scan_Kind::Open_Distance && !run.Corrupted) {
        // Distances are held in kilometres and reported here in metres.
        analist.Add(" furthest distance from start reference point ");
        analist.Add(Format_Double(run.Furthest_From_Start * 1000.0));
        analist.Add(" normal to startline in meters ");
        analist.Add(Format_Double(run.Open_Distance * 1000.0));
    }
    return run;
}

std::string Log_Path(const Program_State& state, const char* name) {
    return Resolve(state.Comp_Directory, name);
}

// Both logs share these leading columns, so the result always follows the padded name.
Record_Writer Record_Head(const Program_State& state, const char* tag, Date_Time now) {
    Record_Writer w;
    w.Text(tag).Date(now).Whole(state.Current_Pilot.Pilot_Number);
    w.Text(Fixed(state.Current_Pilot.Pilot_Name, 20));
    return w;
}

// A result as the log keeps it: the fixes' times are whole seconds and
// their positions good to a few metres, so the run time goes to the
// thousandth of a second and the distance to the millimetre; the digits
// beyond are rounding noise of the distance formula.
double Logged(double value, double per_unit) {
    // With per_unit 1000, 26.60049 s becomes 26600.49, then 26600, then 26.6. A distance in
    // kilometres uses 1e6, which leaves millimetres.
    return std::round(value * per_unit) / per_unit;
}

// An empty result means success; otherwise the caller gets the path that could not be written.
std::optional<std::string> Append_Record(const Program_State& state, const char* name,
                                         const std::string& record) {
    const std::string path = Log_Path(state, name);
    if (Append_Text(path, record)) return std::nullopt;
    return path;
}

} // namespace

// The view and the track drawing open the file by this number, so it must be set before either of
// them.
void Set_Pilot_From_Track_Name(Program_State& state, const std::string& file_name) {
    state.Current_Pilot.Pilot_Number = Pilot_Number_From_File(file_name);
}

namespace {

// A start or finish line through p, square to the axis towards q: its
// direction and its two ends, the goal radius out either side.
struct Hand_Tow_Line_Ends {
    Lat_Lon Direction, One, Other;
};
// The direction points from q to p in degrees, and the ends are found by turning it a right angle
// each way. With q due north of p the direction is (-1, 0), so One lies to the west and Other to
// the east. Swapping p and q swaps the sides.
Hand_Tow_Line_Ends Hand_Tow_Line_At(const Program_State& state, const Lat_Lon& p,
                                    const Lat_Lon& q) {
    Lat_Lon v{p.Lat - q.Lat, p.Lon - q.Lon};
    Normalize_Vector(v);
    const double r = state.Goal_Point.Radius * state.Degrees_Per_Km;
    return {v, Lat_Lon{p.Lat - v.Lon * r, p.Lon + v.Lat * r},
            Lat_Lon{p.Lat + v.Lon * r, p.Lon - v.Lat * r}};
}

} // namespace

void Set_Hand_Tow_View(Program_State& state) {
    const Lat_Lon a = state.Task_Row_Table[0].Position, b = state.Task_Row_Table[1].Position;
    // A provisional centre halfway along the axis, needed because the extents below are measured
    // in kilometres around some centre.
    state.Projection_Centre = Lat_Lon{(a.Lat + b.Lat) / 2.0, (a.Lon + b.Lon) / 2.0};
    // The view opens on everything it draws: both lines end to end and the
    // pilot's whole track, with a tenth to spare. (A fixed square around
    // the axis left the lines out of view, and the rubber band only zooms
    // in.)
    double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
    auto take = [&](const Lat_Lon& position) {
        const Map_Point p = Local_Km_Point(state, position);
        min_x = std::min(min_x, static_cast<double>(p.X));
        max_x = std::max(max_x, static_cast<double>(p.X));
        min_y = std::min(min_y, static_cast<double>(p.Y));
        max_y = std::max(max_y, static_cast<double>(p.Y));
    };
    // Each pair names the point a line passes through and the far end of the axis, so the start
    // and finish lines are both covered.
    for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
        const Hand_Tow_Line_Ends ends = Hand_Tow_Line_At(state, p, q);
        take(p);
        take(ends.One);
        take(ends.Other);
    }
    Track_Reader reader;
    // Without a readable track the box simply fits the two lines. Zero positions are passed over,
    // as they would stretch the view far beyond the flight.
    if (Open_Pilot_Track(reader, state, state.Current_Pilot.Pilot_Number)) {
        Track_Line line;
        while (!reader.At_End() && reader.Read(line))
            if (line.Lat != 0.0 && line.Lon != 0.0) take(Lat_Lon{line.Lat, line.Lon});
    }
    // The view spans the box's mean extent each way from its middle, so a
    // box half as wide as the view.
    const double half = std::max({max_x - min_x, max_y - min_y, 0.05}) * 1.1 / 2.0;
    // Must be converted while the provisional centre is still in place, since the extents are
    // relative to it. The final centre is stored last for that reason.
    const Lat_Lon c = Local_Km_To_Lat_Lon(state, (min_x + max_x) / 2.0, (min_y + max_y) / 2.0);
    // For a largest extent of 2 km, half is 1.1, so the box reaches 0.55 km each way and is 1.1 km
    // across, which becomes the view's reach from its middle. Extents under 0.05 km are treated as
    // 0.05.
    const double lat = half / 2.0 * state.Degrees_Per_Km;
    // Divided by the cosine so that the box is as wide in kilometres as it is high.
    const double lon = lat / std::cos(c.Lat * 0.017453293);
    state.Zoom_Box.Max = Lat_Lon{c.Lat + lat, c.Lon + lon};
    state.Zoom_Box.Min = Lat_Lon{c.Lat - lat, c.Lon - lon};
    state.Projection_Centre = c;
}

// Gives the seconds from the crossing to the current fix. The distance past the line is divided by
// the cosine between track and axis, giving the distance flown since the crossing, then taken as a
// share of the segment. With fixes 40 m and 4 s apart, 10 m past the line and a cosine of 0.5,
// that is 20 m, half the segment, so 2 s.
double Crossing_Fraction_Seconds(const Program_State& state, const Task_Point& line) {
    const Lat_Lon p = Position_Of(state.Previous_Fix), c = Position_Of(state.Current_Fix);
    const double d = Get_Distance(c, p);
    const auto dt = static_cast<double>(
        Seconds_Between(state.Current_Fix.Fix_Time, state.Previous_Fix.Fix_Time));
    const double past = Get_Distance_Past_Line(state, line);
    double along = Calc_Dot_Product(Get_Unit_Vector(p, c), state.Crossing_Axis);
    // Flight parallel to the line would divide by zero. The tiny substitute gives a very large
    // quotient instead, which the clamp below limits to the whole segment.
    if (along == 0.0) along = 0.0001;
    // Two fixes at the same place have no length to share out, so the crossing is put at the
    // current fix.
    if (d <= 0.0) return 0.0;
    // A segment that meets the line at a slant gives a part beyond the
    // segment: the crossing lies on the segment, so the part stays in 0..1.
    const double part = std::clamp(std::fabs(past / along) / d, 0.0, 1.0);
    return part * dt;
}

Hand_Tow_Run Scan_Speed_Run(Program_State& state, Prompter& prompter, Message_List& analist,
                            const std::string& folder, const std::string& file_name,
                            View_Sketch& drawn) {
    return Scan(state, prompter, analist, folder, file_name, drawn, Scan_Kind::Speed_Run);
}

Hand_Tow_Run Scan_Open_Distance(Program_State& state, Prompter& prompter, Message_List& analist,
                                const std::string& folder, const std::string& file_name,
                                View_Sketch& drawn) {
    return Scan(state, prompter, analist, folder, file_name, drawn, Scan_Kind::Open_Distance);
}

// Draws one line from the take-off point to the furthest point and one from the furthest point
// square to the start line, the distance that counts.
void Draw_Open_Distance_Lines(Program_State& state, View_Sketch& drawn) {
    state.Segment_Colour = Walk_Cyan;
    const Lat_Lon takeoff = state.Task_Row_Table[0].Position;
    const Lat_Lon far = state.Current_Pilot.Furthest_Point;
    const Lat_Lon& axis = state.Crossing_Axis;
    const Map_Point t = Local_Km_Point(state, takeoff), f = Local_Km_Point(state, far);
    drawn.Line(t.X, t.Y, f.X, f.Y, Walk_Cyan);
    // The projection on the unit axis of the way back to take-off. With axis (1, 0), take-off at
    // latitude 50.0 and the furthest point at 50.3, a is -0.3, so the foot lies at latitude 50.0
    // on the furthest point's longitude.
    const double a = axis.Lat * (takeoff.Lat - far.Lat) + axis.Lon * (takeoff.Lon - far.Lon);
    const Map_Point foot =
        Local_Km_Point(state, Lat_Lon{far.Lat + a * axis.Lat, far.Lon + a * axis.Lon});
    drawn.Line(foot.X, foot.Y, f.X, f.Y, Walk_Cyan);
}

std::string Speed_Run_Record(const Program_State& state, Date_Time now, const Hand_Tow_Run& run) {
    Record_Writer w = Record_Head(state, "SPEED", now);
    // A time is written only for a completed run; otherwise the text tells a run without a finish
    // from one that never started.
    if (run.Finished)
        w.Number(Logged(run.Run_Time, 1000.0));
    else
        w.Text(run.Started ? Not_Finished_Text : Not_Started_Text);
    return w.Line();
}

std::string Distance_Run_Record(const Program_State& state, Date_Time now,
                                const Hand_Tow_Run& run) {
    Record_Writer w = Record_Head(state, "DISTANCE", now);
    // The distance is logged in kilometres. A run without a start crossing gets the text even if
    // the track went far.
    if (run.Started && run.Open_Distance >= 0.0)
        w.Number(Logged(run.Open_Distance, 1e6));
    else
        w.Text(Not_Started_Text);
    return w.Line();
}

std::optional<std::string> Log_Speed_Run(const Program_State& state, Date_Time now,
                                         const Hand_Tow_Run& run) {
    return Append_Record(state, Speed_Log_Name, Speed_Run_Record(state, now, run));
}

std::optional<std::string> Log_Distance_Run(const Program_State& state, Date_Time now,
                                            const Hand_Tow_Run& run) {
    return Append_Record(state, Distance_Log_Name, Distance_Run_Record(state, now, run));
}

// ---- the track view ----

View_Scale Hand_Tow_Scale(Program_State& state) {
    return Full_Screen_Zoom_Scale(state);
}

// Here b is the earlier fix and a the later one, so the line runs in flight direction.
void Draw_Hand_Tow_Segment(const Program_State& state, View_Sketch& sketch, const Track_Fix& a,
                           const Track_Fix& b) {
    const Map_Point p = Local_Km_Point(state, Position_Of(b)),
                    q = Local_Km_Point(state, Position_Of(a));
    sketch.Line(p.X, p.Y, q.X, q.Y, state.Segment_Colour);
}

// Draws the line as two halves meeting at p. Its direction and ends are stored in Goal_Point, so
// each call replaces the line left there by the call before.
void Draw_Hand_Tow_Line(Program_State& state, View_Sketch& sketch, const Lat_Lon& p,
                        const Lat_Lon& q) {
    const Hand_Tow_Line_Ends ends = Hand_Tow_Line_At(state, p, q);
    Task_Point& goal = state.Goal_Point;
    goal.Vector_1 = ends.Direction;
    goal.Vector_2 = ends.One;
    goal.Vector_3 = ends.Other;
    const Map_Point centre = Local_Km_Point(state, p);
    for (const Lat_Lon& end : {goal.Vector_2, goal.Vector_3}) {
        const Map_Point e = Local_Km_Point(state, end);
        sketch.Line(e.X, e.Y, centre.X, centre.Y, Colour_Blue);
    }
}

// Runs the track through state as a scan does, but without crossing tests or changes to the run.
// The first fix sets only the starting point: its label is built but not drawn.
void Draw_Hand_Tow_Track(Program_State& state, View_Sketch& sketch) {
    state.Segment_Colour = Colour_Black;
    Track_Reader reader;
    if (!Open_Pilot_Track(reader, state, state.Current_Pilot.Pilot_Number)) return;
    Distance_Memo memo;
    Track_Line line;
    Map_Point previous{};
    Long count = 0;
    std::string label;
    while (!reader.At_End() && reader.Read(line)) {
        Track_Fix& fix = Take_Fix(state, line);
        const Map_Point p = Local_Km_Point(state, Position_Of(fix));
        label.clear();
        if (Is_Set(state.Show_Timestamp, 'Y')) label = Fix_Time_Text(state, fix.Fix_Time);
        if (++count > 1) {
            fix.Speed = Calc_Fix_Speed(state, &memo);
            // Puts a space between items but none in front, so a label without a time starts
            // directly with the speed or altitude.
            auto add = [&label](const std::string& item) {
                label += label.empty() ? item : " " + item;
            };
            if (state.Show_Speed) add(Format_Pattern(fix.Speed, "##0.0"));
            if (state.Show_Altitude) add(Format_Pattern(fix.Altitude, "0000"));
            sketch.Line(p.X, p.Y, previous.X, previous.Y, state.Segment_Colour);
            if (!label.empty()) sketch.Text(p.X, p.Y, label);
        }
        previous = p;
        // Has to follow the speed calculation, which still needs the earlier fixes in place.
        state.Second_Previous_Fix = state.Previous_Fix;
        state.Previous_Fix = fix;
    }
}

// The finish line is drawn after the start line, so Goal_Point ends up holding the finish. The
// grid comes first and lies beneath everything else.
View_Sketch Draw_Hand_Tow_View(Program_State& state, double s) {
    View_Sketch sketch;
    if (state.Show_Grid) Draw_Metre_Grid(sketch, s);
    sketch.Width = 2;
    const Lat_Lon takeoff = state.Task_Row_Table[0].Position;
    const Lat_Lon goal = state.Task_Row_Table[1].Position;
    state.Segment_Colour = Colour_Black;
    const Map_Point t = Local_Km_Point(state, takeoff), g = Local_Km_Point(state, goal);
    sketch.Text(t.X, t.Y, "S", Colour_Black);
    Draw_Hand_Tow_Line(state, sketch, takeoff, goal);
    sketch.Text(g.X, g.Y, "F", Colour_Black);
    Draw_Hand_Tow_Line(state, sketch, goal, takeoff);
    sketch.Line(t.X, t.Y, g.X, g.Y, Colour_Blue);
    Draw_Hand_Tow_Track(state, sketch);
    return sketch;
}

} // namespace qv
