/*
 * Exercises the leading sum, which grows by the previous best remaining distance times the seconds
 * it stood whenever a fix improves on it, and the CSV record written from it. The fixture supplies
 * a ready task and pilot; each test then starts the leading bookkeeping, feeds fixes in time order
 * and reads the result from the pilot's state. Writing comes last, because a successful write
 * clears the sum while a failed one must leave it intact.
 */
#include "scoring/leading.h"

#include "scan_fixture.h"
#include "scoring/flight_measures.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::Scan_Fixture;
using test::Temp_Dir;

// A task with a 50 km speed section whose row 2 (the one chased) still has
// 10 km to go after it: the remaining distance is the closest approach to
// row 2 plus 10.
struct Leading_Fixture : Scan_Fixture {
    Leading_Fixture() {
        Set_Task({{"TO", "", "T01", 0, 0},
                  {"1", "SS", "B01", 0, 0, 5},
                  {"2", "", "B02", 40, 0},
                  {"GOAL", "ES", "G01", 50, 0}});
        state.Speed_Section_Distance = 50;
        state.Task_Row_Table[2].Section_Distance = 10;
        // The target row is set after the reset, so the tests chase row 2 whatever the reset
        // leaves there.
        Reset_Pilot_Score(state);
        state.Current_Pilot.Target_Index = 2;
    }
    void Start_At(Long t) {
        state.Current_Pilot.SS_Crossing_Time = t;
        Start_Leading(state);
    }
    // A fix at t whose closest approach to row 2 leaves `remaining` km.
    void Fix_With_Remaining(Long t, double remaining) {
        state.Current_Fix.Fix_Time = t;
        // Inverts the remaining-distance formula: 45 km remaining needs a closest approach of 35,
        // since 35 + 10 = 45. Values below 10 give a negative approach, which only a test can
        // produce.
        state.Current_Pilot.Closest_To_Target = remaining - 10;
        Accumulate_Leading(state);
    }
};

TEST(Leading, SumsTheBestRemainingDistanceOverTime) {
    Leading_Fixture f;
    const Long start = f.Local(12, 0);
    f.Start_At(start);
    f.Fix_With_Remaining(f.Local(12, 5), 50); // no better than the whole section
    f.Fix_With_Remaining(f.Local(12, 10), 45);
    f.Fix_With_Remaining(f.Local(12, 15), 45); // equal: nothing added
    f.Fix_With_Remaining(f.Local(12, 17), 46); // worse: nothing
    f.Fix_With_Remaining(f.Local(12, 20), 40);
    // A reference, so the checks after the second start see the updated state.
    const Leading_State& lead = f.state.Current_Pilot.Leading;
    EXPECT_DOUBLE_EQ(lead.Lead_Sum, 50.0 * 600 + 45.0 * 600); // 57000 km s
    EXPECT_DOUBLE_EQ(lead.Best_Remaining, 40.0);
    // The fixes at 12:15 and 12:17 must not move this time, or the 45 km term would cover less
    // than its 600 s.
    EXPECT_EQ(lead.Last_Improvement_Time, f.Local(12, 20));
    EXPECT_EQ(lead.Lead_SS_Time, start);

    // A later start starts the bookkeeping afresh.
    f.Start_At(f.Local(12, 30));
    EXPECT_EQ(lead.Lead_Sum, 0.0);
    EXPECT_DOUBLE_EQ(lead.Best_Remaining, 50.0);
    EXPECT_EQ(lead.Last_Improvement_Time, f.Local(12, 30));
}

TEST(Leading, NothingBeforeAStart) {
    Leading_Fixture f;
    // Without a start the distance is the sentinel 99999, even though a target row is set.
    EXPECT_EQ(Get_Remaining_Distance(f.state), 99999.0);
    f.Fix_With_Remaining(f.Local(12, 10), 1);
    EXPECT_EQ(f.state.Current_Pilot.Leading.Lead_Sum, 0.0);
    EXPECT_EQ(f.state.Current_Pilot.Leading.Lead_Active, False_Flag);
    f.Start_At(f.Local(12, 0));
    f.state.Current_Pilot.Closest_To_Target = 3;
    EXPECT_DOUBLE_EQ(Get_Remaining_Distance(f.state), 13.0);
}

TEST(Write_GAP2003_Score, AppendsTheRecordAndClearsTheSum) {
    Leading_Fixture f;
    Temp_Dir dir;
    f.state.Task_Directory = dir.Str();
    Pilot_State& p = f.state.Current_Pilot;
    p.Pilot_Number = 27;
    p.Race_Pilot_Id = 105;
    f.Start_At(f.Local(12, 0));
    f.Fix_With_Remaining(f.Local(12, 10), 45);
    f.Fix_With_Remaining(f.Local(12, 20), 40);
    f.Fix_With_Remaining(f.Local(13, 0), 0.4);
    p.ES_Reach_Time = f.Local(13, 0);
    Reach_ES_Leading(f.state);
    EXPECT_TRUE(Write_GAP2003_Score(f.state));
    // Only the sum is checked as cleared; the second write must still succeed and append another
    // record.
    EXPECT_EQ(p.Leading.Lead_Sum, 0.0);
    // Written again without a new scan: the sum is 0.
    EXPECT_TRUE(Write_GAP2003_Score(f.state));
    EXPECT_EQ(dir.Read("GAP2003_Score.csv"),
              test::Golden_Text("scoring/leading/GAP2003_Score.csv"));
}

TEST(Write_GAP2003_Score, KeepsTheExistingFileSpelling) {
    Leading_Fixture f;
    Temp_Dir dir;
    dir.Write("gap2003_score.csv", "1,2,#FALSE#,#FALSE#,#FALSE#,0,0,0,99999,0\r\n");
    f.state.Task_Directory = dir.Str();
    f.state.Current_Pilot.Pilot_Number = 3;
    f.state.Current_Pilot.Race_Pilot_Id = 4;
    EXPECT_TRUE(Write_GAP2003_Score(f.state));
    EXPECT_EQ(dir.Read("gap2003_score.csv"), "1,2,#FALSE#,#FALSE#,#FALSE#,0,0,0,99999,0\r\n"
                                             "3,4,#FALSE#,#FALSE#,#FALSE#,0,0,0,50,0\r\n");
    // Tells the two spellings apart only on a case-sensitive file system.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "GAP2003_Score.csv"));
}

TEST(Write_GAP2003_Score, AFailedWriteKeepsTheSum) {
    Leading_Fixture f;
    Temp_Dir dir;
    // This folder is never created, so the file cannot be opened for writing.
    f.state.Task_Directory = dir.File("TASK09");
    f.Start_At(f.Local(12, 0));
    f.Fix_With_Remaining(f.Local(12, 10), 45);
    const double sum = f.state.Current_Pilot.Leading.Lead_Sum;
    // With a sum of 0 the comparison after the failed write would prove nothing.
    ASSERT_GT(sum, 0.0);
    EXPECT_FALSE(Write_GAP2003_Score(f.state));
    EXPECT_EQ(f.state.Current_Pilot.Leading.Lead_Sum, sum);
    EXPECT_FALSE(std::filesystem::exists(dir.File("TASK09")));
}

} // namespace
} // namespace qv
