/*
 * Measures each step between two fixes and judges it for speed, ceiling and landing.
 * Calc_Fix_Speed passes its time step on to Update_Vario, which updates the altitude extremes
 * before the climb ones. Check_Fix_Speed and Check_Stationary read Current_Fix.Speed, so the
 * caller must have stored the computed speed first. The checks share Segment_Colour and the last
 * writer wins: Check_Fix_Speed sets it on every call, so the ceiling colour survives only when
 * Check_Ceiling runs after it. Reset_Pilot_Score prepares a scan and is also called by
 * Check_Stationary to restart a flight.
 */
#include "flight_measures.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "leading.h"
#include "scan_context.h"
#include "track_colours.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

// Points reached after the take-off row. The take-off row counts among the
// rows reached, so a test on all of them could never see "none yet".
int Points_Reached_After_Takeoff(const Pilot_State& p) {
    // With three rows reached, the take-off row among them, this gives 2.
    return p.Turnpoints_Reached - (p.Turnpoint_Reached[0] ? 1 : 0);
}

} // namespace

void Reset_Pilot_Score(Program_State& state) {
    Pilot_State& p = state.Current_Pilot;
    // Reset in place, field by field: no text of the state is rebuilt, so a
    // reset during a scan allocates nothing.
    p.Min_Altitude = 99999.0f;
    // The two altitude extremes start far beyond each other, so the first ordinary fix replaces
    // both.
    p.Max_Altitude = -99999.0f;
    p.Goal_Speed = state.Min_Goal_Speed + 1.0;
    p.Max_Lift = 0.0;
    p.Max_Sink = 0.0;

    p.Special_Score = p.SS_Crossed = p.Above_Ceiling = False_Flag;
    p.Too_Fast = p.Too_Slow = p.Airborne = False_Flag;
    p.Takeoff_Time = 0;
    p.Takeoff_Date = Date_Time{};
    p.Distance = 0.0;
    p.Takeoff_Ok = False_Flag;
    // -1 stands for a start not yet taken and 1 for one taken.
    p.SS_State = -1;
    p.ES_State = -1;
    p.In_Goal = p.Goal_In_Time = False_Flag;
    state.Goal_Area_Entered = False_Flag;

    for (size_t i = 0; i < p.Turnpoint_Reached.size(); ++i) {
        p.Turnpoint_Reached[i] = False_Flag;
        p.Turnpoint_Accepted[i] = False_Flag;
        p.Turnpoint_Reach_Time[i] = 0;
        p.Closest_Distance[i] = 99999.0;
        p.Closest_Fix[i] = Lat_Lon{};
    }

    p.Turnpoints_Done = p.Turnpoints_Reached = p.Turnpoints_In_Order = 0;
    p.Landed = p.Past_Last_Target = False_Flag;
    p.First_Track = p.Last_Track = 0;
    p.Landing_Time = 0;
    p.Landing_Date = Date_Time{};
    p.Landing_Point = Lat_Lon{};
    p.Cursor_Point = Lat_Lon{};
    p.Cursor_Scored = False_Flag;
    // Derived from the landing point cleared just above, so it has to follow that line to match
    // it.
    p.Landing_DM = Lat_Lon_To_Deg_Min(p.Landing_Point);
    p.Furthest_From_Turnpoint = p.Furthest_From_Takeoff = 0.0;
    p.Furthest_Point = Lat_Lon{};
    p.Last_Turnpoint_Index = 0;
    p.Target_Index = 0;
    p.Closest_To_Target = 99999.0;
    p.Reference_Point = Lat_Lon{};
    p.Missed_By = 0.0;

    // What a start, an end of speed section and a goal leave behind.
    p.SS_Defaulted = False_Flag;
    p.SS_Crossing_Point = Lat_Lon{};
    p.SS_Crossing_Time = 0;
    p.ES_Reach_Time = 0;
    p.ES_Crossing_Point = Lat_Lon{};
    p.ES_In_Time = False_Flag;
    p.Goal_Time = 0;
    p.Goal_Date = Date_Time{};
    p.Cut_Off_Fix = Track_Fix{};
    p.Stop_Flying_Fix = Track_Fix{};
    p.Max_Altitude_Point = p.Min_Altitude_Point = Lat_Lon{};
    p.Max_Lift_Point = p.Max_Sink_Point = Lat_Lon{};

    Leading_State& lead = p.Leading;
    lead.Lead_Sum = 0.0;
    lead.Lead_Active = False_Flag;
    lead.ES_Reached = False_Flag;
    lead.Lead_ES_Time = 0;
    lead.Lead_SS_Time = 0;
    lead.Lead_End_Time = 0;
    lead.Lead_Flag = False_Flag;
    // Nothing of the speed section is flown yet, so the best remaining distance starts at its full
    // length.
    lead.Best_Remaining = state.Speed_Section_Distance;
    lead.Last_Improvement_Time = 0;

    // This block must stay below the clearing above: it refills the take-off time, start state and
    // leading fields, which would otherwise be wiped again.
    if (Is_Set(state.Check_For_Takeoff, 'N')) {
        p.Takeoff_Time = state.Takeoff_Point.Open_Time;
        p.Takeoff_Ok = True_Flag;
        p.Takeoff_Date = Seconds_To_Local_Date(p.Takeoff_Time, state.Time_Zone);
        p.Airborne = True_Flag;
        if (state.Task_Row_Table[0].Marker == "SS") {
            p.SS_State = 1;
            p.SS_Crossing_Time = p.Takeoff_Time;
            // Called once the start state and crossing time are set and the leading fields are
            // cleared, so it begins from this flight's values.
            Start_Leading(state);
        }
    }

    p.Stopped_At_Cut_Off = p.Stopped_At_Stop_Flying = False_Flag;
}

// The comparisons are strict, so among equal altitudes the earliest fix keeps the point. The two
// tests are independent because the first fix after a reset can be both the highest and the
// lowest.
void Update_Min_Max_Altitude(Program_State& state) {
    Pilot_State& p = state.Current_Pilot;
    const Track_Fix& fix = state.Current_Fix;
    if (fix.Altitude > p.Max_Altitude) {
        p.Max_Altitude = fix.Altitude;
        p.Max_Altitude_Point = Position_Of(fix);
    }
    if (fix.Altitude < p.Min_Altitude) {
        p.Min_Altitude = fix.Altitude;
        p.Min_Altitude_Point = Position_Of(fix);
    }
}

// dt must not be zero; Calc_Fix_Speed replaces a zero step before calling.
void Update_Vario(Program_State& state, int64_t dt) {
    Update_Min_Max_Altitude(state);
    Pilot_State& p = state.Current_Pilot;
    Track_Fix& fix = state.Current_Fix;
    // A climb from 1200 to 1206 over 4 seconds gives 1.5. The cast makes the arithmetic floating
    // point, so fractions are kept.
    fix.Vario = (static_cast<double>(fix.Altitude) - state.Previous_Fix.Altitude) / dt;
    if (fix.Vario > 0 && fix.Vario > p.Max_Lift) {
        p.Max_Lift = fix.Vario;
        p.Max_Lift_Point = Position_Of(fix);
    }
    // Sink is held as a negative number, so a stronger sink is a smaller value: -3 replaces -2.
    if (fix.Vario < 0 && fix.Vario < p.Max_Sink) {
        p.Max_Sink = fix.Vario;
        p.Max_Sink_Point = Position_Of(fix);
    }
}

double Calc_Fix_Speed(Program_State& state, Distance_Memo* memo) {
    const Lat_Lon cur = Position_Of(state.Current_Fix), prev = Position_Of(state.Previous_Fix);
    const double d = memo ? memo->Distance(cur, prev) : Get_Distance(cur, prev);
    int64_t dt = Seconds_Between(state.Current_Fix.Fix_Time, state.Previous_Fix.Fix_Time);
    if (dt == 0) dt = 1;
    // Distance per second becomes distance per hour: 0.05 km in 5 seconds gives 36 km/h.
    const double speed = d / dt * 3600.0;
    // Receives the adjusted step, so fixes with equal times do not divide by zero there either.
    Update_Vario(state, dt);
    return speed;
}

void Check_Ceiling(Program_State& state, Message_List& analist) {
    const Track_Fix& fix = state.Current_Fix;
    // A fix exactly at the ceiling passes, and leaving here keeps whatever colour the segment
    // already had.
    if (!Is_Set(state.Check_For_Ceiling, 'Y') || !(fix.Altitude > state.Ceiling_Altitude)) return;
    state.Segment_Colour = Colour_Magenta;
    state.Current_Pilot.Above_Ceiling = True_Flag;
    analist.Add("Altitude is " + Format_Pattern(fix.Altitude, "0000") + " " +
                Date_Text(state, fix.Fix_Time) + " " + Format_Long(fix.Fix_Time));
}

void Check_Fix_Speed(Program_State& state, Message_List& analist) {
    const Track_Fix& fix = state.Current_Fix;
    Pilot_State& p = state.Current_Pilot;
    // Set before the time test, so that the early return leaves the segment red. Fixes exactly on
    // the window opening, stop flying or cut-off second are still judged.
    state.Segment_Colour = Colour_Red;
    if (fix.Fix_Time < state.Takeoff_Window_Opens_Seconds ||
        fix.Fix_Time > state.Stop_Flying_Seconds || fix.Fix_Time > state.Cut_Off_Time_Seconds)
        return;
    double s = fix.Speed;
    // A speed such as 0.8 counts as standing still, in the limit tests below as well as in the
    // text.
    if (s < 1.0) s = 0.0;
    state.Segment_Colour = Colour_Black;
    // Each higher band overwrites the one before, so the order matters: 42 turns blue, then green,
    // and stops there. A speed of exactly 10 stays black.
    if (s > 10) state.Segment_Colour = Colour_Blue;
    if (s > 30) state.Segment_Colour = Colour_Green;
    if (s > 50) state.Segment_Colour = Colour_Yellow;
    auto line = [&] {
        return "SPEED is " + Format_Pattern(s, "##0.0") + " " + Date_Text(state, fix.Fix_Time) +
               " " + Format_Long(fix.Fix_Time);
    };
    // The limits come after the bands so that their colours replace the band colour.
    if (s < state.Min_Speed) {
        state.Segment_Colour = state.Min_Speed_Color;
        analist.Add(line());
        p.Too_Slow = True_Flag;
    }
    if (s > state.Max_Speed) {
        state.Segment_Colour = state.Max_Speed_Color;
        analist.Add(line());
        p.Too_Fast = True_Flag;
    }
}

// The caller owns counter and must hand the same variable back at each fix, since the run of
// stationary seconds lives nowhere else.
Stationary_Outcome Check_Stationary(Program_State& state, Message_List& analist, Integer& counter) {
    if (state.Max_Non_Move < 1) {
        counter = -1;
        return Stationary_Outcome::Flying;
    }
    const Track_Fix& fix = state.Current_Fix;
    Pilot_State& p = state.Current_Pilot;
    const Single climb = static_cast<Single>(fix.Altitude) - state.Previous_Fix.Altitude;
    // The absolute value makes a slow descent count like a slow climb. Both conditions must hold,
    // so circling at a level height with enough speed, or rising steeply on the spot, is still
    // flying.
    const bool stationary = static_cast<Single>(state.Min_Height_Diff) > std::fabs(climb) &&
                            fix.Speed < state.Min_Speed;
    if (!stationary) {
        // A single moving fix ends the run; stationary seconds are not added up across separate
        // stops.
        counter = 0;
        return Stationary_Outcome::Flying;
    }
    // 16-bit counter: a long gap holds it at its largest value instead of
    // wrapping round to a negative count.
    const int64_t sum = counter + Seconds_Between(fix.Fix_Time, state.Previous_Fix.Fix_Time);
    constexpr int64_t lo = std::numeric_limits<Integer>::min();
    constexpr int64_t hi = std::numeric_limits<Integer>::max();
    // A counter of 32000 and a gap of 5000 seconds sum to 37000 in 64 bits and are stored as
    // 32767.
    counter = static_cast<Integer>(sum < lo ? lo : (sum > hi ? hi : sum));
    // Reaching the limit is not enough: with a limit of 60, a count of 60 is still flying and 61
    // goes on to the landing decision.
    if (counter <= state.Max_Non_Move) return Stationary_Outcome::Flying;

    // Still on the ground at the take-off before any point after it: what
    // looked like a take-off was ground movement (or the pilot landed back
    // at launch). The flight starts afresh instead of ending here.
    if (Get_Distance(Position_Of(fix), state.Takeoff_Point.Position) < state.Takeoff_Point.Radius &&
        Points_Reached_After_Takeoff(p) == 0) {
        // Cleared along with the score, otherwise the next stationary fix would exceed the limit
        // again at once.
        counter = 0;
        Reset_Pilot_Score(state);
        return Stationary_Outcome::Started_Afresh;
    }

    // The landing is placed at the fix where the run passed the limit, not where it began, so the
    // landing time lies more than Max_Non_Move seconds after the run's start.
    p.Landing_Point = Position_Of(fix);
    state.Segment_Colour = Colour_Red;
    p.Landing_DM = Lat_Lon_To_Deg_Min(p.Landing_Point);
    p.Landed = True_Flag;
    p.Landing_Time = fix.Fix_Time;
    p.Landing_Date = Seconds_To_Local_Date(fix.Fix_Time, state.Time_Zone);
    const Deg_Min& dm = p.Landing_DM;
    analist.Add("Over " + Format_Long(counter) + " seconds the track points show pilot stationary");
    analist.Add(" time " + Date_Text(p.Landing_Date));
    analist.Add(" GPS time " + Format_Long(p.Landing_Time));
    analist.Add(" Pilot has landed and gets scored up to here");
    analist.Add(" No movement at " + Format_Long(dm.Lon.Degrees) + "Deg " +
                Format_Single(dm.Lon.Minutes) + " " + dm.Lon.Hemisphere +
                Format_Long(dm.Lat.Degrees) + "Deg " + Format_Single(dm.Lat.Minutes) + " " +
                dm.Lat.Hemisphere);
    analist.Add(" Set Max Non Move higher or 0 ");
    analist.Add(" to suppress stationary checking");
    return Stationary_Outcome::Landed;
}

} // namespace qv
