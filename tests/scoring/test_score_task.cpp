// The whole-task driver over a competition folder of synthetic pilots
// (tests/data/scoring/score_task, made by its make_fixture.py): a goal race
// with pilots in goal, in goal late, missing turnpoint 2 by 3 km, without
// take-off, with a start crossed before the window opened and landed
// early; and a free distance along an axis flown along, backwards and off
// the axis.
#include "core/files.h"
#include "support/doubles.h"
#include "tools/score_task.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv {
namespace {

struct Tool_Run {
    int Status;
    std::string Out, Err;
};

Tool_Run Score(const std::vector<std::string>& args, unsigned threads = 1) {
    std::ostringstream out, err;
    const int status = tools::Run_Score_Task(args, out, err, threads);
    return {status, out.str(), err.str()};
}

class Score_Task : public testing::Test {
  protected:
    void SetUp() override { dir_.Copy_Fixture("scoring/score_task/PTA006", "PTA006"); }
    std::string Comp() const { return dir_.File("PTA006"); }
    static std::string Golden(const std::string& name) {
        return Read_File(test::Test_Data("scoring/score_task/" + name)).value_or("");
    }
    test::Temp_Dir dir_;
};

TEST_F(Score_Task, GoalRaceMatchesItsGoldenFile) {
    const Tool_Run run = Score({Comp(), "1"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Golden("task01.golden"));
}

TEST_F(Score_Task, AxisTaskMatchesItsGoldenFile) {
    const Tool_Run run = Score({Comp(), "02"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, Golden("task02.golden"));
}

TEST_F(Score_Task, SeveralThreadsGiveTheSameLinesInTheSameOrder) {
    EXPECT_EQ(Score({Comp(), "1"}, 4).Out, Golden("task01.golden"));
}

TEST_F(Score_Task, LeavesTheCompetitionFolderAsItWas) {
    Score({Comp(), "1"});
    EXPECT_FALSE(Find_Existing(Comp(), "COMP.INI"));
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Comp()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 4u + 6u + 3u); // two TASK.ini, two task.csv, nine tracks
}

TEST_F(Score_Task, RefusesWhatItCannotScore) {
    Tool_Run run = Score({Comp()});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "usage: score_task <competition folder> <task number>\n");
    run = Score({Comp(), "one"});
    EXPECT_EQ(run.Status, 2);
    run = Score({Comp(), "7"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("no folder TASK07"), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
}

} // namespace
} // namespace qv
