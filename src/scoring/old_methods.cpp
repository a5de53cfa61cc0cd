/*
 * Scans a track against take-off, start, turnpoints and goal, in fixed or any order, and then
 * builds the score display from what the scan left. Scan_Old reads the fixes and hands them to
 * Test_Fixed_Order or Test_Any_Order, whose checks write times, flags and closest approaches into
 * Current_Pilot. Show_Old_Score runs afterwards, walks those times in task order and adds up the
 * distance. In the point arrays entries 1 to Turnpoint_Count are the turnpoints and the next one
 * is the goal. Crossing tests compare Current_Fix with Previous_Fix, which the loop shifts only
 * after testing.
 */
#include "old_methods.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "flight_measures.h"
#include "leading.h"
#include "scan_steps.h"
#include "score_file.h"
#include "track_colours.h"
#include "track_reader.h"

#include <cmath>

namespace qv {

namespace {

// The band around the start cylinder's edge within which the start tests
// say how close the pilot is.
constexpr double Close_Band_Km = 0.2;
constexpr double Marker_Circle_Km = 0.04;
constexpr double Start_Marker_Km = 0.02;

// Fixed_Order seeks one turnpoint at a time; Any_Order tests those still open at each fix and
// leaves the order to the display.
enum class Method { Fixed_Order, Any_Order };

bool Is(Flag f) {
    return f != False_Flag;
}

// A per-point array entry; a wrong index must not reach outside the table.
template <class T> T& At(Point_Array<T>& a, int i) {
    // Index 12 becomes 9 and -1 becomes 0, so a wrong index reads or writes a real entry of
    // another point instead of failing.
    return a[static_cast<size_t>(i < 0 ? 0 : i > 9 ? 9 : i)];
}
template <class T> const T& At(const Point_Array<T>& a, int i) {
    return a[static_cast<size_t>(i < 0 ? 0 : i > 9 ? 9 : i)];
}

std::string Num(double v) {
    return Format_Double(v);
}

double Distance_To(const Track_Fix& fix, const Lat_Lon& centre) {
    return Get_Distance(Position_Of(fix), centre);
}

void Colour_Unless_Speed_Shown(Program_State& s, Long colour) {
    if (Is_Set(s.Use_Speed, 'N')) s.Segment_Colour = colour;
}

// Keeps the current fix as the closest approach to entry i when it is
// strictly closer. True when it was.
bool Keep_Closest(Program_State& s, int i, double d) {
    Pilot_State& p = s.Current_Pilot;
    // On a tie the earlier fix stays. The negated form also turns away a distance that is not a
    // number.
    if (!(d < At(p.Closest_Distance, i))) return false;
    At(p.Closest_Distance, i) = d;
    At(p.Closest_Fix, i) = Position_Of(s.Current_Fix);
    return true;
}

// The whole seconds (rounded down) it takes to fly km at the fix's speed.
// A fix without speed (two fixes at the same place) gives 0: the crossing is
// taken at the fix itself.
Long Seconds_At_Fix_Speed(const Program_State& s, double km) {
    // 0.11 km at 40 km/h is 9.9 s and gives 9. A negative distance rounds away from zero: -0.004
    // km is -0.36 s and gives -1.
    return Clamp_To_Long(std::floor(Safe_Ratio(km, s.Current_Fix.Speed) * 3600.0));
}

// The landing is put at Goal_Point's position, not at the fix, and takes the time of the fix
// rather than the worked-out Goal_Time.
void Set_Goal_Landing(Program_State& s) {
    Pilot_State& p = s.Current_Pilot;
    const Long t = s.Current_Fix.Fix_Time;
    p.Landed = True_Flag;
    p.Landing_Time = t;
    p.Landing_Date = Seconds_To_Local_Date(t, s.Time_Zone);
    p.Landing_Point = s.Goal_Point.Position;
}

void Say_Goal_In_Time(Scan_Context& ctx) {
    Pilot_State& p = ctx.state.Current_Pilot;
    // Goal_Time has to be set before this call. A time equal to the closing time is already too
    // late.
    if (p.Goal_Time < ctx.state.Goal_Closes_Seconds) {
        ctx.analist.Add(" And within Goal Time ");
        p.Goal_In_Time = True_Flag;
    }
}

void Say_Got_To_Goal(Scan_Context& ctx) {
    const Pilot_State& p = ctx.state.Current_Pilot;
    ctx.analist.Add(" Got to Goal at " + Format_Long(p.Goal_Time));
    ctx.analist.Add(Date_Text(p.Goal_Date));
}

void Set_Goal_Time(Program_State& s, Long t) {
    Pilot_State& p = s.Current_Pilot;
    p.Goal_Time = t;
    p.Goal_Date = Seconds_To_Local_Date(t, s.Time_Zone);
}

// The start test the settings ask for: entering ("O") or leaving ("I").
void Check_Start_Old(Scan_Context& ctx) {
    const std::string& approach = ctx.state.SS_From_Inside_Or_Outside;
    if (Is_Set(approach, 'O'))
        Check_SS_Entry_Old(ctx, 1);
    else if (Is_Set(approach, 'I'))
        Check_SS_Exit_Old(ctx, 1);
}

void Check_Start_Crossing(Scan_Context& ctx, Integer k, bool entering) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    const Track_Fix& fix = s.Current_Fix;
    const double d = Distance_To(fix, At(s.Turnpoint_Table, k).Position);
    // Check_Start_Old passes 1 for k, so while the start is sought the approach to turnpoint 1 is
    // recorded. Show_Old_Start needs it to score a pilot who missed the start.
    if (Keep_Closest(s, k, d)) p.Closest_To_Target = d;

    // A crossing is a step between two fixes, and at the first fix there is no previous one to
    // compare with.
    if (ctx.vars.Fix_Count < 1) return;
    if (Is_Set(s.First_SS_Only, 'Y') && p.SS_State >= 0) return;
    const Lat_Lon& centre = s.SS_Point.Position;
    const double R = s.SS_Point.Radius, e = s.GPS_Error;
    const double c = Distance_To(fix, centre);
    const Long t = fix.Fix_Time;
    if (std::fabs(c - R) < Close_Band_Km)
        ctx.analist.Add(" Close to SS " + Num(c) + " " + Date_Text(s, t));

    auto in_window = [&](Long time) {
        return s.SS_Time_Open_Seconds <= time && time <= s.SS_Time_Close_Seconds;
    };
    // Both fixes have to lie in the window, its ends included. A step from before the opening to
    // after it gives no start, even if it crosses the edge.
    if (!in_window(s.Previous_Fix.Fix_Time) || !in_window(t)) return;
    const double before = Distance_To(s.Previous_Fix, centre);
    // With R = 5 and e = 0.01, entering needs a previous distance of at least 4.99 and a current
    // one of at most 5.01. Leaving needs at most 4.99 before and at least 5.01 now.
    if (entering ? !(before + e >= R && c - e <= R) : !(before + e <= R && c - e >= R)) return;

    p.SS_State = 1;
    const double l = c - e;
    double m = 0;
    if (entering) {
        ctx.analist.Add(" Inside of SS at " + Date_Text(s, t));
        ctx.analist.Add(" distance inside SS is " + Num(l));
        // The crossing test has made sure that m is not negative in either direction. Entering
        // with R = 5, e = 0.01 and c = 4.9 gives l = 4.89 and m = 0.11; at 40 km/h the start is
        // then timed 9 seconds before the fix.
        m = R - l;
    } else {
        ctx.analist.Add(" Outside of SS at " + Date_Text(s, t));
        ctx.analist.Add(" distance outside of SS is " + Num(l));
        m = l - R;
    }
    ctx.analist.Add(" difference from current to SS is" + Num(m));
    const Long back = Seconds_At_Fix_Speed(s, m);
    ctx.analist.Add(" Speed crossing SS is " + Num(fix.Speed));
    ctx.analist.Add(" Seconds since crossing SS " + Format_Long(back));

    p.SS_Crossing_Time = Clamp_To_Long(static_cast<double>(t) - back);
    // Start_Leading copies SS_Crossing_Time, so it has to follow the line that sets it.
    Start_Leading(s);
    // Only the time is carried back to the edge; the crossing point stays at the fix itself.
    p.SS_Crossing_Point = Position_Of(fix);
    ctx.analist.Add(" Crossed CYL SS at " + Date_Text(s, p.SS_Crossing_Time));
    ctx.analist.Add(" In GPS time " + Format_Long(p.SS_Crossing_Time));
    Colour_Unless_Speed_Shown(s, Colour_Green);
}

// The first turnpoint not yet accepted, 0 when all are.
Integer First_Open_Turnpoint(const Program_State& s) {
    // The cap of 8 leaves entry 9, the last that At can reach, for the goal behind eight
    // turnpoints.
    for (Integer i = 1; i <= s.Turnpoint_Count && i <= 8; ++i)
        if (!Is(At(s.Current_Pilot.Turnpoint_Accepted, i))) return i;
    return 0;
}

// Method 1 at one fix. n is what the turnpoint search found last (0: none);
// it colours the track while the speed does not.
void Test_Fixed_Order(Scan_Context& ctx, Integer& n) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    if (!Is(p.Takeoff_Ok)) {
        // The fix that makes the take-off is used up by it; turnpoints and goal are looked at from
        // the next fix on.
        Check_Takeoff_Old(ctx, 1);
        return;
    }
    if (Is_Set(s.First_SS_Only, 'Y')) {
        // Only a task with a start waits for it: without a start row no
        // start can ever be taken, and no turnpoint would be sought.
        if (p.SS_State < 0 && Is(s.SS_Used)) {
            Check_Start_Old(ctx);
            return;
        }
    } else {
        // Every crossing in the start window re-times the start.
        Check_Start_Old(ctx);
    }
    // The search runs afresh at each fix that gets here, so a turnpoint accepted now hands over to
    // the next one at the following fix. The goal is tested only when no turnpoint is open.
    n = First_Open_Turnpoint(s);
    if (n > 0)
        Check_Turnpoint_Old(ctx, n);
    else if (!Is(p.In_Goal))
        Check_Goal_Old(ctx);
}

// Method 2 at one fix: everything, in any order.
void Test_Any_Order(Scan_Context& ctx) {
    // No step returns early, so one fix can make the take-off, the start and a turnpoint together.
    // Points taken in the wrong order are kept here with their first reach time;
    // Show_Old_Turnpoints_And_Goal sorts them out by comparing times.
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    if (!Is(p.Takeoff_Ok)) Check_Takeoff_Old(ctx, 1);
    if (!(Is_Set(s.First_SS_Only, 'Y') && p.SS_State >= 0)) Check_Start_Old(ctx);
    for (Integer i = 1; i <= s.Turnpoint_Count && i <= 8; ++i)
        if (!Is(At(p.Turnpoint_Accepted, i))) Check_Turnpoint_Old(ctx, i);
    if (!Is(p.In_Goal)) Check_Goal_Old(ctx);
}

// Method 1 without the speed colours: the track shows which turnpoint is
// being sought.
void Colour_By_Turnpoint_Sought(Program_State& s, Integer n) {
    switch (n) {
    case 1:
        s.Segment_Colour = Colour_Blue;
        break;
    case 2:
        s.Segment_Colour = Colour_Yellow;
        break;
    case 3:
        s.Segment_Colour = Colour_Magenta;
        break;
    case 4:
        s.Segment_Colour = Walk_Cyan;
        break;
    // With no turnpoint open, or one beyond the fourth, the colour set by the tests or left from
    // before stays.
    default:
        break;
    }
}

Scan_End Scan_Old(Scan_Context& ctx, const std::string& folder, const std::string& file_name,
                  Method method) {
    Program_State& s = ctx.state;
    Scan_Variables& v = ctx.vars;
    Pilot_State& p = s.Current_Pilot;

    // Set before the caption, which prints the pilot number.
    p.Pilot_Number = Pilot_Number_From_File(file_name);
    ctx.map.Unload();
    ctx.map.Set_Caption(method == Method::Fixed_Order ? Fixed_Order_Caption(s)
                                                      : Any_Order_Caption(s));
    v.First_Used_Segment = 0;
    v.Segment_Count = 0;

    Track_Reader reader;
    if (!Begin_Track_Scan(ctx, reader, folder, file_name)) return Scan_End::Unreadable;

    const bool choose_segments = Is_Set(s.Multi_Track, 'N');
    Integer sought = 0;
    Scan_End end = Scan_End::Track_End;
    bool any_fix = false;
    while (!reader.At_End() && !Is(p.In_Goal)) {
        if (!Read_Next_Fix(ctx, reader)) {
            end = Scan_End::Corrupt_Data;
            break;
        }
        any_fix = true;
        Track_Fix& fix = s.Current_Fix;

        // Returns at once, past the landing below, so the refused segment's fix does not become
        // the landing place.
        if (choose_segments && Choose_Track(ctx) == Segment_Choice::Stop)
            return Scan_End::Segment_Refused;
        // The speed has to be in the fix before the time checks, which print it, and before the
        // tests, which divide by it to time a crossing.
        fix.Speed = Calc_Fix_Speed(s);
        if (Check_Cut_Off_Old(ctx)) {
            end = Scan_End::Cut_Off;
            break;
        }
        if (Check_Stop_Flying_Old(ctx)) {
            end = Scan_End::Stop_Flying;
            break;
        }

        if (method == Method::Fixed_Order)
            Test_Fixed_Order(ctx, sought);
        else
            Test_Any_Order(ctx);

        if (v.Fix_Count > 0) {
            Check_Fix_Speed(s, ctx.analist);
            // This comes after the tests, so for turnpoints 1 to 4 it replaces any colour they
            // chose. While the goal is sought the goal test's own colours show.
            if (method == Method::Fixed_Order && Is_Set(s.Use_Speed, 'N'))
                Colour_By_Turnpoint_Sought(s, sought);
            Draw_Track_Segment(ctx);
        }
        ++v.Fix_Count;
        s.Second_Previous_Fix = s.Previous_Fix;
        s.Previous_Fix = fix;
    }
    // The goal tests have already set a landing at the goal, so a pilot in goal leaves before the
    // placing below.
    if (Is(p.In_Goal)) return Scan_End::In_Goal;
    // A pilot out of goal is placed at the last fix read, as every scan
    // does, whether the track ended or the cut-off, the stop-flying time or
    // a corrupted line stopped the scan, so Accept's landing pins never show
    // the reset position.
    if (any_fix && !Is(p.Landed)) Land_At_Current_Fix(s);
    return end;
}

std::string Caption_Text(const Program_State& s) {
    return "RACE_TASK_ID " + Format_Long(s.Race_XML_Task_ID) + " TASK " +
           Format_Long(s.Task_Number) + " PILOT " + Format_Long(s.Current_Pilot.Pilot_Number);
}

void Mark_Turnpoint_Check(Old_Score_Display& display, Integer i, bool accepted) {
    Verdict_Box& box = Place_Check_Box(display, Verdict_Kind::Turnpoint, i, i);
    box.Ticked = accepted;
    box.Colour = accepted ? Walk_Green : Walk_Red;
    box.Caption = accepted ? " TP " + Format_Long(i) + " accepted" : "Missed TP" + Format_Long(i);
}

// Adds what is left of a leg after the closest approach; never negative.
double Partial_Leg(double leg, double closest) {
    // This is the part of the leg credited as flown: a leg of 30 km with a closest approach of 12
    // km gives 18. A pilot who came no nearer than 35 km gets 0, not -5.
    const double partial = leg - closest;
    return partial < 0 ? 0 : partial;
}

// The start row of the display. False when the start was missed (the walk
// ends there).
bool Show_Old_Start(Program_State& s, Old_Score_Display& d) {
    Pilot_State& p = s.Current_Pilot;
    Verdict_Box& box = Place_Check_Box(d, Verdict_Kind::Start, 0, 0);
    if (p.SS_State >= 0) {
        d.Lines.push_back(s.SS_Name + " START of Speed Section OK  " +
                          Date_Text(s, p.SS_Crossing_Time));
        if (Is(p.SS_Defaulted)) {
            d.Lines.push_back("Pilot after Default SS Crossing ");
            d.Lines.push_back(" Pilot set to default SS time");
        }
        box.Ticked = true;
        box.Colour = Walk_Green;
        box.Caption = "SS OK";
        Add_Mark(d, Map_Mark::Shape::Point_Marker, p.SS_Crossing_Point, {}, Walk_White,
                 Start_Marker_Km);
        Add_Mark(d, Map_Mark::Shape::Line, s.SS_Point.Position, p.SS_Crossing_Point, Walk_White);
        return true;
    }
    d.Lines.push_back(s.SS_Name + "Missed SS");
    const double R = s.SS_Point.Radius;
    // With a start radius of 5 km, a closest approach of 2 km to turnpoint 1 is raised to 5. A
    // first leg of 30 km then scores 25 km instead of 28.
    if (At(p.Closest_Distance, 1) < R) {
        // Turnpoint 1 lies inside the start cylinder: nothing of it counts
        // nearer than the start's edge.
        At(p.Closest_Distance, 1) = R;
        d.Lines.push_back(" Closest Distance reset to " + Num(R) + " km");
        p.Target_Index = 2;
        for (int i = 1; i <= s.Turnpoint_Count && i <= 9; ++i)
            At(p.Turnpoint_Accepted, i) = False_Flag;
    }
    p.Turnpoints_Done = 0;
    // Goal is withdrawn along with the turnpoints, so Show_Old_Score goes on to mark
    // Reference_Point, which is still the take-off point in this case.
    p.In_Goal = False_Flag;
    p.Distance = Partial_Leg(At(s.Leg_Distances, 1), At(p.Closest_Distance, 1));
    box.Ticked = false;
    box.Colour = Walk_Red;
    box.Caption = "Missed SS";
    return false;
}

// The turnpoints and the goal of the display.
void Show_Old_Turnpoints_And_Goal(Program_State& s, Old_Score_Display& d) {
    Pilot_State& p = s.Current_Pilot;
    const Integer n = s.Turnpoint_Count;
    bool all_made = true;
    for (Integer i = 1; i <= n && i <= 8; ++i) {
        // A turnpoint counts only when reached strictly later than the one before it, or than the
        // take-off for the first. If turnpoint 2 was reached at 1000 s and turnpoint 1 at 1500 s,
        // turnpoint 1 is accepted and turnpoint 2 shown as missed.
        if (d.Last_Accepted_Time < At(p.Turnpoint_Reach_Time, i) &&
            Is(At(p.Turnpoint_Accepted, i))) {
            d.Last_Accepted_Time = At(p.Turnpoint_Reach_Time, i);
            Mark_Turnpoint_Check(d, i, true);
            p.Turnpoints_Done += 1;
            p.Distance += At(s.Leg_Distances, i);
            d.Lines.push_back(" Accepted Cylinder " + Format_Long(i));
            all_made = true;
            continue;
        }
        Mark_Turnpoint_Check(d, i, false);
        d.Last_Accepted_Time = Never_Accepted_Time;
        d.Lines.push_back("Missed TP " + Format_Long(i));
        if (all_made) {
            // Only the first turnpoint missed adds what is left of its leg.
            d.Lines.push_back(" by " + Num(At(p.Closest_Distance, i)) + " kms");
            // With legs of 20, 30 and 25 km, turnpoint 1 made and turnpoint 2 missed by 12 km, the
            // distance is 20 + 18 = 38 km. Once all_made is cleared, further misses add nothing.
            p.Distance += Partial_Leg(At(s.Leg_Distances, i), At(p.Closest_Distance, i));
            p.Reference_Point = At(p.Closest_Fix, i);
            // Entry i of the point arrays goes with Target_Index i + 1, which is why the goal,
            // entry n + 1, gets n + 2 below.
            p.Target_Index = static_cast<Integer>(i + 1);
            p.Closest_To_Target = At(p.Closest_Distance, i);
            all_made = false;
        }
    }

    const int g = n + 1;
    Place_Check_Box(d, Verdict_Kind::Goal, 0, static_cast<Integer>(g));
    Place_Check_Box(d, Verdict_Kind::Goal_Time, 0, static_cast<Integer>(g));
    Verdict_Box& goal = *d.Find(Verdict_Kind::Goal);
    Verdict_Box& in_time = *d.Find(Verdict_Kind::Goal_Time);
    // Reaching goal during the scan is not enough: its time must also be later than that of the
    // last accepted turnpoint. In the any-order scan the goal may have been reached too early.
    if (Is(p.In_Goal) && d.Last_Accepted_Time < p.Goal_Time) {
        d.Lines.push_back(" Got to Goal ");
        goal.Ticked = true;
        goal.Colour = Walk_Yellow;
        goal.Caption = "Got to Goal";
        p.Distance += At(s.Leg_Distances, g);
        if (Is(p.Goal_In_Time)) {
            in_time.Ticked = true;
            in_time.Colour = Walk_Green;
            goal.Caption = " In GOAL in Time";
            goal.Colour = Walk_Green;
            d.Lines.push_back(" Goal Time " + Date_Text(p.Goal_Date));
        } else {
            in_time.Ticked = false;
            goal.Caption = "In Goal out of Time";
            d.Lines.push_back(" Not in Time ");
        }
        return;
    }
    in_time.Visible = false;
    goal.Ticked = false;
    goal.Caption = "Missed Goal";
    goal.Colour = Walk_Red;
    d.Lines.push_back(" Missed Goal ");
    // The goal leg earns a part only if no turnpoint was missed; otherwise the missed turnpoint's
    // leg has already closed the distance.
    if (all_made) {
        d.Lines.push_back(" by " + Num(At(p.Closest_Distance, g)) + " kms");
        p.Distance += Partial_Leg(At(s.Leg_Distances, g), At(p.Closest_Distance, g));
        p.Reference_Point = At(p.Closest_Fix, g);
        p.Target_Index = static_cast<Integer>(n + 2);
        p.Closest_To_Target = At(p.Closest_Distance, g);
    }
}

// A fix after a time limit (the cut-off, stop flying): the operator is
// asked, or, when ask is false, the scan stops at once. carry_on is the
// answer that goes on; Cancel gives a zero score. True = stop the scan.
bool Check_Late_Fix(Scan_Context& ctx, Long limit, const char* heading, const char* choices,
                    bool ask, Answer carry_on, Flag Pilot_State::*stopped) {
    Program_State& s = ctx.state;
    const Track_Fix& fix = s.Current_Fix;
    if (fix.Fix_Time <= limit) return false;
    const std::string speed = Num(fix.Speed);
    ctx.analist.Add(" Still airborne ? at " + Date_Text(s, fix.Fix_Time));
    ctx.analist.Add(" Speed " + speed);
    // The preset answer is the one that stops: Yes for the cut-off, where No carries on, and No
    // for stop flying, where Yes does. Without a question the scan therefore ends here and the
    // score so far is kept.
    Answer a = carry_on == Answer::Yes ? Answer::No : Answer::Yes;
    if (ask)
        a = ctx.services.prompter->Message_Box(std::string(heading) + "\n\r Speed " + speed +
                                                   "\n\r" + choices,
                                               Buttons::Yes_No_Cancel);
    if (a == carry_on) {
        // Carrying on turns the track red, so the part flown after the limit can be told apart
        // unless a later test picks another colour.
        s.Segment_Colour = Colour_Red;
        return false;
    }
    if (a != Answer::Yes && a != Answer::No) Reset_Pilot_Score(s); // Cancel: a zero score
    // The flag is set after the reset, so a zero score still records why the scan stopped.
    s.Current_Pilot.*stopped = True_Flag;
    return true;
}

} // namespace

std::string Fixed_Order_Caption(const Program_State& state) {
    return Caption_Text(state);
}

std::string Any_Order_Caption(const Program_State& state) {
    return " " + Caption_Text(state);
}

Scan_End Scan_Track_Fixed_Order(Scan_Context& ctx, const std::string& folder,
                                const std::string& file_name) {
    return Scan_Old(ctx, folder, file_name, Method::Fixed_Order);
}

Scan_End Scan_Track_Any_Order(Scan_Context& ctx, const std::string& folder,
                              const std::string& file_name) {
    return Scan_Old(ctx, folder, file_name, Method::Any_Order);
}

void Check_Takeoff_Old(Scan_Context& ctx, Integer k) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    const Track_Fix& fix = s.Current_Fix;
    // The approach is recorded before any test can return, so fixes that make no take-off count
    // towards it too.
    Keep_Closest(s, k, Distance_To(fix, At(s.Turnpoint_Table, k).Position));

    const Task_Point& takeoff = s.Takeoff_Point;
    if (Distance_To(fix, takeoff.Position) > takeoff.Radius + s.GPS_Error) return;
    ctx.analist.Add(" within  takeoff area ");
    const Long t = fix.Fix_Time;
    // Both ends of the window count. Place, time and speed have to be right at the same fix, so a
    // pilot waiting in the area below Min_Speed has not taken off yet.
    if (t < s.Takeoff_Window_Opens_Seconds || t > s.Takeoff_Window_Closes_Seconds) return;
    if (fix.Speed < s.Min_Speed) return;

    p.Takeoff_Ok = True_Flag;
    p.Takeoff_Time = t;
    p.Takeoff_Date = Seconds_To_Local_Date(t, s.Time_Zone);
    ctx.analist.Add(" Take off " + Date_Text(p.Takeoff_Date) + " Speed " + Num(fix.Speed));
    // A take-off point marked SS is the start as well. Take-off time and start time are then the
    // same, with no edge crossing needed, provided the start window is open.
    if (takeoff.Marker == "SS" && s.SS_Time_Open_Seconds <= t && t <= s.SS_Time_Close_Seconds) {
        p.SS_Crossing_Time = t;
        p.SS_State = 1;
        Start_Leading(s);
    }
    s.Segment_Colour = Colour_Green;
}

void Check_SS_Entry_Old(Scan_Context& ctx, Integer k) {
    Check_Start_Crossing(ctx, k, true);
}

void Check_SS_Exit_Old(Scan_Context& ctx, Integer k) {
    Check_Start_Crossing(ctx, k, false);
}

void Check_Turnpoint_Old(Scan_Context& ctx, Integer i) {
    Program_State& s = ctx.state;
    const Task_Point& tp = At(s.Turnpoint_Table, i);
    const double d = Distance_To(s.Current_Fix, tp.Position);
    Keep_Closest(s, i, d);
    const double reach = tp.Radius + s.GPS_Error;
    bool reached = d < reach;
    // When the fix itself misses, the point from Interpolate_Point is tried too, so a cylinder
    // clipped between fixes can count. It is left alone until more than three fixes have been
    // handled.
    if (!reached && ctx.vars.Fix_Count > 3)
        reached = Distance_To(Interpolate_Point(s), tp.Position) < reach;
    if (reached) Mark_Turnpoint_Reached_Old(s, i);
}

// The reach time is that of the fix, even when it was the interpolated point that met the
// cylinder. Turnpoints_Done is not touched; Show_Old_Score counts it from zero.
void Mark_Turnpoint_Reached_Old(Program_State& state, Integer i) {
    Pilot_State& p = state.Current_Pilot;
    At(p.Turnpoint_Accepted, i) = True_Flag;
    At(p.Turnpoint_Reach_Time, i) = state.Current_Fix.Fix_Time;
}

void Check_Goal_Old(Scan_Context& ctx) {
    if (Is_Set(ctx.state.Use_Cyl_ES, 'Y'))
        Check_Goal_Cylinder_Old(ctx);
    else
        Check_Goal_Area_Old(ctx);
}

void Check_Goal_Cylinder_Old(Scan_Context& ctx) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    if (p.ES_State >= 0) return;
    const Track_Fix& fix = s.Current_Fix;
    const double R = s.ES_Point.Radius;
    const double c = Distance_To(fix, s.ES_Point.Position);
    // The goal's approach goes into the entry after the last turnpoint, where the display looks
    // for it when the goal is missed.
    Keep_Closest(s, s.Turnpoint_Count + 1, c);
    if (c > R + s.GPS_Error) return;

    const Long t = fix.Fix_Time;
    p.ES_State = 1;
    p.Goal_Speed = fix.Speed;
    // ES_Reach_Time keeps the time of the fix, while Goal_Time below is carried to the edge of the
    // cylinder.
    p.ES_Reach_Time = t;
    Colour_Unless_Speed_Shown(s, Colour_Green);
    p.In_Goal = True_Flag;
    ctx.analist.Add(" Distance to goal point is " + Num(c));
    ctx.analist.Add(" Difference from radius " + Num(R) + " trackpoint is " + Num(R - c));
    // Negative for a fix outside the radius but within the GPS error: the
    // crossing is then after the fix.
    const Long back = Seconds_At_Fix_Speed(s, R - c);
    ctx.analist.Add(" Speed m/s into goal is " + Num(fix.Speed / 3.6));
    ctx.analist.Add(" Trackpoint Time inside goal " + Date_Text(s, t));
    ctx.analist.Add(" seconds since crossing goal radius " + Format_Long(back));
    // With R = 1, a fix at 0.92 km and 40 km/h is 7.2 s past the edge, so 7 s are taken off. At
    // 1.004 km, allowed by a GPS error of 0.01, back is -1 and the goal time falls one second
    // after the fix.
    Set_Goal_Time(s, Clamp_To_Long(static_cast<double>(t) - back));
    ctx.analist.Add(" assuming pilot crossed at " + Date_Text(p.Goal_Date));
    Set_Goal_Landing(s);
    Say_Got_To_Goal(ctx);
    if (p.Goal_Time < s.Goal_Closes_Seconds) {
        Say_Goal_In_Time(ctx);
        p.Goal_Speed = fix.Speed;
    }
}

void Check_Goal_Area_Old(Scan_Context& ctx) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    const Track_Fix& fix = s.Current_Fix;
    double c = Distance_To(fix, s.ES_Point.Position);
    // Any approach counts here, before the range tests, so a pilot who never comes near the goal
    // still gets a reference point.
    if (s.Use_Closest_Distance == "Y" && c < p.Closest_To_Target) {
        p.Closest_To_Target = c;
        p.Reference_Point = Position_Of(fix);
    }
    // The distance passes through narrowing zones: beyond Scan_Range nothing more is tested,
    // inside it the track turns blue, and inside Radius yellow. Only within Radius is the line
    // tested, which matches its half length.
    if (c >= s.Goal_Point.Scan_Range) {
        if (p.Turnpoints_Done == s.Turnpoint_Count && Is(s.Goal_Area_Entered)) {
            Colour_Unless_Speed_Shown(s, Colour_Red);
            ctx.analist.Add(" No Goal , leaving area ");
        }
        return;
    }
    Colour_Unless_Speed_Shown(s, Colour_Blue);
    if (c > s.Goal_Point.Radius) return;
    s.Goal_Area_Entered = True_Flag;
    Colour_Unless_Speed_Shown(s, Colour_Yellow);

    const Long t = fix.Fix_Time;
    // So close to the centre the direction from it to the fix means little, so the line test,
    // which rests on that direction, is passed by.
    if (c < s.GPS_Error) {
        // At the goal point itself: in goal at this fix's time.
        Colour_Unless_Speed_Shown(s, Colour_Green);
        p.In_Goal = True_Flag;
        p.Goal_Speed = fix.Speed;
        Set_Goal_Time(s, t);
        Set_Goal_Landing(s);
        Say_Got_To_Goal(ctx);
        Say_Goal_In_Time(ctx);
        return;
    }
    // The call changes c: it goes in as the distance to the centre and comes back as the distance
    // from the line. The seconds below must use the second value, or a crossing far from the
    // centre would be timed too early.
    if (!Check_Goal_Line_Old(s, c)) return;
    Colour_Unless_Speed_Shown(s, Colour_Green);
    p.In_Goal = True_Flag;
    Set_Goal_Landing(s);
    ctx.analist.Add(" Distance after crossing goal line " + Num(c));
    const Long back = Seconds_At_Fix_Speed(s, c);
    ctx.analist.Add(" Speed m/s into goal is " + Num(fix.Speed / 3.6));
    ctx.analist.Add("  Timestamp after crossing goal line " + Date_Text(s, t));
    ctx.analist.Add(" seconds since crossing goal radius " + Format_Long(back));
    Set_Goal_Time(s, Clamp_To_Long(static_cast<double>(t) - back));
    ctx.analist.Add(" Crossing Goal Line at " + Date_Text(p.Goal_Date));
    p.Goal_Speed = fix.Speed;
    Say_Goal_In_Time(ctx);
}

// Tells from Vector_1, which Set_Goal_Line must have filled, whether the fix is on the line or the
// last step crossed it. c is replaced only when the answer is true.
bool Check_Goal_Line_Old(const Program_State& state, double& c) {
    const Lat_Lon& D = state.Goal_Point.Vector_1;
    const Lat_Lon& centre = state.ES_Point.Position;
    const Track_Fix& now = state.Current_Fix;
    const Track_Fix& before = state.Previous_Fix;
    Lat_Lon u{now.Lat - centre.Lat, Lon_Difference(now.Lon, centre.Lon)};
    Normalize_Vector(u);
    const double along = Calc_Dot_Product(D, u);
    // Both vectors have unit length, so along is the cosine of the angle between leg and fix. A
    // fix 0.3 km from the centre with a cosine of 0.5 is 0.15 km past the line; a negative value
    // is still before it.
    const double past = along * c; // signed distance from the line
    const Lat_Lon from_before{before.Lat - centre.Lat, Lon_Difference(before.Lon, centre.Lon)};
    // The product is negative when the two fixes lie on opposite sides. Only the sign matters, so
    // from_before needs no normalizing.
    if (std::fabs(past) < state.GPS_Error || Calc_Dot_Product(D, from_before) * along < 0) {
        c = std::fabs(past);
        return true;
    }
    return false;
}

// The question is put only when Auto_Score is N; otherwise the first fix after the cut-off ends
// the scan.
bool Check_Cut_Off_Old(Scan_Context& ctx) {
    const Program_State& s = ctx.state;
    return Check_Late_Fix(ctx, s.Cut_Off_Time_Seconds, "Airborne after Cut Off Time ",
                          " Yes - Score Pilot up to here / No - carry on / Cancel - Zero Score ",
                          Is_Set(s.Auto_Score, 'N'), Answer::No, &Pilot_State::Stopped_At_Cut_Off);
}

// Here Yes carries on, the reverse of the cut-off question, and Auto_Score does not suppress the
// question.
bool Check_Stop_Flying_Old(Scan_Context& ctx) {
    return Check_Late_Fix(ctx, ctx.state.Stop_Flying_Seconds, "Airborne after Stop Flying ",
                          " Yes - carry on / No - Score Pilot up to here / Cancel - Zero Score ",
                          true, Answer::Yes, &Pilot_State::Stopped_At_Stop_Flying);
}

Old_Score_Display Show_Old_Score(Program_State& state, Race_Pilot_Data* race) {
    Old_Score_Display d;
    Reset_Score_Display(d);
    Pilot_State& p = state.Current_Pilot;
    // Take-off stands in as the reference point until a missed turnpoint or goal replaces it with
    // its closest fix.
    p.Reference_Point = state.Takeoff_Point.Position;
    p.Turnpoints_Done = 0;
    d.Window_Caption = "Cylinder based Score of Pilot " + Format_Long(p.Pilot_Number);
    Ask_Race_For_Pilot(state, race);

    d.Lines.push_back(" Using complete track log ");
    // A made take-off replaces this value with its own time, which the first turnpoint then has to
    // beat.
    d.Last_Accepted_Time = 99999999;
    p.Distance = 0;
    p.Target_Index = 2;
    Verdict_Box& takeoff = Place_Check_Box(d, Verdict_Kind::Takeoff, 0, 0);
    if (!Is(p.Takeoff_Ok)) {
        d.Lines.push_back(" Not in Take-Off Window ");
        takeoff.Ticked = false;
        takeoff.Colour = Walk_Red;
        takeoff.Caption = "TO Invalid";
    } else {
        d.Lines.push_back(" Took off " + Date_Text(p.Takeoff_Date));
        d.Last_Accepted_Time = p.Takeoff_Time;
        takeoff.Ticked = true;
        takeoff.Colour = Walk_Green;
        takeoff.Caption = "TO Accepted";
        // A task without a start goes straight to the turnpoints. With one, a missed start ends
        // the walk, and the distance is what Show_Old_Start left.
        if (!Is(state.SS_Used) || Show_Old_Start(state, d)) Show_Old_Turnpoints_And_Goal(state, d);
    }

    // The red circle shows where the pilot's distance was measured from: the closest fix to the
    // point missed, or the take-off if the walk never got that far.
    if (!Is(p.In_Goal))
        Add_Mark(d, Map_Mark::Shape::Solid_Circle, p.Reference_Point, {}, Walk_Red,
                 Marker_Circle_Km);
    const std::string km = Format_Pattern(p.Distance, "##0.000") + " kms ";
    d.Lines.push_back(" Pilot " + Format_Long(p.Pilot_Number) + " scores " + km);
    d.Lines.push_back(" Turnpoints done " + Format_Long(p.Turnpoints_Done));
    d.Accept_Caption = km;
    d.Accept_Colour = Walk_Green;
    return d;
}

} // namespace qv
