// Scans of small synthetic tracks against hand-built goal tasks. Each
// scenario has its golden narrative in tests/data/scoring/scans/<name>.txt:
// the analysis lines, the operator's questions and what was drawn on the
// task map. Set QV_UPDATE_GOLDEN=1 to write them afresh (then read them).
#include "scoring/goal_scan.h"

#include "core/task_loader.h"
#include "scan_fixture.h"
#include "scoring/track_colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

namespace qv {
namespace {

using test::At_Km;
using test::Row_Spec;
using test::Scan_Fixture;
using test::Temp_Dir;
using test::Track_Builder;

const char* Track_Name = "00027TRK.csv";

// Positions read back from a track file keep 15 significant digits.
void Expect_At(const Lat_Lon& got, double north, double east) {
    const Lat_Lon want = At_Km(north, east);
    EXPECT_NEAR(got.Lat, want.Lat, 1e-12);
    EXPECT_NEAR(got.Lon, want.Lon, 1e-12);
}

std::string End_Name(Scan_End e) {
    switch (e) {
    case Scan_End::Track_End:
        return "Track_End";
    case Scan_End::In_Goal:
        return "In_Goal";
    case Scan_End::Landed:
        return "Landed";
    case Scan_End::Corrupt_Data:
        return "Corrupt_Data";
    case Scan_End::Segment_Refused:
        return "Segment_Refused";
    case Scan_End::Cut_Off:
        return "Cut_Off";
    case Scan_End::Stop_Flying:
        return "Stop_Flying";
    case Scan_End::Past_Last_Row:
        return "Past_Last_Row";
    case Scan_End::Unreadable:
        return "Unreadable";
    }
    return "?";
}

// Everything a scan showed the operator, as the golden files hold it.
std::string Narrative(const Scan_Fixture& f, Scan_End end) {
    std::string out = "[end] " + End_Name(end) + "\n[analist]\n";
    for (const auto& l : f.analist.Lines)
        out += l + "\n";
    out += "[questions]\n";
    for (const auto& q : f.seams.prompter.Log) {
        std::string text = q.Text;
        for (size_t i = 0; (i = text.find_first_of("\r\n", i)) != std::string::npos;)
            text.replace(i, 1, text[i] == '\r' ? "<CR>" : "<LF>");
        out += text + " | " + q.Title + "\n";
    }
    out += "[map]\n";
    for (const auto& e : f.map.Events)
        out += e + "\n";
    char buf[160];
    for (const auto& l : f.map.Lines) {
        std::snprintf(buf, sizeof buf, "line %.6f %.6f %.6f %.6f %06X\n", l.From.X, l.From.Y,
                      l.To.X, l.To.Y, static_cast<unsigned>(l.Colour));
        out += buf;
    }
    return out;
}

// Scans the track in a temporary pilot-data folder and compares the
// narrative with its golden file.
Scan_End Scan_And_Compare(Scan_Fixture& f, const Track_Builder& track, const std::string& golden) {
    Temp_Dir dir;
    dir.Write(Track_Name, track.Text());
    const Scan_End end = Scan_Goal_Track(f.ctx, dir.Str(), Track_Name);
    const std::string got = Narrative(f, end);
    const std::string path = test::Test_Data("scoring/scans/" + golden + ".txt");
    if (std::getenv("QV_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << got;
    }
    EXPECT_EQ(got, test::Golden_Text("scoring/scans/" + golden + ".txt")) << "golden " << golden;
    EXPECT_TRUE(f.seams.prompter.Script_Empty());
    return end;
}

// Ground fixes at the take-off, then a take-off run 0.3 km north at `h:m`.
Track_Builder Launch(const Scan_Fixture& f, int h, int m) {
    Track_Builder t(f.Local(h, m - 2), 0, 0, 1000);
    t.Stay(1, 60);
    t.Fly_To(0.3, 0, 1, 60, 20);
    return t;
}

// ---- goal race with a start entered from outside and ES on the goal ----

struct Goal_Race : Scan_Fixture {
    Goal_Race() {
        Set_Task({{"TO", "", "T01", 0, 0},
                  {"1", "SS", "B01", 10, 0, 5},
                  {"2", "", "B02", 20, 0, 1},
                  {"3", "", "B03", 20, 10, 1},
                  {"GOAL", "ES", "G01", 30, 10, 1}});
    }
    Track_Builder Track() const {
        Track_Builder t = Launch(*this, 12, 27);
        t.Fly_To(5.3, 0, 5, 60, 500);     // the start entered between 12:31 and 12:32
        t.Fly_To(19.3, 0, 14, 60, 500);   // turnpoint 2 at 12:46
        t.Fly_To(20, 9.5, 10, 60);        // turnpoint 3 at 12:56
        t.Fly_To(29.5, 10, 10, 60, -600); // goal at 13:06
        t.Fly_To(35, 10, 5, 60);          // never read: the scan stops in goal
        return t;
    }
};

TEST(Scan_Goal_Track, GoalRaceWithStartAndEndOfSpeedSection) {
    Goal_Race f;
    EXPECT_EQ(Scan_And_Compare(f, f.Track(), "goal_race"), Scan_End::In_Goal);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Takeoff_Ok, True_Flag);
    EXPECT_EQ(p.Takeoff_Time, f.Local(12, 27));
    EXPECT_EQ(p.SS_State, 1);
    EXPECT_EQ(p.SS_Crossing_Time, f.Local(12, 31, 42));
    Expect_At(p.SS_Crossing_Point, 5.3, 0);
    const std::array<Integer, 10> reached{-1, -1, -1, -1, -1, 0, 0, 0, 0, 0};
    const std::array<Integer, 10> accepted{-1, 0, -1, -1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(p.Turnpoint_Reached, reached);
    EXPECT_EQ(p.Turnpoint_Accepted, accepted);
    EXPECT_EQ(p.Turnpoint_Reach_Time[2], f.Local(12, 46));
    EXPECT_EQ(p.Turnpoint_Reach_Time[3], f.Local(12, 56));
    EXPECT_EQ(p.Turnpoints_Done, 3);
    EXPECT_EQ(p.Turnpoints_Reached, 5);
    EXPECT_EQ(p.In_Goal, True_Flag);
    EXPECT_EQ(p.Goal_In_Time, True_Flag);
    EXPECT_EQ(p.Goal_Time, f.Local(13, 6) - 32);
    EXPECT_EQ(p.ES_State, 1);
    EXPECT_EQ(p.ES_Reach_Time, f.Local(13, 6));
    EXPECT_EQ(p.Landed, True_Flag);
    EXPECT_EQ(p.Landing_Time, f.Local(13, 6));
    EXPECT_EQ(p.Landing_Point, f.state.Task_Row_Table[4].Position);
    EXPECT_EQ(p.Leading.Lead_Active, True_Flag);
    EXPECT_EQ(p.Leading.ES_Reached, True_Flag);
    EXPECT_EQ(p.Leading.Lead_SS_Time, f.Local(12, 31, 42));
    EXPECT_EQ(p.Leading.Lead_ES_Time, f.Local(13, 6));
    EXPECT_GT(p.Leading.Lead_Sum, 0.0);
    EXPECT_EQ(p.Max_Altitude, 2020.0f);
    EXPECT_EQ(p.Min_Altitude, 1000.0f);
}

// A pilot who never starts is measured to the row after the start, not to
// the start cylinder.
TEST(Scan_Goal_Track, WhileTheStartIsChasedTheApproachIsToTheRowAfterIt) {
    Goal_Race f;
    Track_Builder t = Launch(f, 12, 27);
    t.Fly_To(4, 0, 4, 60, 300); // 6 km from the start's centre, outside its 5 km
    Temp_Dir dir;
    dir.Write(Track_Name, t.Text());
    EXPECT_EQ(Scan_Goal_Track(f.ctx, dir.Str(), Track_Name), Scan_End::Track_End);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.SS_State, -1);
    EXPECT_EQ(p.Target_Index, 2);
    EXPECT_NEAR(p.Closest_To_Target, 16.0, 1e-6);
    EXPECT_NEAR(p.Closest_Distance[2], 16.0, 1e-6);
}

// The same task as a task folder, loaded as the task chooser loads it: the
// same flight gives the same narrative and the same score. Only the leading
// bookkeeping differs, as the task load measures the distances still to fly
// along the legs the task listing defines.
TEST(Scan_Goal_Track, GoalRaceOfALoadedTaskFolder) {
    Goal_Race by_hand;
    Temp_Dir pilotdata;
    pilotdata.Write(Track_Name, by_hand.Track().Text());
    ASSERT_EQ(Scan_Goal_Track(by_hand.ctx, pilotdata.Str(), Track_Name), Scan_End::In_Goal);

    Scan_Fixture f;
    Temp_Dir comp;
    comp.Copy_Fixture("scoring/tasks/equator_race", "TASK03");
    Init_QV(f.state, comp.Str(), comp.Str(), Make_Date(2006, 1, 15, 8, 0, 0));
    f.state.Task_Directory = comp.File("TASK03");
    ASSERT_TRUE(Setup_Task(f.state, f.seams.services));
    f.state.Current_Pilot.Pilot_Number = 27;
    f.state.Current_Pilot.Pilot_Name = "Ann Example         ";
    f.seams.list.Lines.clear();
    EXPECT_EQ(Scan_And_Compare(f, by_hand.Track(), "goal_race"), Scan_End::In_Goal);

    Pilot_State loaded = f.state.Current_Pilot;
    const Pilot_State& hand = by_hand.state.Current_Pilot;
    EXPECT_EQ(loaded.Leading.Lead_SS_Time, hand.Leading.Lead_SS_Time);
    EXPECT_EQ(loaded.Leading.Lead_ES_Time, hand.Leading.Lead_ES_Time);
    EXPECT_EQ(loaded.Leading.ES_Reached, True_Flag);
    EXPECT_GT(loaded.Leading.Lead_Sum, 0.0);
    EXPECT_LE(loaded.Leading.Best_Remaining, f.state.Speed_Section_Distance);
    loaded.Leading = hand.Leading;
    EXPECT_EQ(loaded, hand);
}

// A pilot who enters the start, leaves it and enters again before reaching
// the next row: with FIRST_SS_ONLY "N" the later crossing is the start (and
// restarts the leading), with "Y" the first one stays.
TEST(Scan_Goal_Track, ALaterStartReplacesTheFirstUnlessOnlyTheFirstCounts) {
    for (const char* first_only : {"N", "Y"}) {
        SCOPED_TRACE(first_only);
        Goal_Race f;
        f.state.First_SS_Only = first_only;
        Track_Builder t = Launch(f, 12, 27);
        t.Fly_To(5.3, 0, 5, 60, 500); // in between 12:31 and 12:32
        t.Fly_To(4.3, 0, 2, 60);      // out again at 12:34
        t.Fly_To(6.3, 0, 2, 60);      // in again between 12:34 and 12:35
        t.Fly_To(19.3, 0, 14, 60, 500);
        Temp_Dir dir;
        dir.Write(Track_Name, t.Text());
        Scan_Goal_Track(f.ctx, dir.Str(), Track_Name);
        const Pilot_State& p = f.state.Current_Pilot;
        const Long start = *first_only == 'N' ? f.Local(12, 34, 42) : f.Local(12, 31, 42);
        EXPECT_EQ(p.SS_State, 1);
        EXPECT_EQ(p.SS_Crossing_Time, start);
        EXPECT_EQ(p.Leading.Lead_SS_Time, start);
        EXPECT_EQ(p.Turnpoint_Reach_Time[2], f.Local(12, 50));
    }
}

// ---- goal line ----

struct Goal_Line_Task : Scan_Fixture {
    Goal_Line_Task() {
        state.Use_Cyl_ES = "N";
        Set_Task({{"TO", "", "T01", 0, 0},
                  {"1", "SS", "B01", 5, 0, 2},
                  {"2", "", "B02", 10, 3, 0.5},
                  {"GOAL", "ES", "G01", 20, 3, 1}});
    }
    Track_Builder Track() const {
        Track_Builder t = Launch(*this, 12, 28);
        t.Fly_To(3.3, 0, 3, 60, 300);    // the start entered between 12:30 and 12:31
        t.Fly_To(9.6, 2.9, 7, 60);       // turnpoint 2 at 12:38
        t.Fly_To(19.5, 3.2, 10, 60);     // short of the line
        t.Fly_To(20.4, 3.2, 1, 60, -50); // across it, 0.2 km east of the goal
        t.Fly_To(25, 3.2, 3, 60);
        return t;
    }
};

TEST(Scan_Goal_Track, GoalLine) {
    Goal_Line_Task f;
    EXPECT_EQ(Scan_And_Compare(f, f.Track(), "goal_line"), Scan_End::In_Goal);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.SS_Crossing_Time, f.Local(12, 30, 42));
    EXPECT_EQ(p.Turnpoint_Reach_Time[2], f.Local(12, 38));
    EXPECT_EQ(p.In_Goal, True_Flag);
    EXPECT_EQ(p.Goal_In_Time, True_Flag);
    const Long at = f.Local(12, 49);
    EXPECT_EQ(p.Goal_Time, at - 27);
    EXPECT_EQ(p.Turnpoint_Reached[3], True_Flag);
    // The line ends the speed section: its crossing time is the leading's.
    EXPECT_EQ(p.ES_Reach_Time, p.Goal_Time);
    EXPECT_EQ(p.Leading.ES_Reached, True_Flag);
    EXPECT_EQ(p.Leading.Lead_ES_Time, p.Goal_Time);
    EXPECT_EQ(p.Landing_Time, at);
    // The axis of the last row chased: from the goal back to turnpoint 2.
    EXPECT_NEAR(f.state.Crossing_Axis.Lat, -1.0, 1e-12);
    EXPECT_NEAR(f.state.Crossing_Axis.Lon, 0.0, 1e-12);
}

// ---- start taken by leaving a cylinder round the take-off, and a turnpoint
// that is the start cylinder itself ----

struct Start_From_Inside : Scan_Fixture {
    Start_From_Inside() {
        state.SS_From_Inside_Or_Outside = "I";
        Set_Task({{"TO", "", "T01", 0, 0},
                  {"1", "SS", "B01", 0, 0, 5},
                  {"2", "", "B01", 0, 0, 5},
                  {"3", "", "B03", 10, 0, 1},
                  {"GOAL", "", "G01", 10, 8, 1}});
    }
    Track_Builder Track() const {
        Track_Builder t = Launch(*this, 12, 27);
        t.Fly_To(5.3, 0, 5, 60, 400); // out of the start between 12:31 and 12:32
        t.Fly_To(9.3, 0, 4, 60);      // turnpoint 3 at 12:36
        t.Fly_To(10, 7.5, 8, 60);     // goal at 12:44
        return t;
    }
};

TEST(Scan_Goal_Track, StartFromInside) {
    Start_From_Inside f;
    EXPECT_EQ(Scan_And_Compare(f, f.Track(), "start_from_inside"), Scan_End::In_Goal);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.SS_State, 1);
    EXPECT_EQ(p.SS_Crossing_Time, f.Local(12, 31, 42));
    // The row after the start is the start cylinder: reached at the next fix.
    EXPECT_EQ(p.Turnpoint_Accepted[2], True_Flag);
    EXPECT_EQ(p.Turnpoint_Reach_Time[2], f.Local(12, 33));
    EXPECT_EQ(p.Turnpoint_Reach_Time[3], f.Local(12, 36));
    EXPECT_EQ(p.Turnpoints_Done, 3);
    EXPECT_EQ(p.In_Goal, True_Flag);
    EXPECT_EQ(p.Landing_Time, f.Local(12, 44));
}

// ---- a missed turnpoint, then a landing ----

struct Missed_Turnpoint : Scan_Fixture {
    Missed_Turnpoint() {
        Set_Task({{"TO", "", "T01", 0, 0},
                  {"1", "", "B01", 10, 0, 0.4},
                  {"2", "", "B02", 10, 10, 0.4},
                  {"GOAL", "", "G01", 20, 10, 1}});
    }
    Track_Builder Track() const {
        Track_Builder t = Launch(*this, 12, 27);
        t.Fly_To(10, -0.8, 10, 60, 800); // 0.8 km west of turnpoint 1
        t.Fly_To(14, -0.8, 4, 60, -800);
        t.Stay(5, 60); // on the ground: landed at the fourth still fix
        return t;
    }
};

TEST(Scan_Goal_Track, MissedTurnpointAndLanding) {
    Missed_Turnpoint f;
    EXPECT_EQ(Scan_And_Compare(f, f.Track(), "missed_turnpoint"), Scan_End::Landed);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Turnpoints_Done, 1);
    EXPECT_EQ(p.Turnpoint_Reached[1], False_Flag);
    EXPECT_EQ(p.Target_Index, 1);
    EXPECT_NEAR(p.Closest_Distance[1], 0.8, 1e-4);
    Expect_At(p.Closest_Fix[1], 10, -0.8);
    EXPECT_EQ(p.Closest_To_Target, p.Closest_Distance[1]);
    EXPECT_EQ(p.Landed, True_Flag);
    EXPECT_EQ(p.In_Goal, False_Flag);
    EXPECT_EQ(p.Landing_Time, f.Local(12, 45));
    Expect_At(p.Landing_Point, 14, -0.8);
}

TEST(Scan_Goal_Track, APilotNeitherLandedNorInGoalEndsAtTheLastFix) {
    Missed_Turnpoint f;
    f.state.Max_Non_Move = 0; // no landing detection
    Temp_Dir dir;
    dir.Write(Track_Name, f.Track().Text());
    f.state.Current_Pilot.Landing_Point = Lat_Lon{-25, 28}; // left by an earlier pilot
    EXPECT_EQ(Scan_Goal_Track(f.ctx, dir.Str(), Track_Name), Scan_End::Track_End);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Landed, False_Flag);
    Expect_At(p.Landing_Point, 14, -0.8);
    EXPECT_EQ(p.Landing_DM, Lat_Lon_To_Deg_Min(p.Landing_Point));
    EXPECT_EQ(p.Landing_Time, f.Local(12, 46));
    EXPECT_EQ(p.Landing_Date, Make_Date(2006, 1, 15, 12, 46, 0));
}

// ---- goal after it closed ----

struct Late_Goal : Scan_Fixture {
    Late_Goal() {
        Set_Time(state.Goal_Closes, state.Goal_Closes_Seconds, 13, 0);
        Set_Task(
            {{"TO", "", "T01", 0, 0}, {"1", "", "B01", 5, 0, 1}, {"GOAL", "", "G01", 10, 0, 1}});
    }
    Track_Builder Track() const {
        Track_Builder t = Launch(*this, 12, 40);
        t.Fly_To(9.1, 0, 22, 60); // goal at 13:02, crossed 13:01:45
        return t;
    }
};

TEST(Scan_Goal_Track, LateGoal) {
    Late_Goal f;
    EXPECT_EQ(Scan_And_Compare(f, f.Track(), "late_goal"), Scan_End::In_Goal);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.In_Goal, True_Flag);
    EXPECT_EQ(p.Goal_In_Time, False_Flag);
    EXPECT_EQ(p.Goal_Time, f.Local(13, 1, 45));
    EXPECT_EQ(p.Goal_Date, Make_Date(2006, 1, 15, 13, 1, 45));
}

// ---- two track segments, the first refused ----

struct Two_Segments : Scan_Fixture {
    Two_Segments() {
        state.Multi_Track = "N";
        Set_Task(
            {{"TO", "", "T01", 0, 0}, {"1", "", "B01", 5, 0, 1}, {"GOAL", "", "G01", 10, 0, 1}});
    }
    Track_Builder Track() const {
        // A first flight that reaches turnpoint 1 and stops recording in the air.
        Track_Builder t = Launch(*this, 12, 5);
        t.Fly_To(4.3, 0, 4, 60);
        t.Fly_To(2, 0, 2, 60);
        // The real flight, from the take-off again.
        t.New_Segment(3600, 0, 0, 1000);
        t.Stay(1, 60);
        t.Fly_To(0.3, 0, 1, 60, 20);
        t.Fly_To(9.3, 0, 9, 60);
        return t;
    }
};

TEST(Scan_Goal_Track, TwoSegmentsWithTheFirstRefused) {
    Two_Segments f;
    f.seams.prompter.Answer_Message(Answer::No).Answer_Message(Answer::Yes);
    EXPECT_EQ(Scan_And_Compare(f, f.Track(), "two_segments"), Scan_End::In_Goal);
    const Pilot_State& p = f.state.Current_Pilot;
    // The chase started again from the take-off row with the second segment.
    EXPECT_EQ(p.Takeoff_Ok, True_Flag);
    EXPECT_EQ(p.Takeoff_Time, f.Local(13, 13));
    EXPECT_EQ(p.Turnpoint_Reach_Time[1], f.Local(13, 17));
    EXPECT_EQ(p.In_Goal, True_Flag);
    // Segments are numbered as they begin, the end of the track counting as
    // one more beginning: the second segment, accepted at the end, is 3.
    EXPECT_EQ(p.First_Track, 3);
    EXPECT_EQ(p.Last_Track, 3);
    EXPECT_EQ(p.Special_Score, False_Flag);
    Expect_At(p.Landing_Point, 9.3, 0);
}

TEST(Scan_Goal_Track, ARefusedLaterSegmentKeepsTheFirst) {
    Two_Segments f;
    f.seams.prompter.Answer_Message(Answer::Yes).Answer_Message(Answer::No);
    Temp_Dir dir;
    dir.Write(Track_Name, f.Track().Text());
    EXPECT_EQ(Scan_Goal_Track(f.ctx, dir.Str(), Track_Name), Scan_End::Segment_Refused);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Special_Score, True_Flag);
    EXPECT_EQ(p.First_Track, 2);
    EXPECT_EQ(p.Last_Track, 2);
    EXPECT_EQ(p.Takeoff_Time, f.Local(12, 5));
    EXPECT_EQ(p.Turnpoint_Accepted[1], True_Flag);
    EXPECT_EQ(p.In_Goal, False_Flag);
    // Landed where the accepted segment ended, not at the refused one.
    Expect_At(p.Landing_Point, 2, 0);
    EXPECT_EQ(p.Landing_Time, f.Local(12, 11));
    EXPECT_EQ(f.seams.prompter.Texts(),
              (std::vector<std::string>{"Use this track ?", "Use this track ?"}));
}

// ---- cut-off reached with AUTO_SCORE ----

struct Cut_Off_Auto : Scan_Fixture {
    Cut_Off_Auto() {
        state.Auto_Score = "Y";
        Set_Time(state.Cut_Off_Time, state.Cut_Off_Time_Seconds, 12, 40);
        Set_Task(
            {{"TO", "", "T01", 0, 0}, {"1", "", "B01", 5, 0, 1}, {"GOAL", "", "G01", 30, 0, 1}});
    }
    Track_Builder Track() const {
        Track_Builder t = Launch(*this, 12, 30);
        t.Fly_To(20.3, 0, 20, 60);
        return t;
    }
};

TEST(Scan_Goal_Track, CutOffInAutoMode) {
    Cut_Off_Auto f;
    EXPECT_EQ(Scan_And_Compare(f, f.Track(), "cut_off_auto"), Scan_End::Cut_Off);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Stopped_At_Cut_Off, True_Flag);
    EXPECT_EQ(p.Cut_Off_Fix.Fix_Time, f.Local(12, 41));
    EXPECT_EQ(p.Turnpoints_Done, 2);
    EXPECT_EQ(p.Landing_Time, f.Local(12, 41));
    Expect_At(p.Landing_Point, 11.3, 0);
    EXPECT_TRUE(f.seams.prompter.Log.empty());
}

// A fix at the stop-flying time itself is still flying time; the first
// fix after it asks the operator.
TEST(Scan_Goal_Track, StopFlyingAsksFromTheSecondAfterIt) {
    for (const bool one_more : {false, true}) {
        SCOPED_TRACE(one_more ? "a fix a second after" : "the last fix at the time");
        Cut_Off_Auto f;
        f.Set_Time(f.state.Cut_Off_Time, f.state.Cut_Off_Time_Seconds, 17, 30);
        f.Set_Time(f.state.Stop_Flying, f.state.Stop_Flying_Seconds, 12, 40);
        Track_Builder t = Launch(f, 12, 30);
        t.Fly_To(10.3, 0, 10, 60, 100); // the last fix at 12:40:00
        if (one_more) t.Fly_To(10.4, 0, 1, 1);
        f.seams.prompter.Answer_Message(Answer::No);
        Temp_Dir dir;
        dir.Write(Track_Name, t.Text());
        const Scan_End end = Scan_Goal_Track(f.ctx, dir.Str(), Track_Name);
        const Pilot_State& p = f.state.Current_Pilot;
        EXPECT_EQ(end, one_more ? Scan_End::Stop_Flying : Scan_End::Track_End);
        EXPECT_EQ(f.seams.prompter.Log.size(), one_more ? 1u : 0u);
        EXPECT_EQ(p.Stopped_At_Stop_Flying, one_more ? True_Flag : False_Flag);
        if (one_more) {
            EXPECT_EQ(p.Stop_Flying_Fix.Fix_Time, f.Local(12, 40, 1));
        }
    }
}

// ---- ground handling before the real launch ----

struct Ground_Handling : Scan_Fixture {
    Ground_Handling() {
        Set_Task(
            {{"TO", "", "T01", 0, 0}, {"1", "", "B01", 5, 0, 1}, {"GOAL", "", "G01", 10, 0, 1}});
    }
    Track_Builder Track() const {
        // Walking about the launch at a take-off speed, then standing still
        // long enough to look like a landing.
        Track_Builder t(Local(12, 0), 0, 0, 1000);
        t.Fly_To(0.1, 0, 1, 60);
        t.Fly_To(0.2, 0, 1, 60);
        t.Stay(6, 60);
        // The real launch.
        t.Fly_To(0.3, 0, 1, 60, 20);
        t.Fly_To(9.3, 0, 9, 60);
        return t;
    }
};

TEST(Scan_Goal_Track, BackAtTakeoffBeforeAnyPointStartsAfresh) {
    Ground_Handling f;
    EXPECT_EQ(Scan_And_Compare(f, f.Track(), "ground_handling"), Scan_End::In_Goal);
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Takeoff_Time, f.Local(12, 9));
    EXPECT_EQ(p.Turnpoint_Reach_Time[1], f.Local(12, 13));
    EXPECT_EQ(p.In_Goal, True_Flag);
}

// ---- what the file holds ----

TEST(Scan_Goal_Track, ACorruptLineEndsTheScanAtTheLastGoodFix) {
    Late_Goal f;
    std::string text = f.Track().Text();
    // Cut after the sixth fix and add a line that is no track line.
    size_t at = 0;
    for (int i = 0; i < 6; ++i)
        at = text.find('\n', at) + 1;
    text = text.substr(0, at) + "-0.1,abc,506256000,0,1000\r\n" + text.substr(at);
    Temp_Dir dir;
    dir.Write(Track_Name, text);
    EXPECT_EQ(Scan_Goal_Track(f.ctx, dir.Str(), Track_Name), Scan_End::Corrupt_Data);
    EXPECT_EQ(f.seams.prompter.Texts(), std::vector<std::string>{" Track data file corrupted ? "});
    const Pilot_State& p = f.state.Current_Pilot;
    EXPECT_EQ(p.Takeoff_Time, f.Local(12, 40));
    EXPECT_EQ(p.Landing_Time, f.Local(12, 43));
}

TEST(Scan_Goal_Track, EmptyAndMissingFiles) {
    Late_Goal f;
    Temp_Dir dir;
    dir.Write(Track_Name, "\r\n \r\n");
    f.state.Current_Pilot.Landing_Time = 99;
    EXPECT_EQ(Scan_Goal_Track(f.ctx, dir.Str(), Track_Name), Scan_End::Track_End);
    EXPECT_EQ(f.state.Current_Pilot.Landing_Time, 0);
    EXPECT_EQ(f.state.Current_Pilot.Takeoff_Ok, False_Flag);
    EXPECT_TRUE(f.analist.Lines.empty());

    // The file name is matched without regard to case.
    Late_Goal g;
    dir.Write("00031trk.CSV", g.Track().Text());
    EXPECT_EQ(Scan_Goal_Track(g.ctx, dir.Str(), "00031TRK.csv"), Scan_End::In_Goal);

    Late_Goal h;
    h.state.Current_Pilot.In_Goal = True_Flag; // an earlier pilot's
    EXPECT_EQ(Scan_Goal_Track(h.ctx, dir.Str(), "00099TRK.csv"), Scan_End::Unreadable);
    EXPECT_EQ(h.state.Current_Pilot.In_Goal, False_Flag);
}

// ---- scoring one pilot after another ----

struct Scan_Result {
    Scan_End End;
    Pilot_State Pilot;
    std::vector<std::string> Lines;
    size_t Drawn;
};

Scan_Result Scan(Scan_Fixture& f, const Track_Builder& track, Integer pilot) {
    Temp_Dir dir;
    dir.Write(Track_Name, track.Text());
    f.state.Current_Pilot.Pilot_Number = pilot;
    f.map.Lines.clear();
    const Scan_End end = Scan_Goal_Track(f.ctx, dir.Str(), Track_Name);
    return Scan_Result{end, f.state.Current_Pilot, f.analist.Lines, f.map.Lines.size()};
}

TEST(Scan_Goal_Track, EachPilotScoresAsIfScoredAlone) {
    // Both pilots fly the same task; the first reaches goal, the second
    // misses turnpoint 1 and lands. Scored in either order after the other,
    // each gets exactly what it gets alone.
    auto make = [] {
        auto f = std::make_unique<Missed_Turnpoint>();
        f->state.Task_Row_Table[1].Radius = 1.0;
        return f;
    };
    auto goal_track = [](const Scan_Fixture& f) {
        Track_Builder t = Launch(f, 12, 20);
        t.Fly_To(9.5, 0, 10, 60, 1500);
        t.Fly_To(10, 9.5, 10, 60, -700);
        t.Fly_To(19.5, 10, 10, 60, -600);
        return t;
    };
    auto out_track = [](const Scan_Fixture& f) {
        // Later in the day than the other: against the other's last fix as
        // its previous fix, the first fix would look like a fast take-off.
        Track_Builder t = Launch(f, 13, 2);
        t.Fly_To(10, -1.5, 10, 60, 300);
        t.Fly_To(14, -1.5, 4, 60, -300);
        t.Stay(5, 60);
        return t;
    };
    auto alone_goal = make();
    const Scan_Result goal_alone = Scan(*alone_goal, goal_track(*alone_goal), 11);
    auto alone_out = make();
    const Scan_Result out_alone = Scan(*alone_out, out_track(*alone_out), 22);
    ASSERT_EQ(goal_alone.End, Scan_End::In_Goal);
    ASSERT_EQ(out_alone.End, Scan_End::Landed);

    for (bool goal_first : {true, false}) {
        SCOPED_TRACE(goal_first ? "goal first" : "landed-out first");
        auto f = make();
        Scan_Result first, second;
        if (goal_first) {
            first = Scan(*f, goal_track(*f), 11);
            second = Scan(*f, out_track(*f), 22);
        } else {
            first = Scan(*f, out_track(*f), 22);
            second = Scan(*f, goal_track(*f), 11);
        }
        const Scan_Result& goal = goal_first ? first : second;
        const Scan_Result& out = goal_first ? second : first;
        EXPECT_EQ(goal.Pilot, goal_alone.Pilot);
        EXPECT_EQ(goal.Lines, goal_alone.Lines);
        EXPECT_EQ(goal.Drawn, goal_alone.Drawn);
        EXPECT_EQ(out.Pilot, out_alone.Pilot);
        EXPECT_EQ(out.Lines, out_alone.Lines);
        EXPECT_EQ(out.Drawn, out_alone.Drawn);
    }
}

} // namespace
} // namespace qv
