// The landing point RACE is given, over a task south of the equator and
// west of Greenwich: three pilots scored from their tracks and accepted in
// a row, the second scored up to the cursor. Each pilot's line in RACE.xml
// and row of RACE's tblResult carry where that pilot's own flight ended
// (the cursor point only for the pilot scored up to it), and so does the
// missed distance of the pilot who never started.
#include "hand_off_fixture.h"
#include "race_fixture.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/pilot_files.h"
#include "display/cursor_score.h"
#include "scoring/scan_task.h"
#include "scoring/score_file.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

using namespace qv::test;

enum class How { Scan, Cursor };

struct Pilot_Case {
    const char* Name;
    Integer Number;
    How Scored;
    // Where the flight ends, in km north and east of (0, 0).
    double North, East;
    std::string (*Track)(const Program_State&);
};

// Take-off (-20, -20) km, the start a 5 km cylinder around it (taken on
// leaving it), one turnpoint at (-40, -20), goal at (-40, -50).
void Set_Southern_Western_Task(Hand_Off_Fixture& f) {
    Program_State& s = f.state;
    const Program_State folders = s;
    Set_Task_Day(s);
    s.Program_Directory = folders.Program_Directory;
    s.Comp_Directory = folders.Comp_Directory;
    s.Task_Directory = folders.Task_Directory;
    s.Program_Ini_File = folders.Program_Ini_File;
    s.Use_Race = "Y";
    s.Task_Type = "G";
    s.Use_Closest_Distance = "N";      // RACE gets the landing point
    s.SS_From_Inside_Or_Outside = "I"; // the start is taken on leaving its cylinder
    Set_Task(s, {{"TO", "", "T01", -20, -20},
                 {"1", "SS", "S01", -20, -20, 5.0},
                 {"2", "", "B02", -40, -20},
                 {"GOAL", "ES", "G10", -40, -50}});
}

// Each track leaves take-off slowly at 12:30, so that the take-off is seen
// inside its area, then flies on.

// Starts, misses the turnpoint and lands at (-30, -26).
std::string Misses_The_Turnpoint(const Program_State& s) {
    Track_Builder b(Local(s, 11, 30), -20, -20, 1000);
    b.Stay(60, 60).Fly_To(-20.2, -20, 2, 60).Fly_To(-30, -26, 40, 60).Stay(10, 60);
    return b.Text();
}
// Starts, takes the turnpoint and lands on the way to goal at (-40, -35).
std::string Takes_The_Turnpoint(const Program_State& s) {
    Track_Builder b(Local(s, 11, 30), -20, -20, 1000);
    b.Stay(60, 60)
        .Fly_To(-20.2, -20, 2, 60)
        .Fly_To(-40, -20, 40, 60, 500)
        .Fly_To(-40, -35, 30, 60)
        .Stay(10, 60);
    return b.Text();
}
// Leaves take-off but never the start cylinder; lands at (-22, -21).
std::string Never_Starts(const Program_State& s) {
    Track_Builder b(Local(s, 11, 30), -20, -20, 1000);
    b.Stay(5, 60).Fly_To(-20.2, -20, 2, 60).Fly_To(-22, -21, 20, 60).Stay(10, 60);
    return b.Text();
}

// The cursor: 5 km short of goal, east of it.
const Lat_Lon Cursor = At_Km(-40, -45);

const Pilot_Case Pilots[] = {
    {"landed out", 5, How::Scan, -30, -26, Misses_The_Turnpoint},
    {"scored up to the cursor", 27, How::Cursor, -40, -45, Takes_The_Turnpoint},
    {"never started", 112, How::Scan, -22, -21, Never_Starts},
};

// Scores the pilot's track as the scoring window does, and for a score up
// to the cursor changes it as the zoom window does.
void Score(Hand_Off_Fixture& f, const Pilot_Case& c) {
    f.state.Current_Pilot.Pilot_Number = c.Number;
    const std::string file = Five_Digit_Number(c.Number) + "TRK.csv";
    f.dir.Write("TASK03/PILOTDATA/" + file, c.Track(f.state));
    Score_Track_File_Fixed(f.state, f.Task_File("PILOTDATA"), file);
    const Pilot_State& p = f.state.Current_Pilot;
    ASSERT_EQ(p.In_Goal, False_Flag);
    ASSERT_TRUE(p.Takeoff_Ok);
    ASSERT_EQ(p.SS_State < 0, c.Number == 112);
    if (c.Scored == How::Cursor) {
        Apply_Cursor_Score(f.state, Cursor, 3, Get_Distance(Cursor, f.state.Goal_Point.Position));
        Show_Cyl3_Score(f.state, nullptr);
    } else {
        // The scan's own landing: where the track ends.
        EXPECT_LT(Get_Distance(p.Landing_Point, At_Km(c.North, c.East)), 0.01);
    }
}

// Where RACE is told the flight ended.
Lat_Lon Ended(const Hand_Off_Fixture& f, const Pilot_Case& c) {
    return c.Scored == How::Cursor ? Cursor : f.state.Current_Pilot.Landing_Point;
}

// The comment RACE gets: missed by the distance from where the flight
// ended to the row missed (take-off for a pilot who never started).
std::string Expected_Comment(const Hand_Off_Fixture& f, const Pilot_Case& c) {
    const Pilot_State& p = f.state.Current_Pilot;
    const auto by = [&](const Task_Point& row) {
        return " BY " + Format_Pattern(Get_Distance(Ended(f, c), row.Position), "##0.000") +
               " KMS ";
    };
    if (p.SS_State < 0) return " Missed Turnpoint 1" + by(f.state.Turnpoint_Table[0]);
    if (p.Turnpoints_In_Order == 0) return " Missed Turnpoint 1" + by(f.state.Task_Row_Table[2]);
    return " Missed Goal " + by(f.state.Goal_Point);
}

TEST(RaceLandingPoint, EachPilotsLineInTheBulkFileCarriesHisOwnLanding) {
    Hand_Off_Fixture f({{5, 105}, {27, 127}, {112, 212}});
    Set_Southern_Western_Task(f);
    for (const Pilot_Case& c : Pilots) {
        SCOPED_TRACE(c.Name);
        Score(f, c);
        const Lat_Lon at = Ended(f, c);
        ASSERT_LT(at.Lat, 0);
        ASSERT_LT(at.Lon, 0);
        ASSERT_EQ(f.Accept(), Accept_End::Accepted);
        const Pilot_State& p = f.state.Current_Pilot;
        EXPECT_EQ(f.Bulk_Lines().back(),
                  "<Pilot ID=\"" + std::to_string(p.Race_Pilot_Id) +
                      "\" STATUS=\"LO\" TurnpointsReached=\"" +
                      std::to_string(p.Turnpoints_In_Order) +
                      "\" PositionType=\"GEO\" PositionLatitudeDecimal=\"" +
                      Format_Double(std::fabs(at.Lat)) +
                      "\" PositionLatitudeDirection=\"S\" PositionLongitudeDecimal=\"" +
                      Format_Double(std::fabs(at.Lon)) + "\" PositionLongitudeDirection=\"W\"/>");
        if (c.Number == 112) {
            EXPECT_LT(p.SS_State, 0);
            EXPECT_NEAR(p.Missed_By, Get_Distance(at, f.state.Turnpoint_Table[0].Position), 1e-9);
        }
    }
    EXPECT_EQ(f.Bulk_Lines().size(), 1u + std::size(Pilots));
}

TEST(RaceLandingPoint, EachPilotsRowInRacesDatabaseHasHisOwnHemispheres) {
    Hand_Off_Fixture f({{5, 105}, {27, 127}, {112, 212}});
    f.Use_Database({{5, 105}, {27, 127}, {112, 212}});
    Set_Southern_Western_Task(f);
    for (const Pilot_Case& c : Pilots) {
        SCOPED_TRACE(c.Name);
        Score(f, c);
        ASSERT_EQ(f.Accept(), Accept_End::Accepted);
        const Pilot_State& p = f.state.Current_Pilot;
        Raw_Sqlite raw(f.dir.File("race.db"));
        EXPECT_EQ(raw.Column("SELECT resPositionLatitudeDirection||resPositionLongitudeDirection||"
                             "'|'||resComment FROM tblResult WHERE pilPk = " +
                             std::to_string(p.Race_Pilot_Id)),
                  std::vector<std::string>{"SW|" + Expected_Comment(f, c)});
    }
    EXPECT_TRUE(f.seams.prompter.Log.empty()) << f.seams.prompter.Texts().front();
}

} // namespace
} // namespace qv
