#include "crossing_tests.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "leading.h"
#include "track_colours.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace qv {

namespace {

// The band around a cylinder edge within which the start and end tests say
// how close the pilot is.
constexpr double Close_Band_Km = 0.2;

double Distance_From(Scan_Context& ctx, const Track_Fix& fix, const Task_Point& row) {
    return ctx.vars.Memo.Distance(Position_Of(fix), row.Position);
}

std::string Num(double v) {
    return Format_Double(v);
}
std::string Whole(int64_t v) {
    return Format_Long(v);
}

void Colour_Unless_Speed_Shown(Program_State& s, Long colour) {
    if (Is_Set(s.Use_Speed, 'N')) s.Segment_Colour = colour;
}

void Say_Close_To(Scan_Context& ctx, const char* what, double a, double radius) {
    if (std::fabs(a - radius) < Close_Band_Km)
        ctx.analist.Add(std::string(" Close to ") + what + " " + Num(a) + " " +
                        Date_Text(ctx.state, ctx.state.Current_Fix.Fix_Time));
}

// The two guards of the start tests (never at the first fix; with
// FIRST_SS_ONLY "Y" never after a start) and the " Close to SS " line. The
// current fix's distance from the centre, or nullopt when the test does not
// apply.
std::optional<double> Start_Test_Distance(Scan_Context& ctx, const Task_Point& row) {
    const Program_State& s = ctx.state;
    if (ctx.vars.Fix_Count <= 0) return std::nullopt;
    if (Is_Set(s.First_SS_Only, 'Y') && s.Current_Pilot.SS_State >= 0) return std::nullopt;
    const double a = Distance_From(ctx, s.Current_Fix, row);
    Say_Close_To(ctx, "SS", a, row.Radius);
    return a;
}

// The start cylinder was crossed between the previous and the current fix
// (entering or leaving): in and out are the fixes' radial distances with
// the GPS tolerance, depth how far the current fix lies past the edge. The
// crossing time is the share of the last step that lay beyond the edge,
// rounded half up; the leading bookkeeping starts from it.
void Record_Start_Crossing(Scan_Context& ctx, bool entering, double in, double out, double depth) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    const Long t = s.Current_Fix.Fix_Time;
    p.SS_Crossed = True_Flag;
    const double travelled = out - in;
    const std::string now_side = entering ? "inside" : "outside";
    const std::string before_side = entering ? "outside" : "inside";
    ctx.analist.Add(std::string(entering ? " Inside" : " Outside") + " of SS at " +
                    Date_Text(s, t));
    ctx.analist.Add(" radial distance travelled between trackpoints " + Num(travelled));
    ctx.analist.Add(" radial distance " + now_side + " SS is " + Num(entering ? in : out));
    ctx.analist.Add(" radial distance " + before_side + " SS was " + Num(entering ? out : in));
    ctx.analist.Add(" radial difference from current to SS is" + Num(depth));

    const int64_t dt = Seconds_Between(t, s.Previous_Fix.Fix_Time);
    const double x = Safe_Ratio(dt * depth, travelled);
    ctx.analist.Add(" decimal seconds since crossing " + Num(x));
    const Long n = Clamp_To_Long(std::floor(std::fabs(x) + 0.5));
    ctx.analist.Add(" Seconds since crossing SS " + Whole(n));

    p.SS_Crossing_Time = t - n;
    Start_Leading(s);
    p.SS_Crossing_Point = Position_Of(s.Current_Fix);
    ctx.analist.Add(" Crossed CYL SS at " + Date_Text(s, p.SS_Crossing_Time));
    ctx.analist.Add(" In GPS time " + Whole(p.SS_Crossing_Time));
}

// Seconds between the edge crossing and the fix of an end-of-speed-section
// test: the depth past the edge at the fix's speed, rounded down.
Long ES_Seconds_Back(Scan_Context& ctx, double diff) {
    const double speed = ctx.state.Current_Fix.Speed;
    const Long n = Clamp_To_Long(std::floor(Safe_Ratio(diff, speed) * 3600.0));
    ctx.analist.Add(" Speed crossing ES is " + Num(speed));
    ctx.analist.Add(" Seconds since crossing ES " + Whole(n));
    return n;
}

void Say_ES_Crossed(Scan_Context& ctx) {
    const Pilot_State& p = ctx.state.Current_Pilot;
    ctx.analist.Add(" Crossed CYL ES at " + Date_Text(ctx.state, p.ES_Reach_Time));
    ctx.analist.Add(" In GPS time " + Whole(p.ES_Reach_Time));
}

// The goal counts as the end of the speed section: the crossing time is the
// end-of-speed-section time the leading bookkeeping records.
void Goal_Ends_Speed_Section(Program_State& s) {
    if (!Is_Set(s.ES_Is_Goal, 'Y')) return;
    s.Current_Pilot.ES_Reach_Time = s.Current_Pilot.Goal_Time;
    Reach_ES_Leading(s);
}

void Say_Goal_In_Time(Scan_Context& ctx, Long closes) {
    Pilot_State& p = ctx.state.Current_Pilot;
    if (p.Goal_Time < closes) {
        ctx.analist.Add(" And within Goal Time ");
        p.Goal_In_Time = True_Flag;
    }
}

} // namespace

bool Check_Takeoff(Scan_Context& ctx, const Task_Point& row) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    const Track_Fix& fix = s.Current_Fix;
    const Long t = fix.Fix_Time;
    if (!Is_Set(s.Check_For_Takeoff, 'N')) {
        if (Distance_From(ctx, fix, row) > row.Radius + s.GPS_Error) return false;
        ctx.analist.Add(" within  takeoff area ");
        if (t < row.Open_Time || t > row.Close_Time) return false;
        if (fix.Speed < s.Min_Speed) return false;
        p.Takeoff_Ok = True_Flag;
        p.Airborne = True_Flag;
        p.Takeoff_Time = t;
        p.Takeoff_Date = Seconds_To_Local_Date(t, s.Time_Zone);
        ctx.analist.Add(" Take off " + Date_Text(p.Takeoff_Date) + " Speed " + Num(fix.Speed));
        if (row.Marker == "SS" && s.SS_Time_Open_Seconds <= t && t <= s.SS_Time_Close_Seconds) {
            if (t <= s.SS_Default_Crossing_Time_Seconds) {
                p.SS_Crossing_Time = t;
                p.SS_Defaulted = False_Flag;
            } else {
                p.SS_Crossing_Time = s.SS_Default_Crossing_Time_Seconds;
                p.SS_Defaulted = True_Flag;
            }
            p.SS_State = 1;
            Start_Leading(s);
        }
    } else {
        p.Takeoff_Time = s.Takeoff_Point.Open_Time;
        p.Takeoff_Ok = True_Flag;
        p.Airborne = True_Flag;
        p.Takeoff_Date = Seconds_To_Local_Date(p.Takeoff_Time, s.Time_Zone);
        ctx.analist.Add(" No Take off check " + Date_Text(p.Takeoff_Date) + " Speed " +
                        Num(fix.Speed));
        if (row.Marker == "SS") {
            p.SS_State = 1;
            p.SS_Crossing_Time = p.Takeoff_Time;
            Start_Leading(s);
        }
    }
    s.Segment_Colour = Colour_Green;
    return true;
}

bool Check_SS_Entry(Scan_Context& ctx, const Task_Point& row) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    const auto a = Start_Test_Distance(ctx, row);
    if (!a) return false;
    const double R = row.Radius, g = s.GPS_Error;
    const double out = Distance_From(ctx, s.Previous_Fix, row) + g;
    if (out < R) return false; // the previous fix was not outside
    const double in = *a - g;
    if (in > R) return false; // the current fix is not inside
    Record_Start_Crossing(ctx, true, in, out, R - in);

    if (p.SS_Crossing_Time > row.Close_Time) {
        ctx.analist.Add(" too late? " + Whole(p.SS_Crossing_Time) + " after " +
                        Whole(row.Close_Time));
        ctx.analist.Add(" too late? " + Date_Text(s, p.SS_Crossing_Time) + " after " +
                        Date_Text(s, row.Close_Time));
        return false;
    }
    if (p.SS_Crossing_Time < row.Open_Time) {
        ctx.analist.Add(" too early? before  " + Whole(row.Open_Time));
        return false;
    }
    if (s.SS_Default_Crossing_Time_Seconds < p.SS_Crossing_Time) {
        // The leading bookkeeping keeps the real crossing; only the start
        // time handed on is set back.
        p.SS_Crossing_Time = s.SS_Default_Crossing_Time_Seconds;
        ctx.analist.Add(" pilot after default open time, set to   " + Whole(p.SS_Crossing_Time));
        ctx.analist.Add(" " + Date_Text(s.SS_Default_Crossing_Time));
        p.SS_Defaulted = True_Flag;
    }
    p.SS_State = 1;
    Colour_Unless_Speed_Shown(s, Colour_Green);
    return true;
}

bool Check_SS_Exit(Scan_Context& ctx, const Task_Point& row) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    const auto a = Start_Test_Distance(ctx, row);
    if (!a) return false;
    const double R = row.Radius, g = s.GPS_Error;
    const double in = Distance_From(ctx, s.Previous_Fix, row) - g;
    if (in > R) return false; // the previous fix was not inside
    const double out = *a + g;
    if (out < R) return false; // the current fix is not outside
    Record_Start_Crossing(ctx, false, in, out, out - R);

    // Outside the start window the crossing is not taken (and not explained).
    if (p.SS_Crossing_Time > row.Close_Time || p.SS_Crossing_Time < row.Open_Time) return false;
    p.SS_State = 1;
    Colour_Unless_Speed_Shown(s, Colour_Green);
    return true;
}

bool Check_Turnpoint(Scan_Context& ctx, const Task_Point& row) {
    const Program_State& s = ctx.state;
    const double reach = row.Radius + s.GPS_Error;
    if (Distance_From(ctx, s.Current_Fix, row) <= reach) return true;
    if (ctx.vars.Fix_Count < 4) return false;
    return Distance_From(ctx, Interpolate_Point(s), row) <= reach;
}

bool Check_Goal_Cylinder(Scan_Context& ctx, const Task_Point& row) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    // After a separate end of speed section the goal is a cylinder of its
    // own that the pilot must still reach; the end of the speed section
    // keeps its own state and time. Only where the goal row ends the speed
    // section does a reached end of speed section mean a reached goal.
    const bool separate_es = Is_Set(s.ES_Is_Goal, 'N');
    if (!separate_es && p.ES_State >= 0) return true;
    const double R = row.Radius;
    const Long t = s.Current_Fix.Fix_Time;
    const double d = Distance_From(ctx, s.Current_Fix, row);
    if (d > R + s.GPS_Error) return false;

    if (!separate_es) {
        p.ES_State = 1;
        p.ES_Reach_Time = t;
    }
    p.Goal_Speed = s.Current_Fix.Speed;
    Colour_Unless_Speed_Shown(s, Colour_Green);
    p.In_Goal = True_Flag;
    const double f = Distance_From(ctx, s.Previous_Fix, row);
    ctx.analist.Add(" Distance to goal point is " + Num(d));
    ctx.analist.Add(" Difference from radius " + Num(R) + " trackpoint is " + Num(R - d));
    const int64_t dt = Seconds_Between(t, s.Previous_Fix.Fix_Time);
    // The edge was crossed between the two fixes: after the previous fix,
    // which lay outside (the goal time is at least a second after it, so
    // that it also follows the last turnpoint reached there), and not after
    // the current fix (one within the tolerance outside the edge, or a
    // pilot leaving the cylinder, is in goal at its own time). A pilot
    // already inside when the goal became the target is in goal at the
    // first fix tested against it.
    Long m = 0;
    if (f > R) {
        m = Clamp_To_Long(Round_Half_Even(Safe_Ratio(R - d, f - d) * dt));
        if (m > dt - 1) m = static_cast<Long>(dt - 1);
        if (m < 0) m = 0;
    }
    ctx.analist.Add(" Trackpoint Time inside goal " + Date_Text(s, t));
    ctx.analist.Add(" seconds since crossing goal radius " + Whole(m));
    p.Goal_Time = t - m;
    p.Goal_Date = Seconds_To_Local_Date(p.Goal_Time, s.Time_Zone);
    ctx.analist.Add(" assuming pilot crossed at " + Date_Text(p.Goal_Date));
    p.Landed = True_Flag;
    p.Landing_Time = t;
    p.Landing_Date = Seconds_To_Local_Date(t, s.Time_Zone);
    p.Landing_Point = row.Position;
    ctx.analist.Add(" Got to Goal at " + Whole(p.Goal_Time));
    ctx.analist.Add(Date_Text(p.Goal_Date));
    Say_Goal_In_Time(ctx, s.Goal_Closes_Seconds);
    if (Is_Set(s.ES_Is_Goal, 'Y')) Reach_ES_Leading(s);
    return true;
}

bool Check_Goal_Area(Scan_Context& ctx, const Task_Point& row) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    const double R = row.Radius;
    const Long t = s.Current_Fix.Fix_Time;
    const double a = Distance_From(ctx, s.Current_Fix, row);
    if (a >= 2 * R) {
        if (p.Turnpoints_Done == s.Turnpoint_Count && s.Goal_Area_Entered) {
            Colour_Unless_Speed_Shown(s, Colour_Red);
            ctx.analist.Add(" No Goal , leaving area ");
        }
        return false;
    }
    Colour_Unless_Speed_Shown(s, Colour_Blue);
    if (a > R) return false;
    s.Goal_Area_Entered = True_Flag;
    Colour_Unless_Speed_Shown(s, Colour_Yellow);

    auto land_at_goal = [&] {
        p.Landed = True_Flag;
        p.Landing_Time = t;
        p.Landing_Date = Seconds_To_Local_Date(t, s.Time_Zone);
        p.Landing_Point = row.Position;
    };
    if (a < s.GPS_Error) {
        // At the goal point itself: in goal at this fix's own time. The row
        // is not marked reached; the scan stops at its next look at In_Goal.
        Colour_Unless_Speed_Shown(s, Colour_Green);
        p.In_Goal = True_Flag;
        p.Goal_Time = t;
        p.Goal_Date = Seconds_To_Local_Date(t, s.Time_Zone);
        land_at_goal();
        ctx.analist.Add(" Got to Goal at " + Whole(p.Goal_Time));
        ctx.analist.Add(Date_Text(p.Goal_Date));
        Say_Goal_In_Time(ctx, s.Goal_Closes_Seconds);
        Goal_Ends_Speed_Section(s);
        return false;
    }
    if (!Check_Line_Crossing(s, row)) return false;
    Colour_Unless_Speed_Shown(s, Colour_Green);
    p.In_Goal = True_Flag;
    p.Goal_Speed = s.Current_Fix.Speed;
    Calc_Goal_Line_Time(ctx, row);
    land_at_goal();
    ctx.analist.Add(" Crossing Goal Line at " + Date_Text(p.Goal_Date));
    Say_Goal_In_Time(ctx, row.Close_Time);
    Goal_Ends_Speed_Section(s);
    return true;
}

void Calc_Goal_Line_Time(Scan_Context& ctx, const Task_Point& row) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    s.Segment_Colour = Colour_Green;
    p.In_Goal = True_Flag;
    p.Goal_Speed = s.Current_Fix.Speed;
    const Lat_Lon cur = Position_Of(s.Current_Fix), prev = Position_Of(s.Previous_Fix);
    const Long t = s.Current_Fix.Fix_Time;
    const int64_t dt = Seconds_Between(t, s.Previous_Fix.Fix_Time);
    const double a = Get_Distance(cur, prev);
    ctx.analist.Add(" distance when xrossing " + Num(a));
    ctx.analist.Add("time difference " + Whole(dt));
    const double past = Get_Distance_Past_Line(s, row);
    double c = Calc_Dot_Product(Get_Unit_Vector(prev, cur), s.Crossing_Axis);
    if (c == 0.0) c = 0.0001;
    const double q = past / c;
    ctx.analist.Add(" distance passed line " + Num(q));
    const double secs = Safe_Ratio(std::fabs(q), a) * dt;
    const Long m = Clamp_To_Long(Round_Half_Even(secs));
    ctx.analist.Add(" full seconds since crossing " + Whole(m));
    ctx.analist.Add(" seconds since crossing " + Num(secs));
    p.Goal_Time = t - m;
    p.Goal_Date = Seconds_To_Local_Date(p.Goal_Time, s.Time_Zone);
}

bool Check_ES_Entry(Scan_Context& ctx, const Task_Point& row) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    if (ctx.vars.Fix_Count <= 0 || p.ES_State >= 0) return false;
    const double R = row.Radius, g = s.GPS_Error;
    const Long t = s.Current_Fix.Fix_Time;
    const double a = Distance_From(ctx, s.Current_Fix, row);
    Say_Close_To(ctx, "ES", a, R);
    // Already past the ES time at the previous fix: the row is passed with
    // no end-of-speed-section time.
    if (row.Close_Time < s.Previous_Fix.Fix_Time) return true;
    if (Distance_From(ctx, s.Previous_Fix, row) + g < R) return false;
    const double in = a - g;
    if (in > R) return false;

    p.ES_State = 1;
    ctx.analist.Add(" Inside of ES at " + Date_Text(s, t));
    ctx.analist.Add(" distance inside ES is " + Num(in));
    const double diff = R - in;
    ctx.analist.Add(" difference from current to ES is" + Num(diff));
    p.ES_Reach_Time = t - ES_Seconds_Back(ctx, diff);
    Reach_ES_Leading(s);
    p.ES_In_Time = False_Flag;
    if (p.ES_Reach_Time > row.Close_Time) return false;
    p.ES_In_Time = True_Flag;
    p.ES_Crossing_Point = Position_Of(s.Current_Fix);
    Say_ES_Crossed(ctx);
    Colour_Unless_Speed_Shown(s, Colour_Green);
    return true;
}

bool Check_ES_Exit(Scan_Context& ctx, const Task_Point& row) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    if (ctx.vars.Fix_Count <= 0) return false;
    if (p.ES_State >= 0) return true;
    const double R = row.Radius, g = s.GPS_Error;
    const Long t = s.Current_Fix.Fix_Time;
    const double a = Distance_From(ctx, s.Current_Fix, row);
    Say_Close_To(ctx, "ES", a, R);
    if (row.Close_Time < s.Previous_Fix.Fix_Time) return false;
    if (Distance_From(ctx, s.Previous_Fix, row) + g > R) return false;
    p.ES_In_Time = False_Flag;
    if (t > row.Close_Time) return false;
    p.ES_In_Time = True_Flag;
    const double out = a - g;
    if (out < R) return false;

    p.ES_State = 1;
    ctx.analist.Add(" distance outside of ES is " + Num(out));
    const double diff = out - R;
    ctx.analist.Add(" difference from current to ES is" + Num(diff));
    p.ES_Reach_Time = t - ES_Seconds_Back(ctx, diff);
    p.ES_Crossing_Point = Position_Of(s.Current_Fix);
    Say_ES_Crossed(ctx);
    Colour_Unless_Speed_Shown(s, Colour_Green);
    Reach_ES_Leading(s);
    return true;
}

int Check_Target(Scan_Context& ctx, const Task_Point& row) {
    const Program_State& s = ctx.state;
    const std::string_view label = std::string_view(row.Label).substr(0, 2);
    std::string_view kind = label;
    if (row.Marker == "SS")
        kind = "SS";
    else if (row.Marker == "ES")
        kind = Is_Set(s.ES_Is_Goal, 'N') ? "ES" : "GO";
    if (label == "OP") kind = "OP";

    auto by_approach = [&](bool (*entry)(Scan_Context&, const Task_Point&),
                           bool (*exit)(Scan_Context&, const Task_Point&)) {
        if (Is_Set(row.Approach, 'O')) return entry(ctx, row);
        if (Is_Set(row.Approach, 'I')) return exit(ctx, row);
        return false;
    };
    const bool cylinder_es = Is_Set(s.Use_Cyl_ES, 'Y');
    if (kind == "TO") return Check_Takeoff(ctx, row) ? Row_Counted : Row_Pending;
    if (kind == "SS") {
        if (Is_Set(s.First_SS_Only, 'Y') && s.Current_Pilot.SS_State >= 0) return Row_Pending;
        return by_approach(Check_SS_Entry, Check_SS_Exit) ? Row_Reached : Row_Pending;
    }
    if (kind == "ES") {
        const bool reached =
            cylinder_es ? by_approach(Check_ES_Entry, Check_ES_Exit) : Check_Goal_Area(ctx, row);
        return reached ? Row_Reached : Row_Pending;
    }
    if (kind == "GO") {
        const bool reached =
            cylinder_es ? Check_Goal_Cylinder(ctx, row) : Check_Goal_Area(ctx, row);
        return reached ? Row_Reached : Row_Pending;
    }
    return Check_Turnpoint(ctx, row) ? Row_Counted : Row_Pending;
}

} // namespace qv
