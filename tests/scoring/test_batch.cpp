// Batch runs over a real task folder: three pilots' tracks of a free
// distance task, scored and accepted through the run with scripted answers.
#include "scoring/batch.h"

#include "accept_fixture.h"
#include "core/numbers.h"
#include "core/text.h"
#include "scoring/score_file.h"
#include "synthetic_flights.h"
#include "tools/score_task.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qv {
namespace {

using namespace qv::test;
using synthetic::Flight;
using synthetic::Offset;

const Lat_Lon Takeoff{-25.7, 28.2};

// The scoring window as the run sees it: the files listed when it opened,
// the click handling of a file, and the score of one track with its
// questions answered as an unattended run answers them.
class Test_Window : public Batch_Window {
  public:
    Test_Window(Program_State& state, Services& services, std::vector<std::string> files)
        : state_(state), services_(services), files_(std::move(files)) {}

    std::vector<std::string> Events;
    std::vector<Pilot_State> Scored; // the score of each file scored

    int File_Count() override { return static_cast<int>(files_.size()); }
    std::string File_Name(int index) override { return files_.at(static_cast<size_t>(index)); }
    void Select_File(int index) override {
        selected_ = File_Name(index);
        Pilot_State& p = state_.Current_Pilot;
        p.Pilot_Number = Pilot_Number_From_File(selected_);
        p.Pilot_Name = Fixed("", 20);
        if (p.Pilot_Number <= 0) {
            const auto answer = services_.prompter->Input_Box(selected_ + " Enter Pilot Number",
                                                              " Pilot Number Required ", "0");
            const auto n = To_Integer(Leading_Number(answer.value_or("")));
            p.Pilot_Number = n ? *n : 0;
        }
        if (p.Pilot_Number > 0) p.Pilot_Name = Fixed("Pilot " + Format_Long(p.Pilot_Number), 20);
        Events.push_back("select " + selected_);
    }
    bool Score_Selected(Batch_Method) override {
        if (state_.Current_Pilot.Pilot_Number < 1) return false;
        const File_Score score =
            Score_Track_File_Fixed(state_, state_.Pilotdata_Directory, selected_);
        if (score.End == Scan_End::Unreadable) return false;
        Events.push_back("score " + Format_Long(state_.Current_Pilot.Pilot_Number));
        Scored.push_back(state_.Current_Pilot);
        return true;
    }
    void Show_Result() override { Events.push_back("show"); }
    void Set_Caption(const std::string& caption) override { Events.push_back("caption" + caption); }
    void Reset_Score_Display() override { Events.push_back("reset"); }

  private:
    Program_State& state_;
    Services& services_;
    std::vector<std::string> files_;
    std::string selected_;
};

class Batch : public testing::Test {
  protected:
    // Pilots 1, 2 and 3 fly 10, 20 and 30 km east from the take-off.
    Batch() {
        task_ =
            synthetic::Write_Task(comp_.Str(), 3, synthetic::Task_Ini("F", 3),
                                  synthetic::Task_Csv({{"TO  ", "  ", "T01   ", Takeoff, 0.4}}));
        for (int pilot = 1; pilot <= 3; ++pilot) {
            Flight f(Takeoff, synthetic::Local(11, 30));
            f.Stay(2, 20).Fly(0, 0.2, 1, 20).Fly(0, 10.0 * pilot, 50 * pilot, 10).Stay(3, 60);
            synthetic::Write_Track(task_, pilot, f);
        }
        std::string error;
        EXPECT_TRUE(tools::Load_Task(state_, comp_.Str(), 3, scratch_.Str(), error)) << error;
        state_.Use_Race = "Y";
        state_.Auto_Score = "N";
        state_.Pause_Time = 1;
    }

    std::vector<std::string> Listed() const { return List_Track_Files(state_.Pilotdata_Directory); }

    Batch_End Run(Batch_Method method, Test_Window& window) {
        return Run_Batch(method, {state_, seams_.services, window, links_, progress_});
    }

    // The XC records of these scores, in this order.
    static std::string XC_Of(const std::vector<Pilot_State>& pilots) {
        std::string text;
        for (const auto& p : pilots)
            text += XC_Score_Record(p);
        return text;
    }
    std::string Task_File(const std::string& name) const {
        return Read_File(Join(task_, name)).value_or("");
    }

    Temp_Dir comp_, scratch_;
    std::string task_;
    Program_State state_;
    Test_Services seams_;
    Counting_Map map_;
    Recording_Ozi ozi_;
    Accept_Links links_{nullptr, &ozi_, nullptr, &map_};
    Accept_Progress progress_;
};

TEST_F(Batch, CancelAtTheFirstFileLeavesThatPilotOnScreen) {
    Test_Window window(state_, seams_.services, Listed());
    seams_.prompter.Answer_Message(Answer::Cancel);
    EXPECT_EQ(Run(Batch_Method::Open, window), Batch_End::Cancelled);
    EXPECT_EQ(window.Events, (std::vector<std::string>{"select 00001TRK.csv", "reset", "score 1"}));
    ASSERT_EQ(seams_.prompter.Log.size(), 1u);
    EXPECT_EQ(seams_.prompter.Log[0].Text, " Accept the Score?");
    EXPECT_EQ(seams_.prompter.Log[0].Title, "Accept ?");
    EXPECT_EQ(seams_.prompter.Log[0].Buttons_Shown, Buttons::Yes_No_Cancel);
    // Nothing accepted; the task map keeps the first pilot.
    EXPECT_EQ(Task_File("XC_Score.csv"), "");
    EXPECT_EQ(Task_File("Pinfile.csv"), "");
    EXPECT_EQ(map_.Unloads, 0);
    EXPECT_EQ(state_.Current_Pilot.Pilot_Number, 1);
    EXPECT_NEAR(state_.Current_Pilot.Distance, 10.2, 0.01);
}

TEST_F(Batch, YesAcceptsNoGoesOn) {
    Test_Window window(state_, seams_.services, Listed());
    seams_.prompter.Answer_Message(Answer::Yes)
        .Answer_Message(Answer::No)
        .Answer_Message(Answer::Yes);
    EXPECT_EQ(Run(Batch_Method::Open, window), Batch_End::Finished);
    ASSERT_EQ(window.Scored.size(), 3u);
    EXPECT_EQ(Task_File("XC_Score.csv"), XC_Of({window.Scored[0], window.Scored[2]}));
    EXPECT_EQ(Split_Lines(Task_File("Pinfile.csv")).size(), 2u);
    // Closed by each Accept and after each file.
    EXPECT_EQ(map_.Unloads, 2 + 3);
    EXPECT_TRUE(seams_.clock.Pauses.empty());
}

TEST_F(Batch, OldMethodsTakeTheNumberFromTheFileName) {
    Test_Window window(state_, seams_.services, Listed());
    seams_.prompter.Answer_Message(Answer::No)
        .Answer_Message(Answer::No)
        .Answer_Message(Answer::No);
    EXPECT_EQ(Run(Batch_Method::Fixed_Order, window), Batch_End::Finished);
    EXPECT_EQ(window.Events.front(), "caption Pilot csv files count 3");
    EXPECT_EQ(seams_.list.Lines, (std::vector<std::string>{"1", "2", "3"}));
    // The old methods do not clear the result display first.
    EXPECT_EQ(std::count(window.Events.begin(), window.Events.end(), "reset"), 0);

    seams_.prompter.Answer_Message(Answer::Cancel);
    EXPECT_EQ(Run(Batch_Method::Any_Order, window), Batch_End::Cancelled);
    EXPECT_EQ(seams_.prompter.Log.back().Title, "Accept?");
}

TEST_F(Batch, AutoScoreShowsEachResultForThePauseThenAccepts) {
    for (double pause : {0.0, 5.0}) {
        SCOPED_TRACE(pause);
        std::filesystem::remove(Join(task_, "XC_Score.csv"));
        seams_.clock.Pauses.clear();
        state_.Auto_Score = "Y";
        state_.Pause_Time = pause;
        Test_Window window(state_, seams_.services, Listed());
        EXPECT_EQ(Run(Batch_Method::Open, window), Batch_End::Finished);
        EXPECT_EQ(seams_.clock.Pauses, std::vector<double>(3, pause));
        EXPECT_TRUE(seams_.prompter.Log.empty());
        EXPECT_EQ(Task_File("XC_Score.csv"), XC_Of(window.Scored));
        // Shown before it is accepted: the score comes, then the pause.
        EXPECT_EQ(std::vector<std::string>(window.Events.begin(), window.Events.begin() + 4),
                  (std::vector<std::string>{"select 00001TRK.csv", "reset", "score 1", "show"}));
    }
    EXPECT_EQ(ozi_.Pins.size(), 6u);
}

// A file that could not be scored is not accepted: the score on screen is
// still the previous pilot's.
TEST_F(Batch, FilesThatCouldNotBeScoredAreNotAccepted) {
    // Listed when the window opened: pilot 2's track then went from the
    // shared folder, and a file without a number got no number from the operator.
    std::vector<std::string> files = Listed();
    files.insert(files.begin() + 2, "NONAMETRK.csv");
    synthetic::Write_Track(task_, 0, Flight(Takeoff, synthetic::Local(11, 30)));
    std::filesystem::rename(Join(task_, "PILOTDATA/00000TRK.csv"),
                            Join(task_, "PILOTDATA/NONAMETRK.csv"));
    std::filesystem::remove(Join(task_, "PILOTDATA/00002TRK.csv"));
    seams_.prompter.Answer_Input("");
    state_.Auto_Score = "Y";
    Test_Window window(state_, seams_.services, files);
    EXPECT_EQ(Run(Batch_Method::Open, window), Batch_End::Finished);

    ASSERT_EQ(window.Scored.size(), 2u);
    EXPECT_EQ(window.Scored[1].Pilot_Number, 3);
    EXPECT_EQ(Task_File("XC_Score.csv"), XC_Of(window.Scored));
    EXPECT_EQ(Split_Lines(Task_File("Pinfile.csv")).size(), 2u);
    EXPECT_EQ(seams_.clock.Pauses.size(), 2u);
    EXPECT_EQ(seams_.prompter.Log[0].Text, "NONAMETRK.csv Enter Pilot Number");
    // Each file had its turn: the map was closed after each, and by the two Accepts.
    EXPECT_EQ(map_.Unloads, 4 + 2);
}

TEST_F(Batch, AnAcceptThatCouldNotWriteEndsTheRun) {
    std::filesystem::create_directories(Join(task_, "Pinfile.csv"));
    state_.Auto_Score = "Y";
    Test_Window window(state_, seams_.services, Listed());
    EXPECT_EQ(Run(Batch_Method::Open, window), Batch_End::Accept_Failed);
    EXPECT_EQ(window.Scored.size(), 1u);
    EXPECT_EQ(seams_.list.Lines,
              (std::vector<std::string>{" Could not write " + Join(task_, "Pinfile.csv")}));
    EXPECT_EQ(map_.Unloads, 0);

    // The operator frees the file and presses Accept: the run's Accept goes on.
    std::filesystem::remove(Join(task_, "Pinfile.csv"));
    Accept_Links links = links_;
    links.window = &window;
    EXPECT_EQ(Accept_Score(state_, seams_.services, links, progress_), Accept_End::Accepted);
    EXPECT_EQ(Task_File("XC_Score.csv"), XC_Of(window.Scored));
    EXPECT_EQ(Split_Lines(Task_File("Pinfile.csv")).size(), 1u);
}

TEST_F(Batch, AutoScoreAsksToCarryOnAfterAPilotRaceDoesNotKnow) {
    Recording_Race race;
    race.Known = {1, 3};
    links_.race = &race;
    state_.Auto_Score = "Y";
    Test_Window window(state_, seams_.services, Listed());
    seams_.prompter.Answer_Message(Answer::No);
    EXPECT_EQ(Run(Batch_Method::Goal, window), Batch_End::Stopped);
    ASSERT_EQ(seams_.prompter.Log.size(), 1u);
    EXPECT_EQ(seams_.prompter.Log[0].Text, " Carry on using the Auto Mode ?");
    EXPECT_EQ(seams_.prompter.Log[0].Title, " Carry on?");
    EXPECT_EQ(seams_.prompter.Log[0].Buttons_Shown, Buttons::Yes_No);
    EXPECT_EQ(window.Scored.size(), 2u);
    EXPECT_EQ(race.Calls.size(), 2u);
}

} // namespace
} // namespace qv
