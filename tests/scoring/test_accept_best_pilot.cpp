#include "accept_fixture.h"

#include "scoring/best_pilot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace qv {
namespace {

using namespace qv::test;

class Best_Pilot : public ::testing::Test, public Accept_Fixture {
  protected:
    // The best pilot file as Init_Best_Pilot leaves it, then pilots scored
    // one after the other.
    Best_Pilot() {
        dir.Write("TASK03/.keep", "");
        Init_Best_Pilot(state, seams.services);
    }
    void Score(Integer number, double distance, std::optional<Date_Time> goal = std::nullopt) {
        Pilot_State& p = state.Current_Pilot;
        p = Pilot_State{};
        p.Pilot_Number = number;
        p.Pilot_Name = "Pilot " + std::to_string(number);
        p.Distance = distance;
        p.In_Goal = To_Flag(goal.has_value());
        if (goal) p.Goal_Date = *goal;
        Update_Best_Pilot(state, seams.services);
    }
    std::string File() const { return Read_Task_File("bestpilot.csv"); }
};

TEST_F(Best_Pilot, FasterReplacesTieKeepsTheEarlier) {
    EXPECT_EQ(File(), "#FALSE#,#2006-01-16 18:00:00#,0,0,\"notset              \"\r\n");

    struct Step {
        Integer Number;
        double Distance;
        std::optional<Date_Time> Goal;
        const char* Expected; // the file after the step
    };
    const Date_Time t1500 = Make_Date(2006, 1, 15, 15, 0, 0);
    const Date_Time t1430 = Make_Date(2006, 1, 15, 14, 30, 0);
    const Step steps[] = {
        {3, 40.5, {}, "#FALSE#,#2006-01-16 18:00:00#,40.5,3,\"Pilot 3             \"\r\n"},
        // The same distance: the earlier pilot stays.
        {4, 40.5, {}, "#FALSE#,#2006-01-16 18:00:00#,40.5,3,\"Pilot 3             \"\r\n"},
        {5, 12, {}, "#FALSE#,#2006-01-16 18:00:00#,40.5,3,\"Pilot 3             \"\r\n"},
        // The first in goal replaces a pilot with only distance, however far.
        {6, 30, t1500, "#TRUE#,#2006-01-15 15:00:00#,30,6,\"Pilot 6             \"\r\n"},
        // Out of goal, further: no change once somebody is in goal.
        {7, 99, {}, "#TRUE#,#2006-01-15 15:00:00#,30,6,\"Pilot 6             \"\r\n"},
        // The same goal time: the earlier pilot stays.
        {8, 31, t1500, "#TRUE#,#2006-01-15 15:00:00#,30,6,\"Pilot 6             \"\r\n"},
        // Faster: goal time, number and name taken over, the distance stays.
        {9, 31, t1430, "#TRUE#,#2006-01-15 14:30:00#,30,9,\"Pilot 9             \"\r\n"},
    };
    for (const Step& s : steps) {
        Score(s.Number, s.Distance, s.Goal);
        EXPECT_EQ(File(), s.Expected) << "pilot " << s.Number;
    }
    EXPECT_FALSE(Is_File(Best_Pilot_Lock(state)));
}

TEST_F(Best_Pilot, ReadsWhatAnotherComputerWrote) {
    // Another PC made pilot 40 best with 70 km: pilot 41's 60 km does not beat
    // him, although this PC's own variables still hold the start values.
    dir.Write("TASK03/bestpilot.csv", "#FALSE#,#2006-01-16#,70,40,\"From elsewhere\"\r\n");
    Score(41, 60);
    EXPECT_EQ(state.Best_Pilot_Number, 40);
    EXPECT_EQ(state.Best_Pilot_Name, "From elsewhere      ");
    EXPECT_EQ(state.Best_Pilot_Goal_Time, Make_Date(2006, 1, 16));
    Score(42, 71);
    EXPECT_EQ(File(), "#FALSE#,#2006-01-16#,71,42,\"Pilot 42            \"\r\n");
}

TEST_F(Best_Pilot, UnreadableFieldsKeepTheirValuesAndBlankTheName) {
    state.Best_Pilot_Number = 12;
    state.Best_Pilot_Name = "kept                ";
    dir.Write("TASK03/bestpilot.csv", "#TRUE#,#2006-01-15 13:00:00#,oops,40,\"name\"\r\n");
    Read_Best_Pilot(state);
    EXPECT_TRUE(state.Best_Pilot_In_Goal);
    EXPECT_EQ(state.Best_Pilot_Goal_Time, Make_Date(2006, 1, 15, 13, 0, 0));
    EXPECT_EQ(state.Best_Pilot_Number, 12);
    EXPECT_EQ(state.Best_Pilot_Name, std::string(20, ' '));

    std::filesystem::remove(Task_File("bestpilot.csv"));
    state.Best_Pilot_Name = "kept                ";
    Read_Best_Pilot(state);
    EXPECT_TRUE(state.Best_Pilot_In_Goal);
    EXPECT_EQ(state.Best_Pilot_Name, std::string(20, ' '));
}

// The other PC holds the lock for three pauses and rewrites the file in
// the meantime: this PC waits, then compares with what was written.
class Releasing_Clock : public Fake_Clock {
  public:
    std::function<void()> On_Third_Pause;
    void Pause(double seconds) override {
        Fake_Clock::Pause(seconds);
        if (Pauses.size() == 3 && On_Third_Pause) On_Third_Pause();
    }
};

TEST_F(Best_Pilot, WaitsForTheLockOfAnotherComputer) {
    Releasing_Clock clock;
    seams.services.clock = &clock;
    const std::string lock = Best_Pilot_Lock(state);
    ASSERT_TRUE(Create_Lock_File(lock));
    clock.On_Third_Pause = [&] {
        dir.Write("TASK03/bestpilot.csv", "#FALSE#,#2006-01-16#,80,50,\"Other PC\"\r\n");
        Remove_File(lock);
    };
    Score(51, 75);
    EXPECT_EQ(clock.Pauses.size(), 3u);
    EXPECT_EQ(File(), "#FALSE#,#2006-01-16#,80,50,\"Other PC\"\r\n");
    EXPECT_FALSE(Is_File(lock));
}

TEST_F(Best_Pilot, ALockLeftBehindIsBrokenAfterTheWait) {
    const std::string lock = Best_Pilot_Lock(state);
    ASSERT_TRUE(Create_Lock_File(lock));
    Score(3, 10);
    // A bounded wait through the clock (about five seconds), then the update.
    double waited = 0;
    for (double s : seams.clock.Pauses)
        waited += s;
    EXPECT_NEAR(waited, 5.0, 0.01);
    EXPECT_EQ(state.Best_Pilot_Number, 3);
    EXPECT_EQ(Read_Lines(Task_File("bestpilot.csv"))->front(),
              "#FALSE#,#2006-01-16 18:00:00#,10,3,\"Pilot 3             \"");
    EXPECT_FALSE(Is_File(lock));
}

} // namespace
} // namespace qv
