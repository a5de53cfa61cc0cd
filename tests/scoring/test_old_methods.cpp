// The two old scoring methods: real task folders loaded as the program
// loads them, synthetic track files scanned by method 1 (fixed order) and
// method 2 (any order), and the old result display over what they leave.
#include "scoring/old_methods.h"

#include "core/date_time.h"
#include "core/geodesy.h"
#include "core/paths.h"
#include "core/task_loader.h"
#include "core/time_base.h"
#include "scan_fixture.h"
#include "scoring/flight_measures.h"
#include "scoring/goal_line.h"
#include "support/doubles.h"
#include "synthetic_flights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

namespace qv {
namespace {

using synthetic::Flight;
using synthetic::Offset;

enum class Method { Fixed_Order, Any_Order };

// The task map as the scans meet it: loading it for a goal-line task
// computes the goal line from the end of the speed section back to the last
// turnpoint (or the take-off), as the real map does.
class Goal_Line_Map : public test::Recording_Track_Drawing {
  public:
    explicit Goal_Line_Map(Program_State& state) : state_(state) {}
    void Set_Caption(const std::string& caption) override {
        Recording_Track_Drawing::Set_Caption(caption);
        if (Is_Set(state_.Task_Type, 'G') && Is_Set(state_.Use_Cyl_ES, 'N'))
            Set_Goal_Line(
                state_, state_.ES_Point.Position,
                state_.Turnpoint_Table[static_cast<size_t>(state_.Turnpoint_Count)].Position);
    }

  private:
    Program_State& state_;
};

// Fixture task folders (tests/data/core/tasks, README.md there) and our own.
struct Task_Folder {
    const char* Fixture;
    int Year, Month, Day; // the task date
};
const Task_Folder Goal_Race{"core/tasks/goal_race", 2006, 1, 15};
const Task_Folder Goal_Line{"core/tasks/goal_line", 2006, 1, 16};
const Task_Folder Goal_Race_2024{"scoring/old_methods/goal_race_2024", 2024, 1, 15};
const Task_Folder Start_Around_TP1{"scoring/old_methods/start_around_tp1", 2006, 1, 15};
const Task_Folder No_Start{"scoring/old_methods/no_start", 2006, 1, 15};

// The turnpoints of the competition (README.md of the task folders).
const Lat_Lon T01{-25.705, 28.189};
const Lat_Lon B02{-25.642, 28.083};
const Lat_Lon B03{-25.551, 28.114};
const Lat_Lon B04{-25.587, 28.333};
const Lat_Lon B07{-25.85, 28.09};
const Lat_Lon B08{-25.76, 27.935};
const Lat_Lon G10{-25.654, 28.218};

// GPS seconds of a local time on a task day (time zone 2, as every task
// folder here has).
Long At_On(const Task_Folder& day, int h, int m, int s = 0) {
    return *Local_Date_To_Seconds(Make_Date(day.Year, day.Month, day.Day, h, m, s), 2);
}

// A take-off at h:m: a fix standing, then one 0.1 km north at 36 km/h.
Flight Take_Off_At(const Task_Folder& day, int h, int m, Lat_Lon from = T01) {
    Flight f(from, At_On(day, h, m));
    f.Fly(0.1, 0, 1, 10);
    return f;
}

Lat_Lon Position_Of(const Track_Line& fix) {
    return {fix.Lat, fix.Lon};
}
// The closest approach of the flight to a point, from fix `first` on.
double Closest_Of(const Flight& f, const Lat_Lon& to, size_t first = 0) {
    double best = 99999;
    const auto& fixes = f.Fixes();
    for (size_t i = first; i < fixes.size(); ++i)
        best = std::min(best, Get_Distance(Position_Of(fixes[i]), to));
    return best;
}
// The first fix at a point.
size_t Index_Of(const Flight& f, const Lat_Lon& at) {
    const auto& fixes = f.Fixes();
    for (size_t i = 0; i < fixes.size(); ++i)
        if (Get_Distance(Position_Of(fixes[i]), at) < 1e-6) return i;
    return fixes.size();
}
double Leg_Of(const Program_State& s, int i) {
    return s.Leg_Distances[static_cast<size_t>(i)];
}

class Old_Methods : public testing::Test {
  protected:
    void Load(const Task_Folder& task) {
        comp_.Copy_Fixture(task.Fixture, "TASK01");
        Init_QV(state_, comp_.Str(), comp_.Str(), Make_Date(2006, 1, 1));
        state_.Task_Directory = comp_.File("TASK01");
        ASSERT_TRUE(Setup_Task(state_, seams_.services));
        std::filesystem::create_directories(state_.Pilotdata_Directory);
        seams_.prompter.Log.clear();
        Reset_Pilot_Score(state_); // as a scan starts
    }

    Scan_End Scan(Method method, const Flight& flight, const std::string& name = "00012TRK.csv") {
        return Scan_Text(method, flight.Text(), name);
    }
    Scan_End Scan_Text(Method method, const std::string& text,
                       const std::string& name = "00012TRK.csv") {
        EXPECT_TRUE(Write_File_Atomic(Join(state_.Pilotdata_Directory, name), text));
        return method == Method::Fixed_Order
                   ? Scan_Track_Fixed_Order(ctx_, state_.Pilotdata_Directory, name)
                   : Scan_Track_Any_Order(ctx_, state_.Pilotdata_Directory, name);
    }

    // Puts the fixes of a per-fix test in place: the current one with its
    // time and speed, the previous one 60 s before.
    void Fixes(Lat_Lon previous, Lat_Lon current, Long time, double speed, Long fix_count = 5) {
        state_.Previous_Fix = Track_Fix{previous.Lat, previous.Lon, time - 60, 1500, 0, 0};
        state_.Second_Previous_Fix = state_.Previous_Fix;
        state_.Current_Fix = Track_Fix{current.Lat, current.Lon, time, 1500, speed, 0};
        ctx_.vars.Fix_Count = fix_count;
    }

    Pilot_State& Pilot() { return state_.Current_Pilot; }

    test::Temp_Dir comp_;
    Program_State state_;
    test::Test_Services seams_;
    Memory_Message_List analist_;
    Goal_Line_Map map_{state_};
    Scan_Context ctx_{state_, analist_, seams_.services, map_};
};

// The lines of a display with each one quoted, for a readable failure.
std::string Quoted(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += "[" + l + "]\n";
    return out;
}

// ---- whole scans over synthetic tracks ----

// A flight over a task day, built from the day's local times.
using Flight_Plan = Flight (*)(const Task_Folder&);

// Take-off, into the start cylinder around B02, turnpoints B03 and B04, and
// into the goal cylinder around G10.
Flight Full_Race(const Task_Folder& day) {
    Flight f = Take_Off_At(day, 12, 20);
    f.Fly_To(B02, 22, 60).Fly_To(B03, 18, 60).Fly_To(B04, 37, 60).Fly_To(G10, 24, 60);
    return f;
}
Flight Skips_B04(const Task_Folder& day) {
    Flight f = Take_Off_At(day, 12, 20);
    f.Fly_To(B02, 22, 60).Fly_To(B03, 18, 60).Fly_To(G10, 30, 60);
    return f;
}
Flight Skips_B03(const Task_Folder& day) {
    Flight f = Take_Off_At(day, 12, 20);
    f.Fly_To(B02, 22, 60).Fly_To(B04, 45, 60).Fly_To(G10, 24, 60);
    return f;
}
Flight B04_Before_B03(const Task_Folder& day) {
    Flight f = Take_Off_At(day, 12, 20);
    f.Fly_To(B02, 22, 60).Fly_To(B04, 45, 60).Fly_To(B03, 37, 60).Fly_To(G10, 22, 60);
    return f;
}
// B03 first (12:32), then into the start cylinder (about 12:41).
Flight B03_Before_Start(const Task_Folder& day) {
    Flight f = Take_Off_At(day, 12, 0);
    f.Fly_To(B03, 32, 60).Fly_To(B02, 18, 60).Fly_To(B04, 45, 60).Fly_To(G10, 24, 60);
    return f;
}
// Never in the take-off area: starts 1 km north of it.
Flight No_Take_Off(const Task_Folder& day) {
    Flight f = Take_Off_At(day, 12, 20, Offset(T01, 1, 0));
    f.Fly_To(B02, 22, 60).Fly_To(B03, 18, 60).Fly_To(B04, 37, 60).Fly_To(G10, 24, 60);
    return f;
}
// Into the 12 km start cylinder long before it opens, never out and in again.
Flight Early_Into_Start(const Task_Folder& day) {
    Flight f = Take_Off_At(day, 11, 10);
    f.Fly_To(B03, 32, 60).Fly_To(B04, 37, 60).Fly_To(G10, 24, 60);
    return f;
}

// The goal-line task: along the last leg (B08 to G10) in plain degrees,
// `along` km-degrees past the line and `aside` beside the goal point.
Lat_Lon By_Goal_Line(double along, double aside) {
    Lat_Lon d{G10.Lat - B08.Lat, G10.Lon - B08.Lon};
    Normalize_Vector(d);
    const double k = 1 / 111.194926642;
    return {G10.Lat + (d.Lat * along - d.Lon * aside) * k,
            G10.Lon + (d.Lon * along + d.Lat * aside) * k};
}
// Take-off in the start window (the take-off row is the start), out of the
// 3 km start cylinder, B07, B08, and towards the goal.
Flight To_B08(const Task_Folder& day) {
    Flight f = Take_Off_At(day, 12, 40);
    f.Fly_To(B07, 32, 60).Fly_To(B08, 32, 60);
    return f;
}
// Across the line 0.2 beside the goal point, fixes 0.05 before and after it.
Flight Across_Goal_Line(const Task_Folder& day) {
    Flight f = To_B08(day);
    f.Fly_To(By_Goal_Line(-1.05, 0.2), 50, 60).Fly_To(By_Goal_Line(0.45, 0.2), 15, 10);
    return f;
}
Flight Onto_Goal_Point(const Task_Folder& day) {
    Flight f = To_B08(day);
    f.Fly_To(G10, 52, 60);
    return f;
}
Flight Short_Of_Goal_Line(const Task_Folder& day) {
    Flight f = To_B08(day);
    f.Fly_To(By_Goal_Line(-1.05, 0.2), 50, 60);
    return f;
}

// What the scan leaves, as the display reads it.
struct Scan_Snapshot {
    Scan_End End;
    bool Takeoff_Ok;
    Integer SS_State;
    std::string Accepted; // Turnpoint_Accepted(1..n) as "Y"/"N"
    bool In_Goal;
    bool Goal_In_Time;
};

Scan_Snapshot Snapshot_Of(Scan_End end, const Program_State& s) {
    const Pilot_State& p = s.Current_Pilot;
    std::string accepted;
    for (int i = 1; i <= s.Turnpoint_Count; ++i)
        accepted += p.Turnpoint_Accepted[static_cast<size_t>(i)] ? "Y" : "N";
    return {end, p.Takeoff_Ok != 0, p.SS_State, accepted, p.In_Goal != 0, p.Goal_In_Time != 0};
}

struct Scan_Case {
    const char* Name; // also the golden file of the display lines
    const Task_Folder* Task;
    Method Scan_Method;
    Flight_Plan Plan;
    const char* First_SS_Only;
    Scan_Snapshot Expected;
    // The distance the display credits, from the task's legs and the
    // flight's fixes.
    double (*Distance)(const Program_State&, const Flight&);
    Integer Turnpoints_Done;
    // The analysis lines are compared with <Name>.analist.txt as well.
    bool Narrative = false;
};

double Whole_Task(const Program_State& s, const Flight&) {
    return Leg_Of(s, 1) + Leg_Of(s, 2) + Leg_Of(s, 3);
}
double Two_Legs(const Program_State& s, const Flight&) {
    return Leg_Of(s, 1) + Leg_Of(s, 2);
}
// Method 1 seeks B04 only once B03 is made.
double Missed_B04_After_B03(const Program_State& s, const Flight& f) {
    return Leg_Of(s, 1) + Leg_Of(s, 2) - Closest_Of(f, B04, Index_Of(f, B03));
}
// Method 2 keeps the closest approach to B04 from the first fix.
double Missed_B04_Any_Time(const Program_State& s, const Flight& f) {
    return Leg_Of(s, 1) + Leg_Of(s, 2) - Closest_Of(f, B04);
}
double Missed_B03(const Program_State& s, const Flight& f) {
    return Leg_Of(s, 1) - Closest_Of(f, B03);
}
// The start missed with turnpoint 1 inside the 12 km start cylinder.
double Start_Radius_Short(const Program_State& s, const Flight&) {
    return Leg_Of(s, 1) - 12;
}
double Nothing(const Program_State&, const Flight&) {
    return 0;
}

const Scan_Case Scan_Cases[] = {
    {"fixed_order_goal_cylinder",
     &Goal_Race,
     Method::Fixed_Order,
     Full_Race,
     "N",
     {Scan_End::In_Goal, true, 1, "YY", true, true},
     Whole_Task,
     2,
     true},
    {"any_order_goal_cylinder",
     &Goal_Race,
     Method::Any_Order,
     Full_Race,
     "N",
     {Scan_End::In_Goal, true, 1, "YY", true, true},
     Whole_Task,
     2},
    {"fixed_order_missed_turnpoint",
     &Goal_Race,
     Method::Fixed_Order,
     Skips_B04,
     "N",
     {Scan_End::Track_End, true, 1, "YN", false, false},
     Missed_B04_After_B03,
     1},
    // The scan accepts both; the display only the first, as B04's time is
    // not later than B03's.
    {"any_order_out_of_order",
     &Goal_Race,
     Method::Any_Order,
     B04_Before_B03,
     "N",
     {Scan_End::In_Goal, true, 1, "YY", true, true},
     Missed_B04_Any_Time,
     1},
    {"fixed_order_out_of_order",
     &Goal_Race,
     Method::Fixed_Order,
     B04_Before_B03,
     "N",
     {Scan_End::Track_End, true, 1, "YN", false, false},
     Missed_B04_After_B03,
     1},
    // Only the first start counts: turnpoint 1 before it does not.
    {"fixed_order_first_start_only",
     &Goal_Race,
     Method::Fixed_Order,
     B03_Before_Start,
     "Y",
     {Scan_End::Track_End, true, 1, "NN", false, false},
     Missed_B03,
     0},
    // Every start counts: turnpoint 1 is sought from the take-off on.
    {"fixed_order_turnpoint_before_start",
     &Goal_Race,
     Method::Fixed_Order,
     B03_Before_Start,
     "N",
     {Scan_End::In_Goal, true, 1, "YY", true, true},
     Whole_Task,
     2},
    {"fixed_order_goal_line",
     &Goal_Line,
     Method::Fixed_Order,
     Across_Goal_Line,
     "N",
     {Scan_End::In_Goal, true, 1, "YY", true, true},
     Whole_Task,
     2,
     true},
    {"any_order_goal_point",
     &Goal_Line,
     Method::Any_Order,
     Onto_Goal_Point,
     "N",
     {Scan_End::In_Goal, true, 1, "YY", true, true},
     Whole_Task,
     2},
    // The goal line test keeps no closest approach: no part of the goal leg.
    {"any_order_short_of_goal_line",
     &Goal_Line,
     Method::Any_Order,
     Short_Of_Goal_Line,
     "N",
     {Scan_End::Track_End, true, 1, "YY", false, false},
     Two_Legs,
     2},
    // 2024: fix times beyond 999999999 GPS seconds.
    {"any_order_after_2021",
     &Goal_Race_2024,
     Method::Any_Order,
     Skips_B03,
     "N",
     {Scan_End::In_Goal, true, 1, "NY", true, true},
     Missed_B03,
     0},
    {"fixed_order_start_missed",
     &Start_Around_TP1,
     Method::Fixed_Order,
     Early_Into_Start,
     "N",
     {Scan_End::In_Goal, true, -1, "YY", true, true},
     Start_Radius_Short,
     0},
    // Method 2 tests everything before the take-off too; none of it counts.
    {"any_order_no_take_off",
     &Goal_Race,
     Method::Any_Order,
     No_Take_Off,
     "N",
     {Scan_End::In_Goal, false, 1, "YY", true, true},
     Nothing,
     0},
};

void PrintTo(const Scan_Case& c, std::ostream* os) {
    *os << c.Name;
}

class Old_Scan : public Old_Methods, public testing::WithParamInterface<Scan_Case> {};

std::string Golden_Name(const char* name, const char* kind = "") {
    return std::string("scoring/old_methods/") + name + kind + ".txt";
}

// While golden files are being made (QV_WRITE_GOLDEN set), writes them.
void Write_Golden(const std::string& name, const std::vector<std::string>& lines) {
    if (!getenv("QV_WRITE_GOLDEN")) return;
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    Write_File_Atomic(test::Test_Data(name), text);
}

TEST_P(Old_Scan, LeavesTheScoreStateAndTheDisplayLines) {
    const Scan_Case& c = GetParam();
    Load(*c.Task);
    state_.First_SS_Only = c.First_SS_Only;
    const Flight f = c.Plan(*c.Task);
    const Scan_End end = Scan(c.Scan_Method, f);

    const Scan_Snapshot got = Snapshot_Of(end, state_);
    const Scan_Snapshot& want = c.Expected;
    EXPECT_EQ(static_cast<int>(got.End), static_cast<int>(want.End));
    EXPECT_EQ(got.Takeoff_Ok, want.Takeoff_Ok);
    EXPECT_EQ(got.SS_State, want.SS_State);
    EXPECT_EQ(got.Accepted, want.Accepted);
    EXPECT_EQ(got.In_Goal, want.In_Goal);
    EXPECT_EQ(got.Goal_In_Time, want.Goal_In_Time);

    const Old_Score_Display d = Show_Old_Score(state_, nullptr);
    EXPECT_NEAR(Pilot().Distance, c.Distance(state_, f), 1e-9);
    EXPECT_EQ(Pilot().Turnpoints_Done, c.Turnpoints_Done);
    Write_Golden(Golden_Name(c.Name), d.Lines);
    EXPECT_EQ(d.Lines, test::Golden_Lines(Golden_Name(c.Name))) << Quoted(d.Lines);
    if (c.Narrative) {
        Write_Golden(Golden_Name(c.Name, ".analist"), analist_.Lines);
        EXPECT_EQ(analist_.Lines, test::Golden_Lines(Golden_Name(c.Name, ".analist")))
            << Quoted(analist_.Lines);
    }
    EXPECT_TRUE(seams_.prompter.Log.empty());
}

INSTANTIATE_TEST_SUITE_P(Tracks, Old_Scan, testing::ValuesIn(Scan_Cases),
                         [](const testing::TestParamInfo<Scan_Case>& info) {
                             return std::string(info.param.Name);
                         });

// ---- the display: verdict boxes, marks, redo ----

TEST_F(Old_Methods, DisplayShowsTheVerdictsAndTheAcceptCaptionAndRedoesAfterAnOverride) {
    Load(Goal_Race);
    const Flight f = Full_Race(Goal_Race);
    Scan(Method::Any_Order, f);
    const Old_Score_Display first = Show_Old_Score(state_, nullptr);
    struct Box {
        std::string Control;
        Integer Number;
        Single Top;
        bool Visible, Ticked;
        Long Colour;
        std::string Caption;
    };
    const Box want[] = {{"tocheck", 0, 4680, true, true, Walk_Green, "TO Accepted"},
                        {"sscheck", 0, 4980, true, true, Walk_Green, "SS OK"},
                        {"tpcheck", 1, 5280, true, true, Walk_Green, " TP 1 accepted"},
                        {"tpcheck", 2, 5580, true, true, Walk_Green, " TP 2 accepted"},
                        {"goalcheck", 0, 5880, true, true, Walk_Green, " In GOAL in Time"},
                        {"goaltimecheck", 0, 6180, true, true, Walk_Green, ""}};
    ASSERT_EQ(first.Boxes.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].Control + std::to_string(want[i].Number));
        const Verdict_Box& b = first.Boxes[i];
        EXPECT_EQ(b.Control, want[i].Control);
        EXPECT_EQ(b.Number, want[i].Number);
        EXPECT_EQ(b.Top, want[i].Top);
        EXPECT_EQ(b.Visible, want[i].Visible);
        EXPECT_EQ(b.Ticked, want[i].Ticked);
        EXPECT_EQ(b.Colour, want[i].Colour);
        EXPECT_EQ(b.Caption, want[i].Caption);
    }
    // A turnpoint box judges its own turnpoint-table entry.
    EXPECT_EQ(first.Boxes[3].Row, 2);
    EXPECT_EQ(first.Window_Caption, "Cylinder based Score of Pilot 12");
    EXPECT_EQ(first.Accept_Caption, "54.758 kms ");
    EXPECT_EQ(first.Accept_Colour, Walk_Green);
    // The start marked where it was taken; no reference point for a pilot in goal.
    ASSERT_EQ(first.Marks.size(), 2u);
    EXPECT_EQ(first.Marks[0].Kind, Map_Mark::Shape::Point_Marker);
    EXPECT_EQ(first.Marks[0].From, Pilot().SS_Crossing_Point);
    EXPECT_EQ(first.Marks[1].Kind, Map_Mark::Shape::Line);
    EXPECT_EQ(first.Marks[1].From, state_.SS_Point.Position);

    // Redo over the same state gives the same display.
    EXPECT_EQ(Show_Old_Score(state_, nullptr), first);

    // The operator unticks turnpoint 2 and the goal: redone, turnpoint 2 is
    // missed by its closest approach (B04 itself), and the goal does not count.
    Pilot().Turnpoint_Accepted[2] = False_Flag;
    Pilot().In_Goal = False_Flag;
    const Old_Score_Display redone = Show_Old_Score(state_, nullptr);
    EXPECT_NEAR(Pilot().Distance, Leg_Of(state_, 1) + Leg_Of(state_, 2) - Closest_Of(f, B04), 1e-9);
    EXPECT_EQ(Pilot().Turnpoints_Done, 1);
    EXPECT_EQ(Pilot().Target_Index, 3);
    EXPECT_EQ(redone.Boxes[3].Caption, "Missed TP2");
    EXPECT_EQ(redone.Boxes[3].Colour, Walk_Red);
    EXPECT_EQ(redone.Boxes[4].Caption, "Missed Goal");
    EXPECT_FALSE(redone.Boxes[5].Visible);
    // Not in goal now: the reference point is marked at the closest fix.
    ASSERT_EQ(redone.Marks.size(), 3u);
    EXPECT_EQ(redone.Marks[2].Kind, Map_Mark::Shape::Solid_Circle);
    EXPECT_EQ(redone.Marks[2].Colour, Walk_Red);
    EXPECT_EQ(redone.Marks[2].From, Pilot().Closest_Fix[2]);
}

TEST_F(Old_Methods, AfterAMissedTurnpointNothingLaterCountsPastTheYear2021) {
    // The same flight as the table's after-2021 case: the scan reaches
    // turnpoint 2 and goal at GPS times past 999999999, the time the walk
    // once used to stop later points from counting.
    Load(Goal_Race_2024);
    Scan(Method::Any_Order, Skips_B03(Goal_Race_2024));
    ASSERT_GT(Pilot().Turnpoint_Reach_Time[2], 999999999);
    ASSERT_GT(Pilot().Goal_Time, 999999999);
    ASSERT_TRUE(Pilot().Turnpoint_Accepted[2] && Pilot().In_Goal);
    const Old_Score_Display d = Show_Old_Score(state_, nullptr);
    EXPECT_EQ(d.Last_Accepted_Time, Never_Accepted_Time);
    EXPECT_FALSE(d.Boxes[3].Ticked); // turnpoint 2
    EXPECT_FALSE(d.Boxes[4].Ticked); // goal
    EXPECT_EQ(d.Boxes[4].Caption, "Missed Goal");
    EXPECT_EQ(Pilot().Turnpoints_Done, 0);
}

// ---- the scan frame ----

TEST_F(Old_Methods, PilotNumberComesFromTheFileNameAndCaptionsTheMap) {
    Load(Goal_Race);
    Pilot().Pilot_Number = 27;
    Scan(Method::Fixed_Order, Full_Race(Goal_Race), "00012TRK.csv");
    EXPECT_EQ(Pilot().Pilot_Number, 12);
    EXPECT_EQ(map_.Events, (std::vector<std::string>{
                               "unload", "caption RACE_TASK_ID 101 TASK 1 PILOT 12", "show"}));
    map_.Events.clear();
    Scan(Method::Any_Order, Full_Race(Goal_Race), "00345TRK.csv");
    EXPECT_EQ(map_.Events, (std::vector<std::string>{
                               "unload", "caption  RACE_TASK_ID 101 TASK 1 PILOT 345", "show"}));
}

TEST_F(Old_Methods, FixedOrderWithoutSpeedColoursShowsTheTurnpointSought) {
    Load(Goal_Race);
    state_.Use_Speed = "N";
    const Flight f = Full_Race(Goal_Race);
    // The segment drawn to fix k is line k - 1.
    auto colour_to = [&](size_t fix) { return map_.Lines.at(fix - 1).Colour; };
    Scan(Method::Fixed_Order, f);
    ASSERT_GT(map_.Lines.size(), Index_Of(f, B04) + 2);
    EXPECT_EQ(colour_to(Index_Of(f, B03) - 1), Colour_Blue);   // seeking turnpoint 1
    EXPECT_EQ(colour_to(Index_Of(f, B04) - 1), Colour_Yellow); // seeking turnpoint 2
    EXPECT_EQ(colour_to(Index_Of(f, B04) + 2), Colour_Green);  // both made: by speed (34 km/h)
    map_.Lines.clear();
    Scan(Method::Any_Order, f);
    EXPECT_EQ(colour_to(Index_Of(f, B03) - 1), Colour_Green);
}

TEST_F(Old_Methods, CorruptedDataEndsTheScanWithWhatCameBefore) {
    Load(Goal_Race);
    Flight f = Take_Off_At(Goal_Race, 12, 20);
    f.Fly_To(B02, 22, 60);
    EXPECT_EQ(Scan_Text(Method::Fixed_Order, f.Text() + "-25.6,28.1,garbage,0,1500\r\n" + f.Text()),
              Scan_End::Corrupt_Data);
    EXPECT_EQ(seams_.prompter.Texts(), std::vector<std::string>{" Track data file corrupted ? "});
    EXPECT_TRUE(Pilot().Takeoff_Ok);
    EXPECT_EQ(Pilot().SS_State, 1);
}

TEST_F(Old_Methods, ALatitudeOrLongitudeOfZeroIsARealPlace) {
    Load(Goal_Race);
    Flight f(Lat_Lon{0.0, 28.0}, At_On(Goal_Race, 12, 0));
    f.Fly_To(Lat_Lon{0.01, 0.0}, 3, 60).Fly_To(Lat_Lon{0.0, 0.0}, 1, 60);
    EXPECT_EQ(Scan(Method::Any_Order, f), Scan_End::Track_End);
    EXPECT_TRUE(seams_.prompter.Log.empty());
}

TEST_F(Old_Methods, APilotOutOfGoalIsPlacedAtTheLastFix) {
    // Accept's landing pins read this: it must be where the scan stopped,
    // not the reset position, whether the track ended or a time limit
    // stopped the scan.
    Load(Goal_Race);
    state_.Auto_Score = "Y";
    for (Method method : {Method::Fixed_Order, Method::Any_Order}) {
        SCOPED_TRACE(method == Method::Fixed_Order ? "fixed order" : "any order");
        Flight f = Take_Off_At(Goal_Race, 12, 20);
        f.Fly_To(B02, 22, 60);
        state_.Cut_Off_Time_Seconds = f.When() + 3600;
        EXPECT_EQ(Scan(method, f), Scan_End::Track_End);
        EXPECT_NEAR(Pilot().Landing_Point.Lat, f.Where().Lat, 1e-12);
        EXPECT_NEAR(Pilot().Landing_Point.Lon, f.Where().Lon, 1e-12);
        EXPECT_EQ(Pilot().Landing_Time, f.When());

        // The first fix after the cut-off time stops the scan there.
        const Track_Line stop = f.Fixes()[5];
        state_.Cut_Off_Time_Seconds = stop.Fix_Time - 1;
        EXPECT_EQ(Scan(method, f), Scan_End::Cut_Off);
        EXPECT_NEAR(Pilot().Landing_Point.Lat, stop.Lat, 1e-12);
        EXPECT_NEAR(Pilot().Landing_Point.Lon, stop.Lon, 1e-12);
        EXPECT_EQ(Pilot().Landing_Time, stop.Fix_Time);
    }
}

TEST_F(Old_Methods, WithoutAStartRowBothMethodsSeekTheTurnpointsAtOnce) {
    // With FIRST_SS_ONLY "Y" method 1 waits for the start before it seeks a
    // turnpoint; a task without a start has none to wait for.
    Load(No_Start);
    ASSERT_FALSE(state_.SS_Used);
    ASSERT_EQ(state_.Turnpoint_Count, 3);
    state_.First_SS_Only = "Y";
    for (Method method : {Method::Fixed_Order, Method::Any_Order}) {
        SCOPED_TRACE(method == Method::Fixed_Order ? "fixed order" : "any order");
        Flight f = Take_Off_At(No_Start, 12, 20);
        f.Fly_To(B02, 22, 60).Fly_To(B03, 18, 60).Fly_To(B04, 37, 60).Fly_To(G10, 24, 60);
        EXPECT_EQ(Scan(method, f), Scan_End::In_Goal);
        const Old_Score_Display d = Show_Old_Score(state_, nullptr);
        EXPECT_EQ(Pilot().Turnpoints_Done, 3);
        EXPECT_NEAR(Pilot().Distance,
                    Leg_Of(state_, 1) + Leg_Of(state_, 2) + Leg_Of(state_, 3) + Leg_Of(state_, 4),
                    1e-9)
            << Quoted(d.Lines);
    }
}

TEST_F(Old_Methods, UnreadableTrackFileLeavesTheResetScore) {
    Load(Goal_Race);
    Pilot().Takeoff_Ok = True_Flag;
    EXPECT_EQ(Scan_Track_Any_Order(ctx_, state_.Pilotdata_Directory, "00099TRK.csv"),
              Scan_End::Unreadable);
    EXPECT_FALSE(Pilot().Takeoff_Ok);
    EXPECT_EQ(Pilot().Pilot_Number, 99);
}

TEST_F(Old_Methods, RefusingALaterSegmentKeepsTheScoreOfTheLastAnswer) {
    Load(Goal_Race);
    state_.Multi_Track = "N";
    // Segment 1 to B03, segment 2 to B04, segment 3 into goal.
    Flight f = Take_Off_At(Goal_Race, 12, 20);
    f.Fly_To(B02, 22, 60).Fly_To(B03, 18, 60);
    const Long end_of_first = f.When();
    f.New_Segment(B03, f.When() + 600).Fly_To(B04, 37, 60);
    f.New_Segment(B04, f.When() + 600).Fly_To(G10, 24, 60);
    seams_.prompter.Answer_Message(Answer::Yes).Answer_Message(Answer::No);
    EXPECT_EQ(Scan(Method::Any_Order, f), Scan_End::Segment_Refused);
    EXPECT_EQ(seams_.prompter.Texts(),
              (std::vector<std::string>{"Use this track ?", "Use this track ?"}));
    EXPECT_TRUE(Pilot().Turnpoint_Accepted[1]);
    EXPECT_FALSE(Pilot().Turnpoint_Accepted[2]); // reached in the refused part
    EXPECT_FALSE(Pilot().In_Goal);
    EXPECT_EQ(Pilot().Landing_Time, end_of_first);
    EXPECT_TRUE(Pilot().Special_Score);
}

// ---- the per-fix tests ----

TEST_F(Old_Methods, RadiusPlusGpsErrorIsOutsideATurnpointButInsideTakeOffAndGoal) {
    Load(Goal_Race);
    state_.GPS_Error = 0; // so that the edge is exactly the radius
    const Long t = At_On(Goal_Race, 12, 30);

    // Turnpoint 1, with no interpolation (fourth fix).
    const Lat_Lon near_b03 = Offset(B03, 0.3, 0);
    Fixes(near_b03, near_b03, t, 36, 3);
    state_.Turnpoint_Table[1].Radius = Get_Distance(near_b03, B03);
    Check_Turnpoint_Old(ctx_, 1);
    EXPECT_FALSE(Pilot().Turnpoint_Accepted[1]);
    state_.Turnpoint_Table[1].Radius *= 1.000001;
    Check_Turnpoint_Old(ctx_, 1);
    EXPECT_TRUE(Pilot().Turnpoint_Accepted[1]);

    const Lat_Lon near_t01 = Offset(T01, 0.3, 0);
    Fixes(near_t01, near_t01, t, state_.Min_Speed);
    state_.Takeoff_Point.Radius = Get_Distance(near_t01, T01);
    Check_Takeoff_Old(ctx_, 1);
    EXPECT_TRUE(Pilot().Takeoff_Ok);
    EXPECT_EQ(Pilot().Takeoff_Time, t);

    const Lat_Lon near_g10 = Offset(G10, 0.3, 0);
    Fixes(near_g10, near_g10, t, 36);
    state_.ES_Point.Radius = Get_Distance(near_g10, G10);
    Check_Goal_Cylinder_Old(ctx_);
    EXPECT_TRUE(Pilot().In_Goal);
    EXPECT_EQ(Pilot().Goal_Time, t); // at the radius: no time back
}

TEST_F(Old_Methods, TurnpointTouchedBetweenFixesCountsFromTheFifthFix) {
    Load(Goal_Race);
    // Steps of 1 km north past B03: the fixes lie 0.5 km either side, the
    // point interpolated from the last three on B03 itself.
    const Long t = At_On(Goal_Race, 12, 30);
    for (Long fix_count : {3, 4}) {
        SCOPED_TRACE(fix_count);
        Reset_Pilot_Score(state_);
        Fixes(Offset(B03, -0.5, 0), Offset(B03, 0.5, 0), t, 60, fix_count);
        state_.Second_Previous_Fix.Lat = Offset(B03, -1.5, 0).Lat;
        Check_Turnpoint_Old(ctx_, 1);
        EXPECT_EQ(Pilot().Turnpoint_Accepted[1] != 0, fix_count == 4);
    }
    EXPECT_EQ(Pilot().Turnpoint_Reach_Time[1], t); // the current fix's time
}

TEST_F(Old_Methods, CrossingAtNoSpeedIsTimedAtTheFix) {
    // The start and goal tests set the crossing back by the distance past the
    // edge (or the line) at the fix's speed; two fixes at the same place give
    // no speed, and the crossing is then the fix itself.
    const Long t = At_On(Goal_Race, 13, 0);
    struct Crossing {
        const char* Name;
        const Task_Folder* Task;
        std::function<void(double speed)> Cross; // puts the fixes and runs the test
        Long Pilot_State::*Time;
    };
    const Crossing crossings[] = {
        {"start entered", &Goal_Race,
         [&](double speed) {
             Fixes(Offset(B02, 5.3, 0), Offset(B02, 4.9, 0), t, speed);
             Check_SS_Entry_Old(ctx_, 1);
         },
         &Pilot_State::SS_Crossing_Time},
        {"goal cylinder", &Goal_Race,
         [&](double speed) {
             Fixes(Offset(G10, 2.1, 0), Offset(G10, 1.5, 0), t, speed);
             Check_Goal_Cylinder_Old(ctx_);
         },
         &Pilot_State::Goal_Time},
        {"goal line", &Goal_Line,
         [&](double speed) {
             Fixes(By_Goal_Line(-0.1, 0.2), By_Goal_Line(0.1, 0.2), t, speed);
             Check_Goal_Area_Old(ctx_);
         },
         &Pilot_State::Goal_Time},
    };
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(c.Name);
        Load(*c.Task);
        map_.Set_Caption("loaded"); // computes the goal line of a goal-line task
        for (double speed : {0.0, 36.0}) {
            Reset_Pilot_Score(state_);
            Pilot().*c.Time = 0;
            c.Cross(speed);
            if (speed == 0.0)
                EXPECT_EQ(Pilot().*c.Time, t);
            else
                EXPECT_LT(Pilot().*c.Time, t);
            EXPECT_GT(Pilot().*c.Time, t - 60);
        }
    }
}

TEST_F(Old_Methods, CutOffAndStopFlyingPrompts) {
    Load(Goal_Race);
    struct Prompt {
        const char* Name;
        bool Stop_Flying; // else the cut-off
        const char* Auto_Score;
        std::optional<Answer> Answer_Given; // none: no question expected
        bool Stops, Flagged, Zero_Score;
    };
    const Prompt prompts[] = {
        {"cut-off in auto score", false, "Y", std::nullopt, true, true, false},
        {"cut-off: score up to here", false, "N", Answer::Yes, true, true, false},
        {"cut-off: carry on", false, "N", Answer::No, false, false, false},
        {"cut-off: zero score", false, "N", Answer::Cancel, true, true, true},
        {"stop flying asks in auto score: carry on", true, "Y", Answer::Yes, false, false, false},
        {"stop flying: score up to here", true, "N", Answer::No, true, true, false},
        {"stop flying: zero score", true, "N", Answer::Cancel, true, true, true},
    };
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.Name);
        seams_.prompter.Log.clear();
        Reset_Pilot_Score(state_);
        Pilot().Takeoff_Ok = True_Flag;
        state_.Auto_Score = p.Auto_Score;
        state_.Segment_Colour = Colour_Black;
        const Long limit = p.Stop_Flying ? state_.Stop_Flying_Seconds : state_.Cut_Off_Time_Seconds;
        Fixes(T01, T01, limit, 12.5);
        // At the time itself nothing happens.
        EXPECT_FALSE(p.Stop_Flying ? Check_Stop_Flying_Old(ctx_) : Check_Cut_Off_Old(ctx_));
        Fixes(T01, T01, limit + 1, 12.5);
        if (p.Answer_Given) seams_.prompter.Answer_Message(*p.Answer_Given);
        const bool stops = p.Stop_Flying ? Check_Stop_Flying_Old(ctx_) : Check_Cut_Off_Old(ctx_);
        EXPECT_EQ(stops, p.Stops);
        EXPECT_EQ((p.Stop_Flying ? Pilot().Stopped_At_Stop_Flying : Pilot().Stopped_At_Cut_Off) !=
                      0,
                  p.Flagged);
        EXPECT_EQ(Pilot().Takeoff_Ok == 0, p.Zero_Score);
        EXPECT_EQ(state_.Segment_Colour, p.Stops ? Colour_Black : Colour_Red);
        ASSERT_EQ(seams_.prompter.Log.size(), p.Answer_Given ? 1u : 0u);
        if (p.Answer_Given) {
            EXPECT_EQ(seams_.prompter.Log[0].Buttons_Shown, Buttons::Yes_No_Cancel);
            EXPECT_EQ(seams_.prompter.Log[0].Text,
                      p.Stop_Flying ? "Airborne after Stop Flying \n\r Speed 12.5\n\r Yes - carry "
                                      "on / No - Score Pilot up to here / Cancel - Zero Score "
                                    : "Airborne after Cut Off Time \n\r Speed 12.5\n\r Yes - Score "
                                      "Pilot up to here / No - carry on / Cancel - Zero Score ");
        }
    }
    EXPECT_EQ(analist_.Lines.back(), " Speed 12.5");
}

} // namespace
} // namespace qv
