#include "accept_fixture.h"

#include "core/records.h"
#include "scoring/result_files.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace qv {
namespace {

using namespace qv::test;

std::string Golden(const std::string& name) {
    return Read_File(Test_Data("scoring/results/accept/" + name)).value_or("<no golden>");
}

class Accepting : public ::testing::Test, public Accept_Fixture {};

// A goal pilot and a landed-out pilot of a goal task, then an open-distance
// pilot of an open task, accepted into one task folder with results going to
// RACE: every result file byte for byte.
TEST_F(Accepting, ResultFilesOfGoalLandedOutAndOpenDistancePilots) {
    race.Known = {27, 5};
    state.Current_Pilot = Goal_Pilot();
    EXPECT_EQ(Accept(), Accept_End::Accepted);
    state.Current_Pilot = Landed_Out_Pilot();
    EXPECT_EQ(Accept(), Accept_End::Accepted);
    state.Task_Type = "O";
    state.Current_Pilot = Open_Distance_Pilot();
    EXPECT_EQ(Accept(), Accept_End::Accepted);

    for (const char* name :
         {"GOAL_Score.csv", "XC_Score.csv", "Pinfile.csv", "Pinfile.gd", "GAP2003_Score.csv"})
        EXPECT_EQ(Read_Task_File(name), Golden(name)) << name;

    // The goal result is written before the hand-off, the XC result after it.
    ASSERT_EQ(race.Calls.size(), 3u);
    EXPECT_EQ(race.Calls[0].Kind, "race");
    EXPECT_TRUE(race.Calls[0].Goal_File);
    EXPECT_EQ(race.Calls[2].Kind, "distance");
    EXPECT_FALSE(race.Calls[2].XC_File);
    EXPECT_EQ(state.Current_Pilot.Race_Pilot_Id, -1);

    // OziExplorer pins after the Gardown pin: the reference point of a goal
    // task, the furthest point of an open one.
    ASSERT_EQ(ozi.Pins.size(), 3u);
    EXPECT_EQ(ozi.Pins[0].Point, Goal_Pilot().Reference_Point);
    EXPECT_EQ(ozi.Pins[1].Point, Landed_Out_Pilot().Reference_Point);
    EXPECT_EQ(ozi.Pins[2].Point, Open_Distance_Pilot().Furthest_Point);
    EXPECT_EQ(ozi.Pins[2].Gardown_Lines, 3u);

    EXPECT_EQ(window.Captions,
              (std::vector<std::string>{" Last Pilot scored was 27 goal 2006-01-15 15:42:10",
                                        " Last Pilot scored was 5  23.400",
                                        " Last Pilot scored was 112  87.654"}));
    EXPECT_EQ(window.Resets, 3);
    EXPECT_EQ(map.Unloads, 3);
    EXPECT_TRUE(seams.prompter.Log.empty());
    // The pin writers set the pilot-data and IGC folders from the task folder.
    EXPECT_EQ(state.Pilotdata_Directory, dir.File("TASK03/PILOTDATA"));
    EXPECT_EQ(state.IGC_Directory, dir.File("TASK03/IGC"));
}

TEST_F(Accepting, QuotedNamesReadBackAsOneField) {
    state.Current_Pilot = Landed_Out_Pilot();
    ASSERT_EQ(Accept(), Accept_End::Accepted);
    const auto lines = Read_Lines(Task_File("GOAL_Score.csv"));
    ASSERT_TRUE(lines && lines->size() == 1);
    const auto fields = Read_Record(lines->front());
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[1].Text, "Jo \"Flash\" Smith    ");
    EXPECT_EQ(fields[12].Text, "1.25");
}

// Each field in its own place: a late pilot is not sent on as in time, and
// the points done are not taken for the points in order.
TEST_F(Accepting, GoalRecordOfALatePilotWithPointsOutOfOrder) {
    state.Current_Pilot = Goal_Pilot();
    state.Current_Pilot.Goal_In_Time = False_Flag;
    state.Current_Pilot.Turnpoints_In_Order = 2;
    state.Current_Pilot.Closest_To_Target = 0.75;
    ASSERT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_EQ(Read_Task_File("GOAL_Score.csv"),
              "27,\"Ann Example         \",56.789,#TRUE#,#FALSE#,#2006-01-15 15:42:10#,1,"
              "#2006-01-15 12:30:00#,#TRUE#,#2006-01-15 11:05:00#,3,2,0.75\r\n");
}

TEST_F(Accepting, WithoutRaceOnlyThePinsAreWritten) {
    state.Use_Race = "N";
    state.Task_Type = "O";
    state.Current_Pilot = Open_Distance_Pilot();
    ASSERT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_TRUE(race.Calls.empty());
    EXPECT_FALSE(Is_File(Task_File("XC_Score.csv")));
    EXPECT_FALSE(Is_File(Task_File("GOAL_Score.csv")));
    // Without the XC result the pins show the landing point, not the furthest.
    EXPECT_EQ(Read_Task_File("Pinfile.csv"), "112,-25.31,28.95,506296800,#FALSE#\r\n");
    EXPECT_EQ(Lines_Of("Pinfile.gd"), 1u);
    EXPECT_EQ(ozi.Pins.size(), 1u);
}

TEST_F(Accepting, PilotInTheProblemLogIsRefused) {
    ::setenv("ComputerName", "SCORER-2", 1);
    // Two notes: another pilot's, then this pilot's with quotes and a comma.
    state.Current_Pilot = Landed_Out_Pilot();
    ASSERT_TRUE(Write_Problem_Record(state, seams.services, "not mine"));
    state.Current_Pilot = Goal_Pilot();
    const std::string note = "Landed in a \"tree\", check the track";
    ASSERT_TRUE(Write_Problem_Record(state, seams.services, note));
    EXPECT_EQ(Read_Task_File("problem.csv"),
              "#2006-01-15 18:00:00#,\"SCORER-2\",5,\"Jo \"\"Flash\"\" Smith    \",\"not mine\"\r\n"
              "#2006-01-15 18:00:00#,\"SCORER-2\",27,\"Ann Example         \","
              "\"Landed in a \"\"tree\"\", check the track\"\r\n");

    state.Current_Pilot = Goal_Pilot(); // a fresh scan: no problem text yet
    EXPECT_EQ(Accept(), Accept_End::Problem_Pilot);
    EXPECT_EQ(state.Current_Pilot.Problem_Text, note);
    ASSERT_EQ(seams.prompter.Log.size(), 1u);
    EXPECT_EQ(seams.prompter.Log[0].Text, "No Auto Redo Score for Problem Pilot \r\n27\r\n" + note +
                                              "\r\n Score this pilot by hand. See  \r\n" +
                                              Task_File("problem.csv") + "\r\n for details ");
    EXPECT_EQ(seams.prompter.Log[0].Buttons_Shown, Buttons::OK);
    for (const char* name : {"GOAL_Score.csv", "Pinfile.csv", "Pinfile.gd", "GAP2003_Score.csv"})
        EXPECT_FALSE(Is_File(Task_File(name))) << name;
    EXPECT_TRUE(race.Calls.empty());
    EXPECT_TRUE(ozi.Pins.empty());
    // The display is cleared and the map closed all the same; no caption.
    EXPECT_EQ(window.Resets, 1);
    EXPECT_EQ(map.Unloads, 1);
    EXPECT_TRUE(window.Captions.empty());
}

TEST_F(Accepting, ProblemLogLinesThatAreNoRecordArePassedOver) {
    dir.Write("TASK03/problem.csv", "garbage line\r\n#2006-01-15#,\"PC\",x27,\"n\",\"t\"\r\n"
                                    "\r\n#2006-01-15#,\"PC\",27,\"Ann\",\"the real note\"\r\n");
    state.Current_Pilot = Goal_Pilot();
    EXPECT_TRUE(Find_Problem_Pilot(state));
    EXPECT_EQ(state.Current_Pilot.Problem_Text, "the real note");
    state.Current_Pilot.Pilot_Number = 28;
    EXPECT_FALSE(Find_Problem_Pilot(state));
}

// A write that fails is reported and ends Accept with the score on screen;
// the next Accept goes on from the failed step and repeats none before it.
TEST_F(Accepting, FailedWriteIsReportedAndAcceptCanBeTriedAgain) {
    race.Known = {27};
    state.Current_Pilot = Goal_Pilot();
    // Pinfile.gd cannot be written: a folder stands in its place.
    std::filesystem::create_directories(Task_File("Pinfile.gd"));
    EXPECT_EQ(Accept(), Accept_End::Not_Written);
    ASSERT_EQ(seams.list.Lines.size(), 1u);
    EXPECT_EQ(seams.list.Lines[0], " Could not write " + Task_File("Pinfile.gd"));
    ASSERT_EQ(seams.prompter.Log.size(), 1u);
    EXPECT_EQ(seams.prompter.Log[0].Text.rfind(" Could not write " + Task_File("Pinfile.gd"), 0),
              0u);
    EXPECT_TRUE(ozi.Pins.empty());
    EXPECT_TRUE(window.Captions.empty());
    EXPECT_EQ(window.Resets, 0);
    EXPECT_EQ(map.Unloads, 0);

    std::filesystem::remove(Task_File("Pinfile.gd"));
    EXPECT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_EQ(race.Calls.size(), 1u);
    EXPECT_EQ(Lines_Of("GOAL_Score.csv"), 1u);
    EXPECT_EQ(Lines_Of("GAP2003_Score.csv"), 1u);
    EXPECT_EQ(Lines_Of("Pinfile.csv"), 1u);
    EXPECT_EQ(Lines_Of("Pinfile.gd"), 1u);
    EXPECT_EQ(window.Captions.size(), 1u);

    // Accepting the same pilot once more is a new Accept: every record again.
    EXPECT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_EQ(Lines_Of("GOAL_Score.csv"), 2u);
    EXPECT_EQ(Lines_Of("Pinfile.gd"), 2u);
}

TEST_F(Accepting, FailedRaceHandOffKeepsTheLeadingSum) {
    race.Known = {27};
    race.Fail = true;
    state.Current_Pilot = Goal_Pilot();
    EXPECT_EQ(Accept(), Accept_End::Not_Written);
    EXPECT_EQ(state.Current_Pilot.Leading.Lead_Sum, 57000);
    EXPECT_EQ(seams.list.Lines,
              (std::vector<std::string>{" Could not hand the result of pilot 27 to RACE"}));
    EXPECT_FALSE(Is_File(Task_File("Pinfile.csv")));

    race.Fail = false;
    EXPECT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_EQ(Lines_Of("GOAL_Score.csv"), 1u);
    EXPECT_EQ(Read_Task_File("GAP2003_Score.csv"),
              "27,127,#FALSE#,#TRUE#,#TRUE#,506255400,506265600,57000,0.4,506265000\r\n");
    EXPECT_EQ(state.Current_Pilot.Leading.Lead_Sum, 0);
}

TEST_F(Accepting, AChangedScoreAfterAFailureIsAcceptedWhole) {
    state.Current_Pilot = Goal_Pilot();
    std::filesystem::create_directories(Task_File("Pinfile.csv"));
    EXPECT_EQ(Accept(), Accept_End::Not_Written);
    std::filesystem::remove(Task_File("Pinfile.csv"));
    // The operator overrides the goal verdict and redoes the score.
    state.Current_Pilot.In_Goal = False_Flag;
    EXPECT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_EQ(Lines_Of("GOAL_Score.csv"), 2u);
    EXPECT_EQ(race.Calls.size(), 2u);
    EXPECT_EQ(Lines_Of("Pinfile.csv"), 1u);
}

TEST_F(Accepting, MissingTaskFolderWritesNothingElsewhere) {
    state.Task_Directory = dir.File("TASK09");
    state.Use_Race = "N";
    state.Current_Pilot = Goal_Pilot();
    EXPECT_EQ(Accept(), Accept_End::Not_Written);
    EXPECT_FALSE(std::filesystem::exists(dir.File("TASK09")));
    state.Task_Directory.clear();
    EXPECT_EQ(Accept(), Accept_End::Not_Written);
    EXPECT_FALSE(std::filesystem::exists("Pinfile.csv"));
}

TEST_F(Accepting, SpecialScoreIsNotedOnlyForOtherTaskTypes) {
    ::setenv("ComputerName", "PC1", 1);
    state.Current_Pilot = Landed_Out_Pilot();
    state.Current_Pilot.Special_Score = True_Flag;
    ASSERT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_FALSE(Is_File(Task_File("problem.csv")));

    state.Task_Type = "X";
    ASSERT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_EQ(Read_Task_File("problem.csv"),
              "#2006-01-15 18:00:00#,\"PC1\",5,\"Jo \"\"Flash\"\" Smith    \","
              "\"Special Score 23.4\"\r\n");
    // From then on the pilot is refused.
    EXPECT_EQ(Accept(), Accept_End::Problem_Pilot);
}

// A disk that fills while XC_Score.csv is written: the half record is cut
// off again, and the Accept pressed once there is room writes it whole, on
// its own line (pilot 7's distance never goes to pilot 77).
TEST_F(Accepting, AFullDiskLeavesNoHalfRecordAndTheRetryIsWhole) {
    state.Task_Type = "O";
    state.Current_Pilot = Open_Distance_Pilot();
    ASSERT_EQ(Accept(), Accept_End::Accepted);
    const std::string first = Read_Task_File("XC_Score.csv");

    Pilot_State seven = Open_Distance_Pilot();
    seven.Pilot_Number = 7;
    seven.Pilot_Name = "SEVEN               ";
    seven.Distance = 12.5;
    state.Current_Pilot = seven;
    {
        Full_Disk disk(first.size() + 3); // room for "7,\"" only
        EXPECT_EQ(Accept(), Accept_End::Not_Written);
    }
    EXPECT_EQ(Read_Task_File("XC_Score.csv"), first);
    ASSERT_FALSE(seams.list.Lines.empty());
    EXPECT_EQ(seams.list.Lines.back(), " Could not write " + Task_File("XC_Score.csv"));

    ASSERT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_EQ(Read_Task_File("XC_Score.csv"), first + XC_Score_Record(seven));
    const auto lines = Read_Lines(Task_File("XC_Score.csv"));
    ASSERT_EQ(lines->size(), 2u);
    const auto fields = Read_Record(lines->back());
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].Text, "7");
    EXPECT_EQ(fields[2].Text, "12.5");
    EXPECT_EQ(Lines_Of("Pinfile.csv"), 2u);
}

TEST_F(Accepting, TaskFolderSpelledInAnotherCase) {
    // The folder holds Pinfile.csv as PINFILE.CSV: the records go there.
    dir.Write("TASK03/PINFILE.CSV", "");
    state.Use_Race = "N";
    state.Current_Pilot = Goal_Pilot();
    ASSERT_EQ(Accept(), Accept_End::Accepted);
    EXPECT_EQ(Lines_Of("PINFILE.CSV"), 1u);
    EXPECT_FALSE(Is_File(Task_File("Pinfile.csv")));
}

} // namespace
} // namespace qv
