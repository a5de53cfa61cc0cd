// The hand-off of accepted pilots to RACE in XML mode: the RACE result each
// kind of pilot gives, the exact line it puts into the task's RACE.xml and
// the leading record that follows it.
#include "hand_off_fixture.h"
#include "race_fixture.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/race_bulk_file.h"
#include "race/race_bulk_result.h"
#include "race/race_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace qv {
namespace {

using namespace qv::test;

struct Hand_Off_Case {
    const char* Name;
    const char* Task_Type;
    const char* Closest; // USE_CLOSEST_DISTANCE
    const char* Timing;  // SS_R2G_OR_ET
    Pilot_State (*Pilot)();
    // The RACE result (SS and ES times as "hh:nn:ss", "" when not set).
    const char* Status;
    const char* Comment;
    const char* Reached_ES;
    Integer Turnpoints;
    const char* SS_Time;
    const char* ES_Time;
    const char* Line; // in RACE.xml
    // The pilot's tblResult row in database mode: resStatus, resComment,
    // resReachedES, resTurnpointsReached, geoPk, the two hemisphere letters,
    // resPositionAbsolute and resPositionType, joined by "|" ("" for a
    // column never written). The cases run in order: a pilot seen before
    // has his row updated.
    const char* Row;
};

std::string Time_Or_Empty(Date_Time d) {
    return d == Date_Time{} ? "" : Format_Date_Time(d, "hh:nn:ss");
}

Pilot_State Goal_Late() {
    Pilot_State p = Goal_Pilot();
    p.Goal_In_Time = False_Flag;
    p.Goal_Date = Make_Date(2006, 1, 15, 17, 45, 0);
    return p;
}
Pilot_State Missed_Goal() {
    Pilot_State p = Landed_Out_Pilot();
    p.Missed_By = 0.5;
    p.Landing_Point = {-33.9, 18.4};
    return p;
}
Pilot_State No_Turnpoint() {
    Pilot_State p = Landed_Out_Pilot();
    p.Turnpoints_In_Order = 0;
    p.Missed_By = 3.25;
    return p;
}
// Never crossed the start: what the missed distance is measured from
// depends on USE_CLOSEST_DISTANCE (take-off is at 0,0 in these cases).
Pilot_State Never_Started() {
    Pilot_State p = Landed_Out_Pilot();
    p.SS_State = -1;
    p.Turnpoints_In_Order = 0;
    p.Closest_To_Target = 7.5;
    p.Landing_Point = {0.0, -0.1};
    return p;
}
Pilot_State No_Takeoff() {
    Pilot_State p = Goal_Pilot();
    p.Takeoff_Ok = False_Flag;
    p.In_Goal = p.Goal_In_Time = False_Flag;
    p.Closest_To_Target = 12.5;
    return p;
}
Pilot_State Open_No_Takeoff() {
    Pilot_State p = Open_Distance_Pilot();
    p.Takeoff_Ok = False_Flag;
    p.Distance = 0.75;
    return p;
}

constexpr Hand_Off_Case Cases[] = {
    {"goal in time, race to goal", "G", "Y", "R", Goal_Pilot, "GOAL", "", "True", 3, "12:30:00",
     "15:42:10", R"(<Pilot ID="127" STATUS="GOAL" ESTime="15:42:10" TurnpointsReached="3"/>)",
     "GOAL||True|3|243|S|E||"},
    {"goal in time, elapsed time", "G", "Y", "E", Goal_Pilot, "GOAL", "", "True", 3, "12:30:00",
     "15:42:10",
     R"(<Pilot ID="127" STATUS="GOAL" SSTime="12:30:00" ESTime="15:42:10" TurnpointsReached="3"/>)",
     "GOAL||True|3|243|S|E||"},
    // The end time the result lacks is the pilot's own goal time, never
    // the pilot's before.
    {"goal late", "G", "Y", "E", Goal_Late, "GOAL", " Not in GOAL Time ", "False", 3, "12:30:00",
     "",
     R"(<Pilot ID="127" STATUS="GOAL" SSTime="12:30:00" ESTime="17:45:00" TurnpointsReached="3"/>)",
     "GOAL| Not in GOAL Time |False|3|243|S|E||"},
    {"missed goal, closest distance", "G", "Y", "R", Missed_Goal, "LO",
     " Missed Goal  BY 0.500 KMS ", "False", 1, "13:10:05", "",
     R"(<Pilot ID="105" STATUS="LO" TurnpointsReached="1" PositionType="CIR" PositionCirceled="1.25"/>)",
     "LO| Missed Goal  BY 0.500 KMS |False|1|243|S|E||"},
    {"missed goal, landing point", "G", "N", "R", Missed_Goal, "LO", " Missed Goal  BY 0.500 KMS ",
     "False", 1, "13:10:05", "",
     R"(<Pilot ID="105" STATUS="LO" TurnpointsReached="1" PositionType="GEO" )"
     R"(PositionLatitudeDecimal="33.9" PositionLatitudeDirection="S" )"
     R"(PositionLongitudeDecimal="18.4" PositionLongitudeDirection="E"/>)",
     "LO| Missed Goal  BY 0.500 KMS |False|1|243|S|E||"},
    {"started, no turnpoint", "G", "Y", "R", No_Turnpoint, "LO",
     " Missed Turnpoint 1 BY 3.250 KMS ", "False", 0, "13:10:05", "",
     R"(<Pilot ID="105" STATUS="LO" TurnpointsReached="0" PositionType="CIR" PositionCirceled="1.25"/>)",
     "LO| Missed Turnpoint 1 BY 3.250 KMS |False|0|243|S|E||"},
    {"never started, closest distance", "G", "Y", "R", Never_Started, "LO",
     " Missed Turnpoint 1 BY 7.500 KMS ", "False", 0, "", "",
     R"(<Pilot ID="105" STATUS="LO" TurnpointsReached="0" PositionType="CIR" PositionCirceled="7.5"/>)",
     "LO| Missed Turnpoint 1 BY 7.500 KMS |False|0|243|N|W||"},
    {"never started, landing point", "G", "N", "R", Never_Started, "LO",
     " Missed Turnpoint 1 BY 11.119 KMS ", "False", 0, "", "",
     R"(<Pilot ID="105" STATUS="LO" TurnpointsReached="0" PositionType="GEO" )"
     R"(PositionLatitudeDecimal="0" PositionLatitudeDirection="N" )"
     R"(PositionLongitudeDecimal="0.1" PositionLongitudeDirection="W"/>)",
     "LO| Missed Turnpoint 1 BY 11.119 KMS |False|0|243|N|W||"},
    {"no take-off, goal race", "G", "Y", "R", No_Takeoff, "DNF", " Not in Take-Off Window ",
     "False", 0, "", "",
     R"(<Pilot ID="127" STATUS="DNF" TurnpointsReached="0" PositionType="CIR" PositionCirceled="12.5"/>)",
     "DNF| Not in Take-Off Window |False|0|243|S|E||"},
    {"open distance", "O", "Y", "R", Open_Distance_Pilot, "LO", "", "False", 0, "", "",
     R"(<Pilot ID="212" STATUS="LO" TurnpointsReached="0" PositionType="ABS" PositionAbsolute="87.6543"/>)",
     "LO|||0||||87.6543|ABS"},
    {"open distance along an axis", "A", "N", "E", Open_Distance_Pilot, "LO", "", "False", 0, "",
     "",
     R"(<Pilot ID="212" STATUS="LO" TurnpointsReached="0" PositionType="ABS" PositionAbsolute="87.6543"/>)",
     "LO|||0||||87.6543|ABS"},
    {"free distance", "F", "Y", "R", Open_Distance_Pilot, "LO", "", "False", 0, "", "",
     R"(<Pilot ID="212" STATUS="LO" TurnpointsReached="0" PositionType="ABS" PositionAbsolute="87.6543"/>)",
     "LO|||0||||87.6543|ABS"},
    // Not in the take-off window: the line is the same kind as every
    // open-distance pilot's, with his own "DNF", as his row in RACE.
    {"free distance along an axis, no take-off", "H", "Y", "R", Open_No_Takeoff, "DNF",
     " Not in Take-Off Window ", "False", 0, "", "",
     R"(<Pilot ID="212" STATUS="DNF" TurnpointsReached="0" PositionType="ABS" PositionAbsolute="0.75"/>)",
     "DNF| Not in Take-Off Window ||0||||0.75|ABS"},
};

// One task folder and one program for every case in turn, as a scorer
// accepts one pilot after another: nothing of a pilot reaches the next.
TEST(RaceHandOff, EachKindOfPilotGivesItsResultLineAndLeadingRecord) {
    Hand_Off_Fixture f;
    ASSERT_TRUE(Start_Race_Bulk_File(f.Task_File("RACE.xml"), 101, nullptr));
    std::vector<std::string> lines = {Race_Bulk_Header(101)};
    size_t leading_records = 0;
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        f.state.Task_Type = c.Task_Type;
        f.state.Use_Closest_Distance = c.Closest;
        f.state.SS_R2G_Or_ET = c.Timing;
        f.state.Current_Pilot = c.Pilot();

        Program_State before = f.state;
        const Race_Result r =
            Is_Distance_Task(c.Task_Type) ? Distance_Race_Result(before) : Goal_Race_Result(before);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(r.Comment, c.Comment);
        EXPECT_EQ(r.Reached_ES, c.Reached_ES);
        EXPECT_EQ(r.Turnpoints_Reached, c.Turnpoints);
        EXPECT_EQ(Time_Or_Empty(r.SS_Time), c.SS_Time);
        EXPECT_EQ(Time_Or_Empty(r.ES_Time), c.ES_Time);

        f.progress = {};
        ASSERT_EQ(f.Accept(), Accept_End::Accepted);
        // Each pilot appears once: a pilot handed over before has his line
        // replaced where it stood.
        const auto id = f.state.Current_Pilot.Race_Pilot_Id;
        auto same = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return Race_Bulk_Line_Pilot(l) == id;
        });
        if (same != lines.end())
            *same = c.Line;
        else
            lines.push_back(c.Line);
        EXPECT_EQ(f.Bulk_Lines(), lines);

        // The leading record follows, with the RACE id, and the sum is spent.
        const auto gap = Read_Lines(f.Task_File("GAP2003_Score.csv"));
        ASSERT_TRUE(gap);
        ASSERT_EQ(gap->size(), ++leading_records);
        Pilot_State recorded = c.Pilot();
        recorded.Race_Pilot_Id = id;
        EXPECT_EQ(gap->back() + "\r\n", GAP2003_Record(recorded));
        EXPECT_EQ(f.state.Current_Pilot.Leading.Lead_Sum, 0.0);
    }
    EXPECT_TRUE(f.seams.prompter.Log.empty());
    EXPECT_EQ(f.state.Pilotdata_Directory, f.Task_File("PILOTDATA"));
    EXPECT_EQ(f.state.IGC_Directory, f.Task_File("IGC"));
}

// The same pilots in database mode: each Accept writes the pilot's row of
// RACE's tblResult under the key RACE gives the task's RACE name (7, not
// TASK.ini's 101), adding it the first time and updating it afterwards,
// with RACE's WGS84 key; the leading record follows each row.
// A driver that cannot tell how many rows an UPDATE changed (it answers -1,
// as some ODBC drivers do) gets the same rows: counted, not taken as none.
TEST(RaceHandOff, InDatabaseModeEachKindOfPilotGivesItsResultRow) {
    for (const bool driver_counts : {true, false}) {
        SCOPED_TRACE(driver_counts ? "rows counted by the driver" : "rows counted by a query");
        Hand_Off_Fixture f;
        f.database = Sql_Race_Database{Sql_Race_Options{0, "MDBTools", driver_counts}};
        f.Use_Database();
        size_t leading_records = 0;
        for (const auto& c : Cases) {
            SCOPED_TRACE(c.Name);
            f.state.Task_Type = c.Task_Type;
            f.state.Use_Closest_Distance = c.Closest;
            f.state.SS_R2G_Or_ET = c.Timing;
            f.state.Current_Pilot = c.Pilot();
            f.progress = {};
            ASSERT_EQ(f.Accept(), Accept_End::Accepted);
            EXPECT_EQ(f.state.Race_XML_Task_ID, Hand_Off_Fixture::Race_Task_Key);
            const std::string id = std::to_string(f.state.Current_Pilot.Race_Pilot_Id);
            Raw_Sqlite raw(f.dir.File("race.db"));
            EXPECT_EQ(
                raw.Column("SELECT ifnull(resStatus,'')||'|'||ifnull(resComment,'')||'|'||"
                           "ifnull(resReachedES,'')||'|'||ifnull(resTurnpointsReached,'')||'|'||"
                           "ifnull(geoPk,'')||'|'||ifnull(resPositionLatitudeDirection,'')||'|'||"
                           "ifnull(resPositionLongitudeDirection,'')||'|'||"
                           "ifnull(resPositionAbsolute,'')||'|'||ifnull(resPositionType,'') "
                           "FROM tblResult WHERE pilPk = " +
                           id),
                std::vector<std::string>{c.Row});
            EXPECT_EQ(raw.Column("SELECT tasPk FROM tblResult WHERE pilPk = " + id),
                      std::vector<std::string>{"7"});
            const auto gap = Read_Lines(f.Task_File("GAP2003_Score.csv"));
            ASSERT_TRUE(gap);
            EXPECT_EQ(gap->size(), ++leading_records);
        }
        EXPECT_FALSE(Is_File(f.Task_File("RACE.xml"))); // the bulk file is not used
        EXPECT_TRUE(f.seams.prompter.Log.empty()) << f.seams.prompter.Texts().front();
    }
}

TEST(RaceHandOff, MissedByOfAPilotWhoNeverStartedIsKeptInTheScore) {
    Hand_Off_Fixture f;
    f.state.Current_Pilot = Never_Started();
    f.state.Use_Closest_Distance = "Y";
    Goal_Race_Result(f.state);
    EXPECT_EQ(f.state.Current_Pilot.Missed_By, 7.5);
    f.state.Use_Closest_Distance = "N";
    Goal_Race_Result(f.state);
    EXPECT_NEAR(f.state.Current_Pilot.Missed_By, 11.1195, 1e-4);
}

TEST(RaceHandOff, HemispheresOfTheLandingPoint) {
    Program_State s;
    const std::pair<Lat_Lon, const char*> points[] = {
        {{-33.9, 18.4}, "SE"}, {{0.0, 0.0}, "NE"}, {{45.0, -0.001}, "NW"}, {{-0.001, -73.0}, "SW"}};
    for (const auto& [point, letters] : points) {
        s.Current_Pilot.Landing_Point = point;
        const Race_Result r = Distance_Race_Result(s);
        EXPECT_EQ(r.Lat_Direction + r.Lon_Direction, letters);
    }
}

TEST(RaceHandOff, ReadsTheTasksRaceIdAgainBeforeEachPilot) {
    Hand_Off_Fixture f;
    f.state.Race_XML_Task_ID = 7; // what the program held before
    f.state.Current_Pilot = Goal_Pilot();
    ASSERT_EQ(f.Accept(), Accept_End::Accepted);
    EXPECT_EQ(f.state.Race_XML_Task_ID, 101);
    // A RACE.xml that was missing is started with the task's header.
    EXPECT_EQ(f.Bulk_Lines().front(), Race_Bulk_Header(101));
    EXPECT_EQ(f.state.Race_Task_Name, "Day 3");
}

TEST(RaceHandOff, APilotWithRaceIdZeroIsToldAndGetsOnlyHisLeadingRecord) {
    Hand_Off_Fixture f;
    f.state.Current_Pilot = Landed_Out_Pilot();
    f.state.Current_Pilot.Pilot_Number = 9;
    ASSERT_EQ(f.Accept(), Accept_End::Accepted);
    EXPECT_EQ(f.seams.prompter.Texts(),
              std::vector<std::string>{" Pilot Number 9 has no Pilot ID assigned in RACE "});
    EXPECT_FALSE(Is_File(f.Task_File("RACE.xml")));
    const auto gap = Read_Lines(f.Task_File("GAP2003_Score.csv"));
    ASSERT_TRUE(gap && gap->size() == 1);
    EXPECT_TRUE(gap->front().starts_with("9,0,")) << gap->front();
}

TEST(RaceHandOff, APilotRaceDoesNotKnowGetsNothingAfterTheLookupsMessage) {
    Hand_Off_Fixture f;
    f.state.Current_Pilot = Goal_Pilot();
    f.state.Current_Pilot.Pilot_Number = 44;
    ASSERT_EQ(f.Accept(), Accept_End::Accepted); // the other records are written
    EXPECT_EQ(f.state.Current_Pilot.Race_Pilot_Id, -1);
    EXPECT_FALSE(Is_File(f.Task_File("RACE.xml")));
    EXPECT_FALSE(Is_File(f.Task_File("GAP2003_Score.csv")));
    ASSERT_FALSE(f.seams.prompter.Texts().empty());
    EXPECT_NE(f.seams.prompter.Texts().back().find("Pilot Number 44"), std::string::npos);
    EXPECT_EQ(f.Lines_Of(GOAL_Score_Name), 1u);
}

// RACE.xml cannot be written: Accept reports it and keeps the leading sum;
// accepted again once the file can be written, the pilot goes to RACE once
// and his leading record is appended once, with the whole sum.
TEST(RaceHandOff, AFailedLineIsReportedAndTheNextAcceptSendsThePilotOnce) {
    Hand_Off_Fixture f;
    std::filesystem::create_directories(f.Task_File("RACE.xml")); // in the way
    f.state.Current_Pilot = Goal_Pilot();
    EXPECT_EQ(f.Accept(), Accept_End::Not_Written);
    EXPECT_EQ(f.state.Current_Pilot.Leading.Lead_Sum, 57000);
    EXPECT_FALSE(Is_File(f.Task_File("GAP2003_Score.csv")));
    EXPECT_NE(std::find(f.seams.list.Lines.begin(), f.seams.list.Lines.end(),
                        " Could not write " + f.Task_File("RACE.xml")),
              f.seams.list.Lines.end());

    std::filesystem::remove(f.Task_File("RACE.xml"));
    EXPECT_EQ(f.Accept(), Accept_End::Accepted);
    EXPECT_EQ(f.Bulk_Lines().size(), 2u);
    const auto gap = Read_Lines(f.Task_File("GAP2003_Score.csv"));
    ASSERT_TRUE(gap && gap->size() == 1);
    Pilot_State expected = Goal_Pilot();
    expected.Race_Pilot_Id = 127;
    EXPECT_EQ(gap->front() + "\r\n", GAP2003_Record(expected));
}

} // namespace
} // namespace qv
