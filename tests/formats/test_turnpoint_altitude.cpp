// The altitude-in-id rewrite of the turnpoint file: the ids it makes, the
// whole file before and after byte for byte with its backup, a second run,
// the operator's No, and the failures that must leave the turnpoint file
// as it was.
#include "core/files.h"
#include "core/program_state.h"
#include "formats/turnpoint_altitude.h"
#include "support/doubles.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace qv {
namespace {

using test::Scripted_Prompter;
using test::Temp_Dir;
using test::Test_Data;
namespace fs = std::filesystem;

TEST(Altitude_Id, LetterNumberAndTensOfMetres) {
    struct Case {
        const char* id;
        Integer altitude;
        const char* expected;
    } cases[] = {
        {"T01", 1234, "T01123"},
        {"g2    ", 850, "g02085"},
        {"L1_ABC", 600, "L01060"},
        {"GOAL", 300, "GOAL"},
        {"T05", -5, "T05"},
        {"T01", 1240, "T01124"},
        {"T01", 95, "T01009"},
        {"T01", 10000, "T011000"},
        {"T01", 5, "T01000"},
        {"T01", 4, "T01000"},
        {"T01", 0, "T01000"},
        {"T 7", 120, "T07012"},
        {"T01123", 1234, "T01123"},
        {"X_1", 100, "X_1"},
        {"", 100, ""},
        {"T", 100, "T"},
        {"T-1", 100, "T-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Altitude_Id(c.id, c.altitude), c.expected) << c.id << " " << c.altitude;
}

struct Rewrite : ::testing::Test {
    Temp_Dir dir;
    Program_State state;
    Scripted_Prompter prompter;
    Memory_Message_List list;
    std::string before = *Read_File(Test_Data("formats/altitude/before.csv"));
    std::string after = *Read_File(Test_Data("formats/altitude/after.csv"));
    Rewrite() {
        state.Comp_Directory = dir.Str();
        state.Turnpoint_File = dir.File("ALPS1 .csv");
        dir.Write("ALPS1 .csv", before);
    }
    std::string Question() const {
        return "This will modify \r\n" + state.Turnpoint_File +
               "\r\n and create a backup file called " + dir.File("AddAltiOld.csv") +
               "\r\n Carry on ?";
    }
};

TEST_F(Rewrite, RewritesTheFileAndKeepsItsBackup) {
    prompter.Answer_Message(Answer::Yes);
    const Altitude_Rewrite_Result r = Add_Altitude_To_Ids(state, prompter, list);
    EXPECT_TRUE(r.Rewritten);
    EXPECT_EQ(r.Records, 12);
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, Question());
    EXPECT_EQ(prompter.Log[0].Buttons_Shown, Buttons::Yes_No);
    EXPECT_EQ(dir.Read("ALPS1 .csv"), after);
    EXPECT_EQ(dir.Read("AddAltiOld.csv"), before);
    EXPECT_EQ(list.Lines,
              (std::vector<std::string>{"T01123", "g02085", "L01060", "GOAL  ", "T05   ", "T06124",
                                        "T07009", "T08000", "T091000", "T10050", "T11051", "T12052",
                                        " Line 13 is not a turnpoint and is kept as it is"}));

    // A second run finds the altitudes in the ids: it asks nothing, says so
    // and keeps the first backup with the ids as they were.
    list.Lines.clear();
    const Altitude_Rewrite_Result again = Add_Altitude_To_Ids(state, prompter, list);
    EXPECT_FALSE(again.Asked);
    const std::string said = " The ids in " + state.Turnpoint_File +
                             " already carry their altitudes: nothing was changed";
    EXPECT_EQ(prompter.Log.back().Text, said);
    EXPECT_EQ(list.Lines, std::vector<std::string>{said});
    EXPECT_EQ(dir.Read("ALPS1 .csv"), after);
    EXPECT_EQ(dir.Read("AddAltiOld.csv"), before);
    EXPECT_FALSE(Is_File(dir.File("AddAltiOld1.csv")));

    // A turnpoint added since is rewritten; the backup of this run is
    // numbered, the first one stays.
    const std::string added = after + "\"T13   \",46.5,8.1,1500,\"NEW\"\r\n";
    dir.Write("ALPS1 .csv", added);
    prompter.Answer_Message(Answer::Yes);
    EXPECT_TRUE(Add_Altitude_To_Ids(state, prompter, list).Rewritten);
    EXPECT_EQ(prompter.Log.back().Text, "This will modify \r\n" + state.Turnpoint_File +
                                            "\r\n and create a backup file called " +
                                            dir.File("AddAltiOld1.csv") + "\r\n Carry on ?");
    EXPECT_EQ(dir.Read("AddAltiOld.csv"), before);
    EXPECT_EQ(dir.Read("AddAltiOld1.csv"), added);
    EXPECT_EQ(list.Lines.back(), "T13150");
}

TEST_F(Rewrite, NoLeavesEverythingAsItWas) {
    prompter.Answer_Message(Answer::No);
    const Altitude_Rewrite_Result r = Add_Altitude_To_Ids(state, prompter, list);
    EXPECT_FALSE(r.Asked);
    EXPECT_EQ(dir.Read("ALPS1 .csv"), before);
    EXPECT_FALSE(Is_File(dir.File("AddAltiOld.csv")));
    EXPECT_TRUE(list.Lines.empty());
}

TEST_F(Rewrite, AFailedBackupOrWriteLeavesTheTurnpointFileAndSaysSo) {
    const std::string tp = state.Turnpoint_File, backup = dir.File("AddAltiOld.csv");
    // The folder is read-only: no backup, no new file. (A process with
    // root's rights writes there all the same, so the disk is full too.)
    {
        prompter.Answer_Message(Answer::Yes);
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        {
            test::Full_Disk full(::geteuid() == 0 ? 0 : 1 << 20);
            Add_Altitude_To_Ids(state, prompter, list);
        }
        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_EQ(dir.Read("ALPS1 .csv"), before);
        EXPECT_FALSE(Is_File(backup));
        EXPECT_EQ(prompter.Log.back().Text,
                  " Could not write the backup " + backup + ": " + tp + " is left as it was");
    }
    // The backup is made, but the new file (longer ids) does not fit on
    // the disk.
    {
        prompter.Answer_Message(Answer::Yes);
        {
            test::Full_Disk full(before.size());
            Add_Altitude_To_Ids(state, prompter, list);
        }
        EXPECT_EQ(dir.Read("ALPS1 .csv"), before);
        EXPECT_EQ(dir.Read("AddAltiOld.csv"), before);
        EXPECT_EQ(prompter.Log.back().Text, " Could not write " + tp +
                                                ": it is left as it was; the copy " + backup +
                                                " holds the same");
    }
    // No turnpoint file at all.
    {
        fs::remove(tp);
        prompter.Answer_Message(Answer::Yes);
        Add_Altitude_To_Ids(state, prompter, list);
        EXPECT_EQ(prompter.Log.back().Text, " Could not read " + tp + ": nothing was changed");
        EXPECT_FALSE(Is_File(tp));
    }
}

} // namespace
} // namespace qv
