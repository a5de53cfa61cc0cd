// RACE pilot ids: the number-to-id lookup in database mode and through
// pilnrid.csv, and the file's rebuild from tblPilot, on a real SQLite file.
#include "race_fixture.h"

#include "core/paths.h"
#include "core/settings.h"
#include "core/ui/window_host.h"
#include "race/race_pilot_ids.h"
#include "race/ui/race_windows.h"
#include "support/qt_app.h"

#include <filesystem>

namespace qv::test {
namespace {

// The base fixture supplies the temporary folder and the database; this one adds the folders and
// settings the lookups read. SetUp makes no race.db, so a test that never calls Pilots runs
// against a missing database.
struct Pilot_Ids_Test : ::testing::Test, Race_Fixture {
    Test_Services ts;
    Program_State state;

    // qv.ini names the competition folder comp/ and RACE's file race.db in
    // race/; every RACE step reads it again.
    void SetUp() override {
        std::filesystem::create_directories(dir.File("comp"));
        std::filesystem::create_directories(dir.File("race"));
        state.Program_Ini_File = dir.File("qv.ini");
        // The competition folder ends in a slash and the RACE folder does not; the expected
        // message texts are joined from these same two values.
        state.Comp_Directory = dir.File("comp") + "/";
        state.Race_Path = dir.File("race");
        state.Race_DB_Name = "race.db";
        // "X" sends the lookup through pilnrid.csv, "D" straight to tblPilot.
        state.Use_Race_XML_Or_DB = "X";
        // The values must reach qv.ini, since a step that reads the file again overwrites what is
        // set in state alone.
        ASSERT_TRUE(Write_Program_Settings(state, ts.services, state.Program_Ini_File));
        // Tests compare the whole list, so it has to be empty before their first lookup.
        ts.list.Clear();
    }
    // Each pilot is given as number, key and name: {12, 101, "Smith"} makes a lookup of 12 return
    // 101.
    void Pilots(const std::vector<Pilot>& pilots) { Make_Pilots(pilots, "race/race.db"); }
    std::string Cross_Reference() const { return dir.Read("comp/pilnrid.csv"); }
    Long Find(Long number) { return Get_Race_Pilot_ID(state, ts.services, database, number); }
};

TEST_F(Pilot_Ids_Test, DatabaseModeAsksTblPilot) {
    Pilots({{12, 101, "Smith"}, {7, 55, "O'Brien"}});
    state.Use_Race_XML_Or_DB = "D";
    ASSERT_TRUE(Write_Program_Settings(state, ts.services, state.Program_Ini_File));
    // State and file now disagree on purpose: the file says "D", state says "X". The check below
    // for "D" in state proves that the lookup took the mode from the file.
    state.Use_Race_XML_Or_DB = "X"; // the lookup reads the mode's file value again
    EXPECT_EQ(Find_Race_Pilot_ID_In_DB(state, ts.services, database, 7), 55);
    EXPECT_EQ(state.Use_Race_XML_Or_DB, "D");
    EXPECT_EQ(Find(12), 101);
    EXPECT_TRUE(ts.prompter.Log.empty());
    // Database mode answers without the cross-reference file and must not create one as a side
    // effect.
    EXPECT_FALSE(std::filesystem::exists(dir.File("comp/pilnrid.csv")));

    // A pilot RACE does not know: the box, -1, and on goes the program.
    EXPECT_EQ(Find(99), -1);
    ASSERT_EQ(ts.prompter.Texts().size(), 1u);
    EXPECT_EQ(ts.prompter.Texts()[0], "Problem in getting Pilot ID from RACE\r\n" +
                                          Join(state.Race_Path, "race.db") +
                                          " has no matching row in tblPilot");
}

TEST_F(Pilot_Ids_Test, DatabaseModeWithAnUnreadableDatabaseNamesWhatIsWrong) {
    {
        // The inner block ends this connection before the lookup opens the same file. The table
        // lacks pilPk, so the file opens but the query can not be answered.
        Raw_Sqlite raw(dir.File("race/race.db"));
        raw.Run({"CREATE TABLE tblPilot (pilNumber INTEGER)"});
    }
    EXPECT_EQ(Find_Race_Pilot_ID_In_DB(state, ts.services, database, 7), -1);
    EXPECT_EQ(ts.prompter.Texts(),
              (std::vector<std::string>{"Problem in getting Pilot ID from RACE\r\n" +
                                        Join(state.Race_Path, "race.db") +
                                        " has no column pilPk in tblPilot"}));
}

// RACE's file is not where qv.ini says: both lookups say so, and no empty
// database is left there for the next look to find.
TEST_F(Pilot_Ids_Test, AMissingDatabaseIsSaidAsMissingAndNeverMade) {
    const std::string db = Join(state.Race_Path, "race.db");
    const std::string cause = db + " can not be opened: the file does not exist";
    EXPECT_EQ(Find_Race_Pilot_ID_In_DB(state, ts.services, database, 7), -1);
    dir.Write("comp/pilnrid.csv", "12,101\r\n");
    // The rebuild meets the same cause as the lookup above but puts its own heading over it, hence
    // two boxes with one shared ending.
    EXPECT_FALSE(Create_PilNrID_File(state, ts.services, database));
    EXPECT_EQ(ts.prompter.Texts(),
              (std::vector<std::string>{"Problem in getting Pilot ID from RACE\r\n" + cause,
                                        " Error in Create Pilot Nr ID cross reference file\r\n" +
                                            cause}));
    EXPECT_EQ(Cross_Reference(), "12,101\r\n");
    // A plain SQLite open creates an absent file. An empty one left here would turn the next cause
    // from a missing file into a missing table.
    EXPECT_FALSE(std::filesystem::exists(db));
}

TEST_F(Pilot_Ids_Test, TheFileIsBuiltFromTblPilotAndThenRead) {
    Pilots({{12, 101, "Smith"}, {7, 55, "Jones"}, {300, 40000, "Big"}});
    // A value that no pilot here has, so the check for 55 shows that the lookup also stores its
    // result in the current pilot.
    state.Current_Pilot.Race_Pilot_Id = 3;
    EXPECT_EQ(Find(7), 55);
    EXPECT_EQ(state.Current_Pilot.Race_Pilot_Id, 55);
    // In tblPilot's order (SQLite's is by key); a key above 32767 stays whole.
    EXPECT_EQ(Cross_Reference(), "7,55\r\n12,101\r\n300,40000\r\n");
    // After the heading and the path, each pilot gives two lines: the number alone, then the
    // number with its key.
    EXPECT_EQ(ts.list.Lines, (std::vector<std::string>{" Creating Pilot ID Cross Reference File ",
                                                       dir.File("comp/pilnrid.csv"), "7", "7 55",
                                                       "12", "12 101", "300", "300 40000"}));
    EXPECT_TRUE(ts.prompter.Log.empty());
    EXPECT_EQ(Find(300), 40000);
}

TEST_F(Pilot_Ids_Test, APilotMissingFromTheFileRebuildsItOnce) {
    // The file exists under an upper-case name and lacks pilot 8. The lookup has to find it
    // whatever its case, miss the number, and rebuild it from tblPilot.
    dir.Write("comp/PILNRID.CSV", "12,101\r\n");
    Pilots({{12, 101, "Smith"}, {8, 66, "Late"}});
    EXPECT_EQ(Find(8), 66);
    EXPECT_EQ(dir.Read("comp/PILNRID.CSV"), "8,66\r\n12,101\r\n"); // its own spelling kept

    // Unknown to RACE too: one rebuild, then the box.
    ts.list.Clear();
    EXPECT_EQ(Find(99), -1);
    // A failed lookup overwrites the 66 stored by the one before, so no earlier pilot's key stays
    // behind.
    EXPECT_EQ(state.Current_Pilot.Race_Pilot_Id, -1);
    EXPECT_EQ(ts.prompter.Texts(),
              (std::vector<std::string>{" Can not find for Pilot Number 99 a Pilot ID assigned in "
                                        "RACE \n\r" +
                                        Join(state.Comp_Directory, "PILNRID.csv") +
                                        "\n\r Has the Pilot beend defined in RACE ?"}));
    // The list was cleared before the lookup of 99, so this heading can only come from a rebuild
    // made for that number.
    EXPECT_EQ(ts.list.Lines.front(), " Creating Pilot ID Cross Reference File ");
}

TEST_F(Pilot_Ids_Test, TheFirstLineOfANumberWinsAndOddLinesArePassedOver) {
    // "5,x" has no numeric key and is skipped, so 5 gives 50 from the next line, and the later 51
    // is ignored. The line of 6 follows a bare line feed. For 7 the blanks around 70 are dropped,
    // the third field is ignored, and the missing line end does no harm.
    const std::string text = "junk line\r\n5,x\r\n5,50\r\n5,51\n6,60\r\n7, 70 ,9";
    struct Case {
        Long Number;
        std::optional<Long> Id;
    } cases[] = {{5, 50}, {6, 60}, {7, 70}, {8, std::nullopt}};
    for (const auto& k : cases)
        EXPECT_EQ(Find_Pilot_In_Cross_Reference(text, k.Number), k.Id) << k.Number;
}

TEST_F(Pilot_Ids_Test, AFailedRebuildLeavesTheOldFile) {
    dir.Write("comp/pilnrid.csv", "12,101\r\n");
    struct Case {
        const char* What;
        std::function<void()> Make;
        std::string Cause;
    } cases[] = {
        {"empty tblPilot", [&] { Pilots({}); }, " has no matching row in tblPilot"},
        {"empty pilot number",
         [&] {
             Raw_Sqlite raw(dir.File("race/race.db"));
             // The unusable number stands in the second row, behind another one. A rebuild that
             // wrote rows as it read them would already have touched the old file by then.
             raw.Run({"CREATE TABLE tblPilot (pilPk INTEGER, pilNumber TEXT)",
                      "INSERT INTO tblPilot VALUES (1, '3')",
                      "INSERT INTO tblPilot VALUES (2, '')"});
         },
         " holds a value of the wrong type in tblPilot.pilNumber"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.What);
        // The database of the case before must go, or CREATE TABLE would fail on it. On the first
        // pass there is nothing to remove, which is no error.
        std::filesystem::remove(dir.File("race/race.db"));
        k.Make();
        ts.prompter.Log.clear();
        EXPECT_FALSE(Create_PilNrID_File(state, ts.services, database));
        EXPECT_EQ(ts.prompter.Texts(), (std::vector<std::string>{
                                           " Error in Create Pilot Nr ID cross reference file\r\n" +
                                           Join(state.Race_Path, "race.db") + k.Cause}));
        // The list is not cleared between the cases, yet holds just these two lines each time: the
        // rebuild starts it afresh.
        EXPECT_EQ(ts.list.Lines,
                  (std::vector<std::string>{" Problem in creating pilnrid.csv",
                                            " " + Join(state.Race_Path, "race.db") + k.Cause}));
        EXPECT_EQ(Cross_Reference(), "12,101\r\n");
    }
}

TEST_F(Pilot_Ids_Test, NoFileAndNoWayToMakeOne) {
    // The competition folder is gone: the file can be neither found nor made.
    std::filesystem::remove_all(dir.File("comp"));
    // The database is good, so writing the file is the one step that can fail.
    Pilots({{12, 101, "Smith"}});
    EXPECT_EQ(Find(12), -1);
    const auto texts = ts.prompter.Texts();
    // The rebuild reports first why it could not write; the lookup then adds its own box and
    // returns -1.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], " Error in Create Pilot Nr ID cross reference file\r\nCan not write " +
                            dir.File("comp/pilnrid.csv"));
    // A search from position 0 that returns 0 means the text starts with this; what follows it is
    // left open.
    EXPECT_EQ(texts[1].rfind(" Can not find " + Join(state.Comp_Directory, "pilnrid.csv") +
                                 " \n\r or create a pilot numer RACE ID xreference file ",
                             0),
              0u)
        << texts[1];
}

TEST_F(Pilot_Ids_Test, TheRaceMenuEntryRebuildsTheFile) {
    Pilots({{12, 101, "Smith"}});
    Qt_Window_Host host(state, ts.services);
    Register_Race_Windows(host, database);
    // Showing this entry runs the rebuild at once, so the file can be checked on the next line.
    host.Show_Window("Create_PilNrID_File");
    EXPECT_EQ(Cross_Reference(), "12,101\r\n");
    EXPECT_EQ(host.Window("Create_PilNrID_File"), nullptr); // no window of its own
}

// The menu entry on a PC where RACE's file is not where qv.ini says: the
// list ends with that cause, not with guesses at drive letters.
TEST_F(Pilot_Ids_Test, TheRaceMenuEntryListsWhyTheFileWasNotMade) {
    Qt_Window_Host host(state, ts.services);
    Register_Race_Windows(host, database);
    host.Show_Window("Create_PilNrID_File");
    EXPECT_EQ(ts.list.Lines,
              (std::vector<std::string>{" Problem in creating pilnrid.csv",
                                        " " + Join(state.Race_Path, "race.db") +
                                            " can not be opened: the file does not exist"}));
}

} // namespace
} // namespace qv::test

// Qt widgets need an application object, which GoogleTest's stock main does not create.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
