/*
 * Walks one pilot's track against the rows of the goal task and returns the reason it stopped. A
 * fix is read, given its speed, held against the time limits when dates are in use, and tested
 * against the row chased; only then is it judged for speed, ceiling, leading and standing still.
 * Row_Chase carries the target from fix to fix, and Current_Pilot collects the result. The two
 * earlier fixes are shifted at the bottom of the loop, so the tests above still see the previous
 * one.
 */
#include "goal_scan.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/text.h"
#include "crossing_tests.h"
#include "flight_measures.h"
#include "leading.h"
#include "scan_steps.h"
#include "track_reader.h"

namespace qv {

namespace {

// The chase moves on to the next row; false (after telling the operator)
// when there is none.
bool Advance_Row(Scan_Context& ctx) {
    Program_State& s = ctx.state;
    Row_Chase& c = ctx.vars.Chase;
    // On failure Current_Row is already one past Task_Row_Last while Target_Row still holds the
    // last row, so the caller has to end the scan.
    ++c.Current_Row;
    if (c.Current_Row > s.Task_Row_Last) {
        ctx.services.prompter->Message_Box(" current_pt limit exceeded ");
        return false;
    }
    c.Target_Row = s.Task_Row_Table[static_cast<size_t>(c.Current_Row)];
    // The old centre is saved before the new one overwrites it, because the axis is taken between
    // the two.
    c.Previous_Centre = c.Current_Centre;
    c.Current_Centre = c.Target_Row.Position;
    s.Crossing_Axis = Get_Unit_Vector(c.Previous_Centre, c.Current_Centre);
    return true;
}

// With counted false the row gets its time and goes into Turnpoints_Reached, but not into
// Turnpoints_Done or Turnpoint_Accepted. That is the case when Check_Target returns exactly
// Row_Reached.
void Mark_Row_Reached(Program_State& s, Integer row, bool counted) {
    Pilot_State& p = s.Current_Pilot;
    const auto i = static_cast<size_t>(row);
    p.Turnpoint_Reached[i] = True_Flag;
    p.Turnpoint_Reach_Time[i] = s.Current_Fix.Fix_Time;
    ++p.Turnpoints_Reached;
    if (counted) {
        ++p.Turnpoints_Done;
        p.Turnpoint_Accepted[i] = True_Flag;
    }
}

} // namespace

std::string Goal_Scan_Caption(const Program_State& s) {
    return " TASK " + Format_Long(s.Task_Number) + " RACE_Task_ID " +
           Format_Long(s.Race_XML_Task_ID) + " Pilot " + Format_Long(s.Current_Pilot.Pilot_Number) +
           " " + Fixed(s.Current_Pilot.Pilot_Name, 20);
}

void Start_Goal_Chase(Scan_Context& ctx) {
    Program_State& s = ctx.state;
    Row_Chase& c = ctx.vars.Chase;
    c.Current_Row = 0;
    c.Start_Just_Taken = false;
    c.Target_Row = s.Task_Row_Table[0];
    c.Previous_Centre = c.Current_Centre = c.Target_Row.Position;
    s.Crossing_Axis = s.Task_Row_Last >= 1 ? Get_Unit_Vector(s.Task_Row_Table[0].Position,
                                                             s.Task_Row_Table[1].Position)
                                           : Lat_Lon{};
}

Scan_End Scan_Goal_Track(Scan_Context& ctx, const std::string& directory,
                         const std::string& file_name) {
    Program_State& s = ctx.state;
    Scan_Variables& v = ctx.vars;
    Row_Chase& chase = v.Chase;
    Pilot_State& p = s.Current_Pilot;

    ctx.map.Unload();
    ctx.map.Set_Caption(Goal_Scan_Caption(s));
    v.First_Used_Segment = 0;
    v.Segment_Count = 0;
    v.Stationary_Seconds = 0;
    Start_Goal_Chase(ctx);
    Track_Reader reader;
    if (!Begin_Track_Scan(ctx, reader, directory, file_name)) return Scan_End::Unreadable;

    const bool choose_segments = Is_Set(s.Multi_Track, 'N');
    Scan_End end = Scan_End::Track_End;
    bool any_fix = false;
    for (;;) {
        if (reader.At_End() || p.In_Goal || p.Landed) {
            // When both flags are set, goal wins over landing as the reason.
            end = p.In_Goal ? Scan_End::In_Goal : p.Landed ? Scan_End::Landed : Scan_End::Track_End;
            if (choose_segments) {
                // The segments are put to Choose_Track once more at the end, with Segment_Flag
                // set; a refusal here replaces even goal as the reason.
                v.Segment_Flag = 1;
                if (Choose_Track(ctx) == Segment_Choice::Stop) end = Scan_End::Segment_Refused;
            }
            break;
        }
        if (!Read_Next_Fix(ctx, reader)) {
            end = Scan_End::Corrupt_Data;
            break;
        }
        any_fix = true;
        Track_Fix& fix = s.Current_Fix;

        if (!choose_segments) {
            Check_Back_At_Takeoff(ctx);
        } else {
            const Segment_Choice choice = Choose_Track(ctx);
            if (choice == Segment_Choice::Stop) {
                end = Scan_End::Segment_Refused;
                break;
            }
            if (choice == Segment_Choice::Start_Afresh) {
                Start_Goal_Chase(ctx);
                v.Stationary_Seconds = 0;
            }
        }

        fix.Speed = Calc_Fix_Speed(s, &v.Memo);

        if (Is_Set(s.Use_Date, 'Y')) {
            if (Check_Cut_Off(ctx)) {
                end = Scan_End::Cut_Off;
                break;
            }
            if (Check_Stop_Flying(ctx)) {
                end = Scan_End::Stop_Flying;
                break;
            }
        }

        // While the start is chased the approach is measured to the row after it.
        const Integer target = chase.Current_Row + (chase.Target_Row.Marker == "SS" ? 1 : 0);
        // With the start in row 1 still chased the target is 2. Once it is taken Current_Row
        // itself becomes 2, so the index does not jump.
        p.Target_Index = target;
        Update_Closest_Approach(s, chase.Current_Row, target, &v.Memo);

        bool past_last_row = false;
        // The flag stays set while the row after the start is chased, and is worked out anew when
        // that row is reached.
        if (chase.Start_Just_Taken) {
            // A later start crossing may still replace the first.
            if (Is_Set(s.First_SS_Only, 'N')) Check_Target(ctx, chase.Previous_Row);
            // The row after the start is the start cylinder itself.
            if (chase.Previous_Row.Waypoint_Name == chase.Target_Row.Waypoint_Name &&
                chase.Previous_Row.Radius == chase.Target_Row.Radius) {
                // The repeated cylinder is passed at the first fix after the start, and the row
                // behind it is tested below at this same fix.
                Mark_Row_Reached(s, chase.Current_Row, true);
                past_last_row = !Advance_Row(ctx);
                chase.Start_Just_Taken = false;
            }
        }
        if (!past_last_row) {
            const int r = Check_Target(ctx, chase.Target_Row);
            if (r >= Row_Reached) {
                Mark_Row_Reached(s, chase.Current_Row, r > Row_Reached);
                // In goal the chase stays where it is, since advancing from the last row would
                // bring up the limit message. The loop then ends at its next turn.
                if (!p.In_Goal) {
                    chase.Start_Just_Taken = chase.Target_Row.Marker == "SS";
                    chase.Previous_Row = chase.Target_Row;
                    past_last_row = !Advance_Row(ctx);
                }
            }
        }
        if (past_last_row) {
            end = Scan_End::Past_Last_Row;
            break;
        }

        // The first fix has no predecessor, so it can give neither a step to judge nor a segment
        // to draw.
        if (v.Fix_Count > 0) {
            if (p.Airborne) {
                Check_Fix_Speed(s, ctx.analist);
                Check_Ceiling(s, ctx.analist);
                Accumulate_Leading(s);
                const Stationary_Outcome o = Check_Stationary(s, ctx.analist, v.Stationary_Seconds);
                if (o == Stationary_Outcome::Landed) {
                    end = Scan_End::Landed;
                    break;
                }
                // Back in the take-off area before any point after it: the
                // flight starts again from the take-off row.
                if (o == Stationary_Outcome::Started_Afresh) Start_Goal_Chase(ctx);
            }
            Draw_Track_Segment(ctx);
        }

        ++v.Fix_Count;
        s.Second_Previous_Fix = s.Previous_Fix;
        s.Previous_Fix = fix;
    }

    // A refused segment must not move the landing to a fix that does not belong to the score.
    if (end != Scan_End::Segment_Refused && any_fix) {
        if (p.Landed || p.In_Goal)
            p.Landing_Time = s.Current_Fix.Fix_Time;
        else
            Land_At_Current_Fix(s);
    }
    return end;
}

} // namespace qv
