#include "open_scan.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/task_loader.h"
#include "crossing_tests.h"
#include "flight_measures.h"
#include "open_results.h"
#include "scan_steps.h"
#include "track_reader.h"

namespace qv {

namespace {

bool Is_Axis_Type(const Program_State& state) {
    return Is_Set(state.Task_Type, 'H') || Is_Set(state.Task_Type, 'A');
}

bool Counts_For_Furthest(const Program_State& s) {
    if (!Is_Set(s.Use_Date, 'Y')) return true;
    const Long t = s.Current_Fix.Fix_Time;
    return s.Takeoff_Window_Opens_Seconds <= t && t <= s.Stop_Flying_Seconds &&
           t <= s.Cut_Off_Time_Seconds;
}

// One distance scan's frame: the map, the lists, the file and the reset
// score; then fix after fix the reading, the segment questions, the speed
// and the two time prompts, which the open and the free scan share.
class Distance_Scan {
  public:
    Distance_Scan(Scan_Context& ctx, const std::string& caption) : ctx_(ctx) {
        ctx.map.Unload();
        ctx.map.Set_Caption(caption);
        ctx.vars.First_Used_Segment = 0;
        ctx.vars.Segment_Count = 0;
        ctx.vars.Stationary_Seconds = 0;
    }

    // Opens the file and resets the score; false when it cannot be read.
    bool Open(const std::string& directory, const std::string& file_name) {
        return Begin_Track_Scan(ctx_, reader_, directory, file_name);
    }

    enum class Step { Fix, End, Start_Afresh };

    // Reads the next fix up to its speed and the time prompts. End sets end_.
    Step Next(bool check_back_at_takeoff) {
        Program_State& s = ctx_.state;
        Scan_Variables& v = ctx_.vars;
        const bool choose_segments = Is_Set(s.Multi_Track, 'N');
        if (reader_.At_End()) {
            end_ = Scan_End::Track_End;
            if (choose_segments) {
                v.Segment_Flag = 1;
                if (Choose_Track(ctx_) == Segment_Choice::Stop) end_ = Scan_End::Segment_Refused;
            }
            return Step::End;
        }
        if (!Read_Next_Fix(ctx_, reader_)) {
            end_ = Scan_End::Corrupt_Data;
            return Step::End;
        }
        any_fix_ = true;
        Track_Fix& fix = s.Current_Fix;

        Step step = Step::Fix;
        if (!choose_segments) {
            if (check_back_at_takeoff) Check_Back_At_Takeoff(ctx_);
        } else {
            const Segment_Choice choice = Choose_Track(ctx_);
            if (choice == Segment_Choice::Stop) {
                end_ = Scan_End::Segment_Refused;
                return Step::End;
            }
            if (choice == Segment_Choice::Start_Afresh) step = Step::Start_Afresh;
        }
        fix.Speed = Calc_Fix_Speed(s);
        if (Check_Cut_Off(ctx_)) {
            end_ = Scan_End::Cut_Off;
            return Step::End;
        }
        if (Check_Stop_Flying(ctx_)) {
            end_ = Scan_End::Stop_Flying;
            return Step::End;
        }
        return step;
    }

    // The per-fix checks, the landing test while airborne (as in the goal
    // scan: a pilot driven on after landing scores only up to the landing)
    // and the segment drawn, then the fixes shift. Landed: the scan ends at
    // this fix, which draws nothing; Started_Afresh: the pilot was back on
    // the ground in the take-off area and the score was reset.
    Stationary_Outcome Finish_Fix() {
        Program_State& s = ctx_.state;
        Scan_Variables& v = ctx_.vars;
        Stationary_Outcome outcome = Stationary_Outcome::Flying;
        if (v.Fix_Count > 0) {
            Check_Fix_Speed(s, ctx_.analist);
            Check_Ceiling(s, ctx_.analist);
            if (s.Current_Pilot.Airborne)
                outcome = Check_Stationary(s, ctx_.analist, v.Stationary_Seconds);
            if (outcome == Stationary_Outcome::Landed) {
                end_ = Scan_End::Landed;
                return outcome;
            }
            Draw_Track_Segment(ctx_);
        }
        ++v.Fix_Count;
        s.Second_Previous_Fix = s.Previous_Fix;
        s.Previous_Fix = s.Current_Fix;
        return outcome;
    }

    // The landing is the last fix read, unless a refused segment left the
    // landing of the last accepted one.
    Scan_End Finish() {
        if (end_ != Scan_End::Segment_Refused && any_fix_) Land_At_Current_Fix(ctx_.state);
        return end_;
    }

  private:
    Scan_Context& ctx_;
    Track_Reader reader_;
    Scan_End end_ = Scan_End::Track_End;
    bool any_fix_ = false;
};

// The open scan's chase: the rows up to the last target, then done.
struct Open_Chase {
    Integer Last_Target_Row = 0;
    bool Targets_Done = false;
};

void Start_Open_Chase(Scan_Context& ctx, Open_Chase& open, Furthest_Tracker& tracker) {
    Start_Goal_Chase(ctx);
    open.Targets_Done = false;
    tracker.Restart(ctx.state);
}

// Moves the chase on after row Current_Row was reached; past the last target
// it stays on that row and the targets are done.
void Advance_Open_Chase(Scan_Context& ctx, Open_Chase& open) {
    Program_State& s = ctx.state;
    Row_Chase& c = ctx.vars.Chase;
    c.Start_Just_Taken = c.Target_Row.Marker == "SS";
    c.Previous_Row = s.Task_Row_Table[static_cast<size_t>(c.Current_Row)];
    ++c.Current_Row;
    if (c.Current_Row > open.Last_Target_Row) {
        c.Current_Row = open.Last_Target_Row;
        open.Targets_Done = true;
        s.Current_Pilot.Past_Last_Target = True_Flag;
        return;
    }
    c.Target_Row = s.Task_Row_Table[static_cast<size_t>(c.Current_Row)];
    // A goal-line test on the way (an end of speed section without cylinder)
    // uses the axis the goal-task scan would: back to the row before.
    c.Previous_Centre = c.Current_Centre;
    c.Current_Centre = c.Target_Row.Position;
    s.Crossing_Axis = Get_Unit_Vector(c.Previous_Centre, c.Current_Centre);
}

// The crossing tests of one fix on the row chased.
void Test_Open_Row(Scan_Context& ctx, Open_Chase& open) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    Row_Chase& c = ctx.vars.Chase;
    if (c.Start_Just_Taken && Is_Set(s.First_SS_Only, 'N')) Check_Target(ctx, c.Previous_Row);
    const int r = Check_Target(ctx, c.Target_Row);
    if (r < Row_Reached) return;
    const auto i = static_cast<size_t>(c.Current_Row);
    p.Turnpoint_Reached[i] = True_Flag;
    p.Turnpoint_Reach_Time[i] = s.Current_Fix.Fix_Time;
    ++p.Turnpoints_Reached;
    p.Target_Index = static_cast<Integer>(c.Current_Row + 1);
    if (r > Row_Reached) {
        ++p.Turnpoints_Done;
        p.Turnpoint_Accepted[i] = True_Flag;
        p.Last_Turnpoint_Index = c.Target_Row.Index;
        p.Furthest_From_Turnpoint = 0;
    }
    Advance_Open_Chase(ctx, open);
}

// Keeps a furthest distance from centre; the point moves only for the
// straight distances (along an axis the tracker chooses the point).
void Keep_Furthest(Program_State& s, double& kept, const Lat_Lon& centre, bool moves_point) {
    const Lat_Lon at = Position_Of(s.Current_Fix);
    const double d = Get_Distance(at, centre);
    if (d > kept) {
        kept = d;
        if (moves_point) s.Current_Pilot.Furthest_Point = at;
    }
}

std::string Scan_Caption(const char* kind, const Program_State& s) {
    return std::string(kind) + " RACE_Task_ID " + Format_Long(s.Race_XML_Task_ID) + " TASK " +
           Format_Long(s.Task_Number) + " PILOT " + Format_Long(s.Current_Pilot.Pilot_Number);
}

} // namespace

void Furthest_Tracker::Restart(Program_State& state) {
    Best_Along = -std::numeric_limits<double>::infinity();
    state.Current_Pilot.Furthest_From_Takeoff = 0;
    state.Current_Pilot.Furthest_Point = state.Task_Row_Table[0].Position;
}

Furthest_Tracker Make_Furthest_Tracker(const Program_State& state) {
    Furthest_Tracker t;
    if (Is_Axis_Type(state)) t.Axis = Axis_Direction(state);
    return t;
}

void Update_Track_Box(Program_State& state) {
    Update_Task_Box(state, Position_Of(state.Current_Fix));
}

void Update_Furthest_From_Turnpoint(Program_State& state, Furthest_Tracker& tracker) {
    if (!Counts_For_Furthest(state)) return;
    Update_Track_Box(state);
    Pilot_State& p = state.Current_Pilot;
    const auto from = static_cast<size_t>(p.Last_Turnpoint_Index < 0   ? 0
                                          : p.Last_Turnpoint_Index > 9 ? 9
                                                                       : p.Last_Turnpoint_Index);
    Keep_Furthest(state, p.Furthest_From_Turnpoint, state.Task_Row_Table[from].Position,
                  !tracker.Axis);
}

void Update_Furthest_From_Takeoff(Program_State& state, Furthest_Tracker& tracker) {
    if (!Counts_For_Furthest(state)) return;
    Update_Track_Box(state);
    Pilot_State& p = state.Current_Pilot;
    Keep_Furthest(state, p.Furthest_From_Takeoff, state.Task_Row_Table[0].Position, !tracker.Axis);
    if (tracker.Axis) {
        const Lat_Lon at = Position_Of(state.Current_Fix);
        const double along = Axis_Position(state, *tracker.Axis, at);
        if (along > tracker.Best_Along) {
            tracker.Best_Along = along;
            p.Furthest_Point = at;
        }
    }
}

std::string Open_Scan_Caption(const Program_State& state) {
    return Scan_Caption("Open XC", state);
}
std::string Free_Scan_Caption(const Program_State& state) {
    return Scan_Caption("Free XC", state);
}

Scan_End Scan_Open_Track(Scan_Context& ctx, const std::string& directory,
                         const std::string& file_name) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    Row_Chase& c = ctx.vars.Chase;
    Distance_Scan scan(ctx, Open_Scan_Caption(s));
    Open_Chase open;
    open.Last_Target_Row = s.Task_Row_Last;
    if (Is_Axis_Type(s)) {
        // The last row is the end of the axis, not a target.
        s.Axis_End_Index = s.Task_Row_Last;
        open.Last_Target_Row = static_cast<Integer>(s.Task_Row_Last - 1);
    }
    Furthest_Tracker tracker = Make_Furthest_Tracker(s);
    const bool readable = scan.Open(directory, file_name);
    Start_Open_Chase(ctx, open, tracker);
    if (!readable) return Scan_End::Unreadable;

    for (;;) {
        const Distance_Scan::Step step = scan.Next(false);
        if (step == Distance_Scan::Step::End) break;
        if (step == Distance_Scan::Step::Start_Afresh) Start_Open_Chase(ctx, open, tracker);

        Integer target = c.Current_Row;
        if (c.Target_Row.Marker == "SS") {
            // While the start is chased the approach is measured to the row after it.
            if (c.Current_Row < open.Last_Target_Row) {
                target = static_cast<Integer>(c.Current_Row + 1);
            } else {
                open.Targets_Done = true;
                p.Past_Last_Target = True_Flag;
            }
        }
        bool test_rows = true;
        if (!open.Targets_Done) {
            p.Target_Index = target;
            tracker.Restart(s);
            Update_Closest_Approach(s, c.Current_Row, target);
        } else {
            Update_Furthest_From_Takeoff(s, tracker);
            Update_Furthest_From_Turnpoint(s, tracker);
            // Once the targets are done after a start there is nothing left to
            // test; without a start the last target is tested on.
            test_rows = p.SS_State <= 0;
        }
        if (test_rows) Test_Open_Row(ctx, open);
        const Stationary_Outcome o = scan.Finish_Fix();
        if (o == Stationary_Outcome::Landed) break;
        if (o == Stationary_Outcome::Started_Afresh) Start_Open_Chase(ctx, open, tracker);
    }
    return scan.Finish();
}

Scan_End Scan_Free_Track(Scan_Context& ctx, const std::string& directory,
                         const std::string& file_name) {
    Program_State& s = ctx.state;
    Pilot_State& p = s.Current_Pilot;
    Distance_Scan scan(ctx, Free_Scan_Caption(s));
    s.Axis_End_Index = s.Task_Row_Last;
    Furthest_Tracker tracker = Make_Furthest_Tracker(s);
    const bool readable = scan.Open(directory, file_name);
    tracker.Restart(s);
    if (!readable) return Scan_End::Unreadable;
    const Task_Point takeoff_row = s.Task_Row_Table[0];

    for (;;) {
        const Distance_Scan::Step step = scan.Next(true);
        if (step == Distance_Scan::Step::End) break;
        if (step == Distance_Scan::Step::Start_Afresh) tracker.Restart(s);
        if (p.Takeoff_Ok) {
            Update_Furthest_From_Takeoff(s, tracker);
            p.Furthest_From_Turnpoint = p.Furthest_From_Takeoff;
        } else if (Check_Takeoff(ctx, takeoff_row)) {
            p.Furthest_From_Turnpoint = 0;
            tracker.Restart(s);
            p.Last_Turnpoint_Index = 0;
        }
        const Stationary_Outcome o = scan.Finish_Fix();
        if (o == Stationary_Outcome::Landed) break;
        if (o == Stationary_Outcome::Started_Afresh) tracker.Restart(s);
    }
    return scan.Finish();
}

} // namespace qv
