#include "core/date_time.h"
#include "core/files.h"
#include "core/program_state.h"
#include "core/task_listing.h"
#include "core/task_loader.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::Temp_Dir;
using test::Test_Services;

// The whole Task_Info list of a goal race with a start and an end of speed
// section on rows of their own, as a real load gives it.
TEST(List_Task_Info, ListsAGoalRaceLineForLine) {
    Temp_Dir dir;
    Program_State state;
    Test_Services ts;
    Init_QV(state, dir.Str(), dir.Str(), Make_Date(2006, 1, 14));
    state.Comp_Directory = dir.Str();
    dir.Copy_Fixture("core/tasks/goal_race", "TASK01");
    state.Task_Directory = dir.File("TASK01");
    const auto result = Setup_Task(state, ts.services);
    ASSERT_TRUE(result);

    const auto golden = Read_Lines(test::Test_Data("core/tasks/goal_race.listing.txt"));
    ASSERT_TRUE(golden);
    EXPECT_EQ(result.Info_Lines, *golden);
}

// Rows given by label, marker and leg; the speed section runs from the row
// after the SS row up to and including the ES row.
struct Section_Case {
    const char* name;
    std::vector<std::pair<const char*, double>> rows; // marker, leg
    double section;
    std::vector<double> flown;     // Calc_Speed_Section_Distance
    std::vector<double> remaining; // then Set_Remaining_Distances
};

const Section_Case Section_Cases[] = {
    {"start_and_end_rows",
     {{"  ", 0}, {"SS", 10}, {"  ", 20}, {"  ", 30}, {"ES", 5}, {"  ", 4}},
     55,
     {0, 0, 20, 50, 55, 0},
     {55, 55, 35, 5, 0, 55}},
    {"no_start", {{"  ", 0}, {"  ", 20}, {"ES", 5}}, 0, {0, 0, 0}, {0, 0, 0}},
    {"no_end_runs_to_the_last_row",
     {{"SS", 0}, {"  ", 20}, {"  ", 7}},
     27,
     {0, 20, 27},
     {27, 7, 0}},
};

TEST(Speed_Section, FlownAndRemainingDistancesPerRow) {
    for (const auto& c : Section_Cases) {
        SCOPED_TRACE(c.name);
        Program_State s;
        s.Task_Row_Count = static_cast<Integer>(c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            s.Task_Row_Table[i].Marker = c.rows[i].first;
            s.Task_Row_Table[i].Leg_Distance = c.rows[i].second;
            s.Task_Row_Table[i].Section_Distance = 99; // what an earlier task left
        }
        Calc_Speed_Section_Distance(s);
        EXPECT_EQ(s.Speed_Section_Distance, c.section);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(s.Task_Row_Table[i].Section_Distance, c.flown[i]) << "row " << i;
        const auto lines = Set_Remaining_Distances(s);
        ASSERT_EQ(lines.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(s.Task_Row_Table[i].Section_Distance, c.remaining[i]) << "row " << i;
    }
}

TEST(Set_Remaining_Distances, KeepsTheBlanksOfLabelAndMarker) {
    Program_State s;
    s.Task_Row_Count = 2;
    s.Task_Row_Table[0].Label = "1   ";
    s.Task_Row_Table[0].Marker = "SS";
    s.Task_Row_Table[1].Label = "GOAL";
    s.Task_Row_Table[1].Section_Distance = 12.5;
    s.Speed_Section_Distance = 12.5;
    EXPECT_EQ(Set_Remaining_Distances(s), (std::vector<std::string>{"1    SS 12.5", "GOAL    0"}));
}

TEST(List_Task_Point_Coordinates, DegreesAndMinutesBesideTheDecimalDegrees) {
    Task_Point p;
    p.Position = {-25.5, 28.25};
    EXPECT_EQ(List_Task_Point_Coordinates(p),
              (std::vector<std::string>{" NS -25.5", " S25 30.000", " EW 28.25", " E028 15.000"}));
    p.Position = {0, -0.75};
    EXPECT_EQ(List_Task_Point_Coordinates(p),
              (std::vector<std::string>{" NS 0", " N00 00.000", " EW -0.75", " W000 45.000"}));
}

} // namespace
} // namespace qv
