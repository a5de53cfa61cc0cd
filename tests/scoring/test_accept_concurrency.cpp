// Two scoring PCs sharing one task folder, played by two processes that
// accept at the same moment.
#include "accept_fixture.h"

#include "core/text.h"
#include "scoring/best_pilot.h"
#include "support/two_processes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace qv {
namespace {

using namespace qv::test;

// Process k takes the numbers k * 500 + 1 to k * 500 + 500: k = 0 writes pilots 1 to 500, k = 1
// writes 501 to 1000, so no number is accepted twice.
constexpr int Pilots_Each = 500;

// Depends on nothing but n, so the check at the end can rebuild what the two processes wrote
// without data passing between them. Odd numbers are in goal, even ones landed out. The quotes and
// the comma in the name exercise the CSV quoting: pilot 7 is P"7", Smith.
Pilot_State Numbered_Pilot(Integer n) {
    Pilot_State p = n % 2 ? Goal_Pilot() : Landed_Out_Pilot();
    p.Pilot_Number = n;
    p.Pilot_Name = Fixed("P\"" + std::to_string(n) + "\", Smith", 20);
    p.Distance = n * 0.125;
    p.Landing_Point = {-25.0 - n * 0.001, 28.0 + n * 0.001};
    p.Reference_Point = p.Landing_Point;
    return p;
}

TEST(AcceptConcurrently, TwoComputersAcceptingAtOnceLoseNoRecord) {
    Accept_Fixture folder; // the shared task folder
    ASSERT_TRUE(Run_Two_Processes([&](int k) {
        Accept_Fixture pc;
        // The folder is all the two share; state, services and race link belong to each process
        // alone.
        pc.state.Task_Directory = folder.state.Task_Directory;
        for (int i = 1; i <= Pilots_Each; ++i) {
            const auto n = static_cast<Integer>(k * Pilots_Each + i);
            pc.race.Known.insert(n);
            pc.state.Current_Pilot = Numbered_Pilot(n);
            if (pc.Accept() != Accept_End::Accepted) return false;
        }
        return true;
    }));

    // Every line is one whole record of one pilot, and every pilot is there.
    const std::map<std::string, std::function<std::string(Program_State&)>> files = {
        {"GOAL_Score.csv", [](Program_State& s) { return GOAL_Score_Record(s); }},
        {"Pinfile.csv", [](Program_State& s) { return Pinfile_CSV_Record(s.Current_Pilot); }},
        {"Pinfile.gd", [](Program_State& s) { return Pinfile_GD_Line(s.Current_Pilot); }},
        {"GAP2003_Score.csv",
         [](Program_State& s) {
             // Numbered_Pilot leaves this id alone, so it is filled in to match the accepted
             // record: pilot 7 is expected with 107.
             s.Current_Pilot.Race_Pilot_Id =
                 static_cast<Integer>(100 + s.Current_Pilot.Pilot_Number);
             return GAP2003_Record(s.Current_Pilot);
         }},
    };
    for (const auto& [name, record] : files) {
        // The order of the two processes' lines is free, so lines are counted: one lost, doubled
        // or torn changes a count.
        std::map<std::string, int> expected;
        for (int n = 1; n <= 2 * Pilots_Each; ++n) {
            folder.state.Current_Pilot = Numbered_Pilot(static_cast<Integer>(n));
            std::string line = record(folder.state);
            line.resize(line.size() - 2); // without its CR LF
            ++expected[line];
        }
        std::map<std::string, int> found;
        const std::string text = folder.Read_Task_File(name);
        for (const std::string& line : Split_Lines(text))
            ++found[line];
        EXPECT_EQ(found, expected) << name;
        EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : "", "\r\n") << name;
    }
}

TEST(AcceptConcurrently, BestPilotUpdatesOfTwoComputersAreNotLost) {
    Accept_Fixture folder;
    folder.dir.Write("TASK03/.keep", "");
    Init_Best_Pilot(folder.state, folder.seams.services);
    constexpr int Updates_Each = 200;
    ASSERT_TRUE(Run_Two_Processes([&](int k) {
        Accept_Fixture pc;
        Yielding_Clock clock;
        pc.seams.services.clock = &clock;
        pc.state.Task_Directory = folder.state.Task_Directory;
        // Ever further pilots on both PCs: the furthest of all must win.
        for (int i = 1; i <= Updates_Each; ++i) {
            Pilot_State& p = pc.state.Current_Pilot;
            // Process 0 gets the even numbers 2 to 400, process 1 the odd ones 3 to 401. The
            // distance equals the number, so no two pilots tie.
            p.Pilot_Number = static_cast<Integer>(2 * i + k);
            p.Pilot_Name = Fixed("Pilot " + std::to_string(p.Pilot_Number), 20);
            p.Distance = p.Pilot_Number;
            Update_Best_Pilot(pc.state, pc.seams.services);
            // Whatever the other PC does, the best never falls below this pilot.
            Read_Best_Pilot(pc.state);
            // The other process may have raised the best since, so only a smaller distance means
            // this update was lost.
            if (pc.state.Best_Pilot_Distance < p.Distance) return false;
        }
        return true;
    }));
    // The furthest is i = 200 in process 1: 2 * 200 + 1 = 401.
    EXPECT_EQ(folder.Read_Task_File("bestpilot.csv"),
              "#FALSE#,#2006-01-16 18:00:00#,401,401,\"Pilot 401           \"\r\n");
    EXPECT_FALSE(Is_File(Best_Pilot_Lock(folder.state)));
}

} // namespace
} // namespace qv
