// The competition's turnpoints into RACE's tblTurnpoint (CSV2RACE) and back
// into the turnpoint file (RACE2CSV), on real SQLite files, the windows
// driven offscreen through their named controls.
#include "race_fixture.h"

#include "core/files.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/track_file.h"
#include "core/ui_shell_fixture.h"
#include "race/race_turnpoints.h"
#include "race/ui/csv2race.h"
#include "race/ui/race2csv.h"
#include "race/ui/race_windows.h"
#include "support/qt_app.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// RACE's turnpoint table without RACE's own rule against a second
// turnpoint of the same name, so that a copy run twice shows what it adds.
const std::vector<std::string> Race_Tables = {
    "CREATE TABLE tblTurnpoint (trnPk INTEGER PRIMARY KEY, trnname TEXT, trnid TEXT, "
    "trnPositionType TEXT, trnpositionlatitudedecimal REAL, trnpositionlatitudedirection TEXT, "
    "trnpositionlongitudedecimal REAL, trnpositionlongitudedirection TEXT, "
    "trnpositionaltitude INTEGER, geoPk INTEGER, oriPk INTEGER)",
    "CREATE TABLE tblGeoDate (gedPk INTEGER PRIMARY KEY, gedName TEXT)",
    "CREATE TABLE tblOrigin (oriPk INTEGER PRIMARY KEY, natPk INTEGER, oriRegion TEXT)",
    "CREATE TABLE tblNation (natPk INTEGER PRIMARY KEY, natName TEXT)",
    // WGS84 under another key than the usual 243.
    "INSERT INTO tblGeoDate VALUES (17, 'ED50')",
    "INSERT INTO tblGeoDate VALUES (31, 'WGS84')",
    "INSERT INTO tblNation VALUES (27, 'South Africa')",
    "INSERT INTO tblNation VALUES (264, 'Namibia')",
    // The keys have gaps: the third entry is not key 3.
    "INSERT INTO tblOrigin VALUES (2, 27, 'GAU')",
    "INSERT INTO tblOrigin VALUES (5, 27, 'WC')",
    "INSERT INTO tblOrigin VALUES (11, 264, '')",
    // A turnpoint RACE had already.
    "INSERT INTO tblTurnpoint VALUES (1, 'Old one', 'OLD001', 'GEO', 1, 'N', 2, 'E', 3, 31, 2)",
};

// The competition's turnpoint file as an editor leaves it: ids shorter
// than six, a description with a quote, one empty, a last empty line.
const std::string Turnpoint_File = "\"TP01\",-33.9876543,18.4321,1234,\"Table Mountain\"\r\n"
                                   "\"EQ0\",0,0,0,\"\"\r\n"
                                   "\"O'B1  \",45.5,-122.25,30.4,\"Quote \"\"x\"\" point\"\r\n"
                                   "\r\n";

// Each test gets its own comp and race directories, with the settings pointing at race/race.db and
// comp/RSA026.csv. Neither file is made here, so a test can also begin without one. Tests work
// either through the host's windows or by calling the copy functions directly with a
// Memory_Message_List, and then compare the database rows, the list lines and the messages.
struct Race_Turnpoints_Test : ::testing::Test, Race_Fixture {
    Test_Services ts;
    Program_State state;
    std::unique_ptr<Qt_Window_Host> host;

    void SetUp() override {
        fs::create_directories(dir.File("comp"));
        fs::create_directories(dir.File("race"));
        state.Program_Ini_File = dir.File("qv.ini");
        state.Comp_Directory = dir.File("comp");
        state.Turnpoint_File = dir.File("comp/RSA026.csv");
        state.Race_Path = dir.File("race");
        state.Race_DB_Name = "race.db";
        ASSERT_TRUE(Write_Program_Settings(state, ts.services, state.Program_Ini_File));
        // Lines left in ts.list by writing the settings are dropped, so that a test starts with an
        // empty list.
        ts.list.Clear();
        host = std::make_unique<Qt_Window_Host>(state, ts.services);
        Register_Race_Windows(*host, database);
    }
    // Events still queued after the unloading are handled here, while the host, state and services
    // exist.
    void TearDown() override {
        host->Unload_All_Windows({});
        Flush_Events();
    }
    std::string Db() const { return Path("race/race.db"); }
    // The extra statements run after the standard tables are filled, so they can delete rows, drop
    // tables or add an index to build a faulty RACE file.
    void Make_Race(const std::vector<std::string>& extra = {}) {
        Raw_Sqlite raw(Db());
        raw.Run(Race_Tables);
        raw.Run(extra);
    }
    // Every turnpoint row, its columns joined by "|".
    std::vector<std::string> Rows() {
        Raw_Sqlite raw(Db(), "rows");
        // A dropped table gives a fixed marker instead of a failed query, so a test can compare
        // before and after even when tblTurnpoint is absent.
        if (raw.Column("SELECT name FROM sqlite_master WHERE name = 'tblTurnpoint'").empty())
            return {"no tblTurnpoint"};
        // SQLite writes a whole number from a REAL column with a decimal, so latitude 1 reads as
        // 1.0. Its || gives NULL once one operand is NULL, so a row with an unset column does not
        // show its other values here.
        return raw.Column(
            "SELECT trnPk||'|'||trnPositionType||'|'||trnname||'|'||trnid||'|'||"
            "trnpositionlatitudedecimal||'|'||trnpositionlatitudedirection||'|'||"
            "trnpositionlongitudedecimal||'|'||trnpositionlongitudedirection||'|'||"
            "trnpositionaltitude||'|'||geoPk||'|'||oriPk FROM tblTurnpoint ORDER BY trnPk");
    }
    // These are the rows of the tables that a copy into RACE has to leave alone, gathered in one
    // list for comparison before and after.
    std::vector<std::string> Other_Tables() {
        Raw_Sqlite raw(Db(), "others");
        auto rows = raw.Column("SELECT gedPk||gedName FROM tblGeoDate");
        for (const auto& r : raw.Column("SELECT oriPk||'|'||natPk||'|'||oriRegion FROM tblOrigin"))
            rows.push_back(r);
        for (const auto& r : raw.Column("SELECT natPk||natName FROM tblNation"))
            rows.push_back(r);
        return rows;
    }
    // The child must match both the type and the object name. The result is null if the window is
    // not open or has no such control, so callers check it first.
    template <class T> T* Control(const std::string& window, const std::string& name) {
        QWidget* w = host->Window(window);
        return w ? w->findChild<T*>(To_Q(name)) : nullptr;
    }
    std::vector<std::string> Lines(const std::string& window, const std::string& list) {
        auto* l = Control<QListWidget>(window, list);
        EXPECT_NE(l, nullptr);
        return l ? List_Lines(l) : std::vector<std::string>{};
    }
    // The ASSERT leaves only this helper, not the calling test. A missing button is still recorded
    // as a failure, but the caller goes on.
    void Click_Command1() {
        auto* button = Control<QPushButton>("CSV2RACE", "Command1");
        ASSERT_NE(button, nullptr);
        button->click();
    }
};

// The text must not be longer than n, as the unsigned subtraction would wrap round to a huge
// length. Pad("EQ0", 6) adds three blanks.
std::string Pad(const std::string& text, std::size_t n) {
    return text + std::string(n - text.size(), ' ');
}

// ---- into RACE ----

TEST_F(Race_Turnpoints_Test, TheTurnpointsGoIntoRaceUnderTheChosenOriginAndOnlyAdd) {
    Make_Race();
    dir.Write("comp/RSA026.csv", Turnpoint_File);
    auto* window = dynamic_cast<CSV2RACE*>(host->Open_Window("CSV2RACE"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(From_Q(window->windowTitle()), "UPLOAD.csv to RACE");
    EXPECT_TRUE(ts.prompter.Log.empty());
    const std::string file = state.Turnpoint_File;
    // The lines between the two markers are the file as it stands, with quotes and short ids
    // untouched. Its last empty line shows as an empty entry.
    EXPECT_EQ(
        Lines("CSV2RACE", "lst"),
        (std::vector<std::string>{
            " Choose the correct region from the drop down choice", " ",
            " Make sure the " + file + " looks clean",
            " No 2 turnpoints with the same name or id are allowed in RACE",
            " If the list looks corrupted, open a notepad editor and fix " + file,
            " --- start of turnpoints --- ", "\"TP01\",-33.9876543,18.4321,1234,\"Table Mountain\"",
            "\"EQ0\",0,0,0,\"\"", "\"O'B1  \",45.5,-122.25,30.4,\"Quote \"\"x\"\" point\"", "",
            " --- end of turnpoints --- "}));
    auto* combo = Control<QComboBox>("CSV2RACE", "Combo1");
    auto* text = Control<QLineEdit>("CSV2RACE", "Text1");
    ASSERT_TRUE(combo && text);
    ASSERT_EQ(combo->count(), 3);
    // An entry is key, nation and region, each followed by a blank. The empty region of origin 11
    // therefore leaves two blanks after Namibia.
    EXPECT_EQ(From_Q(combo->itemText(0)), "2 South Africa GAU ");
    EXPECT_EQ(From_Q(combo->itemText(2)), "11 Namibia  ");
    // The key starts at 1 before any choice is made, although none of the three origins here has
    // that key.
    EXPECT_EQ(From_Q(text->text()), "1");
    EXPECT_EQ(window->Origin_Key(), 1);

    // The third entry is origin 11, whatever its place in the list.
    combo->setCurrentIndex(2);
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test
    // sends it itself.
    emit combo->activated(2);
    EXPECT_EQ(From_Q(text->text()), "11");
    EXPECT_EQ(window->Origin_Key(), 11);
    // The second entry is origin 5. It is the last choice before the copy, so 5 must end each
    // added row.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(window->Origin_Key(), 5);

    const auto before = Other_Tables();
    Click_Command1();
    EXPECT_EQ(test::Shown_Text(window->windowTitle()),
              "Using " + file + " to copy Turnpoints to " + Join(state.Race_Path, "race.db"));
    EXPECT_TRUE(ts.prompter.Log.empty());
    const std::string tp01 = "TP01  ", eq0 = "EQ0   ", ob1 = "O'B1  ";
    const std::string table_mountain = Pad("Table Mountain", 40),
                      quote = Pad("Quote \"x\" point", 40);
    // Each turnpoint gives two lines: first the values read from the file, then those for RACE
    // with N or S and E or W. Ids are filled to 6 characters and names to 40, and the altitude
    // 30.4 is already 30 in the first line.
    EXPECT_EQ(
        Lines("CSV2RACE", "lst"),
        (std::vector<std::string>{
            tp01 + " -33.9876543  18.4321 1234 " + table_mountain,
            tp01 + " S -33.9876543 E 18.4321 " + table_mountain + " 1234",
            eq0 + " 0  0 0 " + std::string(40, ' '),
            eq0 + " N 0 E 0 " + std::string(40, ' ') + " 0", ob1 + " 45.5  -122.25 30 " + quote,
            ob1 + " N 45.5 W -122.25 " + quote + " 30", " Turnpoints added to RACE: 3"}));
    // The sign moves into the direction column: -33.9876543 is stored as 33.9876543 with S, and
    // -122.25 as 122.25 with W. Zero counts as N and E. The 31 is the key WGS84 has in this file,
    // which shows that it is looked up by name.
    const std::vector<std::string> added{"GEO|" + table_mountain + "|" + tp01 +
                                             "|33.9876543|S|18.4321|E|1234|31|5",
                                         // An empty description: the id is the name.
                                         "GEO|" + Pad(eq0, 40) + "|" + eq0 + "|0.0|N|0.0|E|0|31|5",
                                         "GEO|" + quote + "|" + ob1 + "|45.5|N|122.25|W|30|31|5"};
    const std::string old_row = "1|GEO|Old one|OLD001|1.0|N|2.0|E|3|31|2";
    std::vector<std::string> expected{old_row};
    // The old row holds key 1, so the three added rows get keys 2 to 4.
    for (std::size_t i = 0; i < added.size(); ++i)
        expected.push_back(std::to_string(i + 2) + "|" + added[i]);
    EXPECT_EQ(Rows(), expected);

    // Typed keys: a number sets it, anything else leaves it.
    text->setText("9");
    EXPECT_EQ(window->Origin_Key(), 9);
    text->setText("x9");
    EXPECT_EQ(window->Origin_Key(), 9);
    // The key goes back to 5 so that the second run gives the same rows as the first.
    text->setText("5");

    // A second run adds the same rows again (RACE's own table refuses them,
    // this one does not) and changes nothing else.
    Click_Command1();
    // The second run continues at key 5 and ends at 7. The rows of the first run must still be
    // there unchanged.
    for (std::size_t i = 0; i < added.size(); ++i)
        expected.push_back(std::to_string(i + 5) + "|" + added[i]);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Other_Tables(), before);
    EXPECT_TRUE(ts.prompter.Log.empty());

    // A double-click closes the window.
    Mouse(window, QEvent::MouseButtonDblClick);
    EXPECT_FALSE(window->isVisible());
}

// A RACE file that QV makes (no RACE file yet): the window offers its one
// origin, and the turnpoints go in under it without a box.
TEST_F(Race_Turnpoints_Test, AFileQVMakesTakesTheTurnpointsUnderItsOrigin) {
    dir.Write("comp/RSA026.csv", Turnpoint_File);
    ASSERT_FALSE(fs::exists(Db()));
    auto* window = dynamic_cast<CSV2RACE*>(host->Open_Window("CSV2RACE"));
    ASSERT_NE(window, nullptr);
    // The text after << is evaluated only when the check fails, and then the log has a first
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(ts.prompter.Log.empty()) << ts.prompter.Texts().front();
    auto* combo = Control<QComboBox>("CSV2RACE", "Combo1");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(From_Q(combo->itemText(0)), "1 Any no Region ");
    // The one origin has key 1, which is also the starting value, so the copy works without a
    // choice in the combo box.
    EXPECT_EQ(window->Origin_Key(), 1);
    Click_Command1();
    EXPECT_TRUE(ts.prompter.Log.empty()) << ts.prompter.Texts().front();
    EXPECT_EQ(Lines("CSV2RACE", "lst").back(), " Turnpoints added to RACE: 3");
    Raw_Sqlite raw(Db(), "check");
    // The join drops a turnpoint whose oriPk has no row in tblOrigin, so a count of 3 shows that
    // each one points at a real origin.
    EXPECT_EQ(raw.Column("SELECT count(*) FROM tblTurnpoint JOIN tblOrigin USING (oriPk)"),
              std::vector<std::string>{"3"});
}

TEST_F(Race_Turnpoints_Test, ARefusedTurnpointAddsNoneAndIsNamed) {
    // RACE's own rule: no second turnpoint with the same id.
    Make_Race({"CREATE UNIQUE INDEX one_id ON tblTurnpoint (trnid)",
               "INSERT INTO tblTurnpoint (trnid, trnname) VALUES ('O''B1  ', 'there')"});
    // The id already in the table has its two trailing blanks, as the copy writes it, so the third
    // turnpoint collides after two have gone in.
    dir.Write("comp/RSA026.csv", Turnpoint_File);
    const auto before = Rows();
    ASSERT_NE(host->Open_Window("CSV2RACE"), nullptr);
    Click_Command1();
    EXPECT_EQ(Rows(), before); // the two turnpoints before it are not left behind
    const auto lines = Lines("CSV2RACE", "lst");
    // Six lines come from the three turnpoints, two each, since the third is listed before RACE
    // refuses it. Four more tell of the refusal.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[6], " No update of O'B1  ");
    EXPECT_EQ(lines[7], "2067"); // SQLite's number for a unique index refusing a row
    EXPECT_NE(lines[8].find("UNIQUE"), std::string::npos) << lines[8];
    EXPECT_EQ(lines[9], " No turnpoints were added to RACE");
    ASSERT_EQ(ts.prompter.Texts().size(), 1u);
    // The box names the id without its padding, while the list line above keeps the two blanks.
    EXPECT_EQ(ts.prompter.Texts()[0],
              " No turnpoints added to RACE: it refused O'B1\r\n" + lines[8]);
}

TEST_F(Race_Turnpoints_Test, ACopyThatCannotStartAddsNothingAndSaysWhy) {
    const std::string db = Join(dir.File("race"), "race.db");
    const std::string file = dir.File("comp/RSA026.csv");
    // This beginning is shared by the messages of several cases; what went wrong follows it.
    const std::string problem =
        "problem with \r\n" + db + "\r\n" + db + "\r\n or \r\n" + file + "\r\n";
    struct Case {
        std::string name;
        std::vector<std::string> extra_sql;
        std::string file_text; // "" for no file
        std::string box;
        std::vector<std::string> lst;
    };
    const std::vector<Case> cases{
        {"no WGS84 datum",
         {"DELETE FROM tblGeoDate WHERE gedName = 'WGS84'"},
         Turnpoint_File,
         " No WGS84 datum in tblGeoDate of " + db + "\r\n No turnpoints added to RACE\r\n" + db +
             " has no matching row in tblGeoDate",
         {}},
        {"no turnpoint file", {}, "", problem + "Can not read " + file, {}},
        {"no tblTurnpoint",
         {"DROP TABLE tblTurnpoint"},
         "\"TP01\",1,2,3,\"a\"\r\n",
         problem + db + " has no table tblTurnpoint",
         {"TP01   1  2 3 " + Pad("a", 40), "TP01   N 1 E 2 " + Pad("a", 40) + " 3"}},
        {"an empty file", {}, "\r\n", problem + file + " holds no turnpoints", {}},
        {"a first line that is no turnpoint",
         {},
         "\"TP01\",south,18,1,\"x\"\r\n",
         problem + "Line 1 of " + file + " is not a turnpoint: \"TP01\",south,18,1,\"x\"",
         {}},
        {"a later line that is no turnpoint",
         {},
         "\"TP01\",1,2,3,\"a\"\r\n\"TP02\",1,2,99999,\"b\"\r\n",
         " No turnpoints added to RACE.\r\n Line 2 of " + file +
             " is not a turnpoint:\r\n\"TP02\",1,2,99999,\"b\"",
         {"TP01   1  2 3 " + Pad("a", 40), "TP01   N 1 E 2 " + Pad("a", 40) + " 3",
          " No update of line 2: \"TP02\",1,2,99999,\"b\"", " No turnpoints were added to RACE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory, so both files are removed first. Removing a file that
        // does not exist is no error.
        fs::remove(Db());
        fs::remove(file);
        Make_Race(c.extra_sql);
        // An empty text leaves the file absent, while the case with only a line break has a file
        // that exists but holds no turnpoint.
        if (!c.file_text.empty()) dir.Write("comp/RSA026.csv", c.file_text);
        const auto before = Rows();
        ts.prompter.Log.clear();
        Memory_Message_List lst;
        // The copy is called without its window, so the log can hold only its own message and lst
        // only its own lines.
        Copy_Turnpoints_To_Race(state, ts.services, database, 1, lst);
        EXPECT_EQ(Rows(), before);
        // The whole list of messages is compared, so a second box would fail the case as well.
        EXPECT_EQ(ts.prompter.Texts(), std::vector<std::string>{c.box});
        EXPECT_EQ(lst.Lines, c.lst);
    }
}

TEST_F(Race_Turnpoints_Test, TheOriginListSaysWhatItCannotRead) {
    const std::string db = Join(dir.File("race"), "race.db");
    const std::string problem = " Problem with database \r\n" + db + "\r\n" + db + "\r\n";
    // A nation RACE does not have: the box, and the entry with a blank name.
    Make_Race({"INSERT INTO tblOrigin VALUES (14, 999, 'Nowhere')"});
    auto origins = Fill_Origin_List(state, ts.services, database);
    // The origin without a nation is kept in the list after the three good ones, and is not
    // dropped.
    ASSERT_EQ(origins.size(), 4u);
    // The missing nation is replaced by one blank. With the blank on either side of it, that makes
    // three between 14 and Nowhere.
    EXPECT_EQ(origins[3], (Race_Origin{14, "14   Nowhere "}));
    EXPECT_EQ(ts.prompter.Texts(), std::vector<std::string>{"No  Nation in the RACE db"});

    // No origins, no table, no database.
    struct Case {
        std::string name;
        std::vector<std::string> setup;
        std::string cause;
    };
    // Without any origin to offer, the result is empty and one box gives the cause after the
    // common beginning.
    for (const Case& c : std::vector<Case>{
             {"empty tblOrigin",
              {"DELETE FROM tblOrigin"},
              db + " has no matching row in tblOrigin"},
             {"no tblOrigin", {"DROP TABLE tblOrigin"}, db + " has no table tblOrigin"}}) {
        SCOPED_TRACE(c.name);
        fs::remove(Db());
        Make_Race(c.setup);
        ts.prompter.Log.clear();
        EXPECT_TRUE(Fill_Origin_List(state, ts.services, database).empty());
        EXPECT_EQ(ts.prompter.Texts(), std::vector<std::string>{problem + c.cause});
    }
}

// ---- from RACE ----

TEST_F(Race_Turnpoints_Test, RaceTurnpointsBecomeTheTurnpointFileAfterTheOperatorSaysYes) {
    Make_Race({"DELETE FROM tblTurnpoint",
               "INSERT INTO tblTurnpoint (trnid, trnname, trnpositionlatitudedecimal, "
               "trnpositionlatitudedirection, trnpositionlongitudedecimal, "
               "trnpositionlongitudedirection, trnpositionaltitude) VALUES "
               "('CPT01', 'Cape \"Point\"', 34.35, 'S', 18.5, 'W', 0),"
               "('LONGID77', 'A name of more than forty characters, cut there', 12.25, 'N', 3, "
               "'E', 1500),"
               // Only "S" and "W" themselves turn the sign; a line break stays out of the file.
               "('lc', 'two' || char(13) || char(10) || 'lines', 1.5, 's', 2.5, '', 99)"});
    dir.Write("comp/RSA026.csv", "\"OLD\",1,2,3,\"old\"\r\n");
    // The answer is queued before the window opens, because opening it asks the question and runs
    // the copy at once.
    ts.prompter.Answer_Message(Answer::Yes);
    QWidget* window = host->Open_Window("RACE2CSV");
    ASSERT_NE(window, nullptr);
    const std::string db = Join(dir.File("race"), "race.db");
    const std::string file = dir.File("comp/RSA026.csv");
    EXPECT_EQ(test::Shown_Text(window->windowTitle()),
              "Using " + db + " to copy Turnpoints to " + file);
    ASSERT_EQ(ts.prompter.Log.size(), 1u);
    EXPECT_EQ(ts.prompter.Log[0].Text, "This will overwrite your \r\n" + file + "\r\n Carry on ?");
    EXPECT_EQ(ts.prompter.Log[0].Buttons_Shown, Buttons::Yes_No);

    const std::string cape = Pad("Cape \"Point\"", 40);
    // These are the first 40 characters of the name: the cut falls inside the word "cut".
    const std::string cut = "A name of more than forty characters, cu";
    // The carriage return and the line feed each become a blank, which leaves two between the
    // words.
    const std::string two = Pad("two  lines", 40);
    // Cape "Point" has 12 characters, so 28 blanks fill it to 40. The quotes are doubled after
    // that and do not count towards the width. Ids are fitted to 6: CPT01 gains a blank and
    // LONGID77 loses its last two digits. S and W turn 34.35 and 18.5 negative.
    EXPECT_EQ(dir.Read("comp/RSA026.csv"), "\"CPT01 \",-34.35,-18.5,0,\"Cape \"\"Point\"\"" +
                                               std::string(28, ' ') +
                                               "\"\r\n\"LONGID\",12.25,3,1500,\"" + cut +
                                               "\"\r\n"
                                               "\"lc    \",1.5,2.5,99,\"" +
                                               two + "\"\r\n");
    EXPECT_EQ(Lines("RACE2CSV", "tplist"),
              (std::vector<std::string>{" ID CPT01  NS -34.35 EW -18.5  ALTITUDE 0 " + cape,
                                        " ID LONGID NS 12.25 EW 3  ALTITUDE 1500 " + cut,
                                        " ID lc     NS 1.5 EW 2.5  ALTITUDE 99 " + two}));
    // The old file is kept.
    EXPECT_EQ(dir.Read("comp/RSA026.csv.bak"), "\"OLD\",1,2,3,\"old\"\r\n");

    // Chosen again while open, the window only comes forward: no question.
    host->Open_Window("RACE2CSV");
    // The log still holds the one question from the first opening. A second copy would have asked
    // again.
    EXPECT_EQ(ts.prompter.Log.size(), 1u);
    Mouse(window, QEvent::MouseButtonDblClick);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Race_Turnpoints_Test, NoOrAnUnreadableOrEmptyTableLeavesTheTurnpointFile) {
    const std::string db = Join(dir.File("race"), "race.db");
    const std::string file = dir.File("comp/RSA026.csv");
    const std::string old = "\"OLD\",1,2,3,\"old\"\r\n";
    struct Case {
        std::string name;
        std::vector<std::string> setup; // {"none"}: no RACE file at all
        Answer answer;
        std::vector<std::string> tplist;
        std::string box; // "" for none
    };
    // Only the refusal by the operator ends without a further box. In the other cases tplist gives
    // the exact cause, and the box is the general one except for the empty table.
    const std::vector<Case> cases{
        {"the operator says No", {}, Answer::No, {}, ""},
        {"no RACE file",
         {"none"},
         Answer::Yes,
         {db + " can not be opened: the file does not exist"},
         " Problem with database " + db},
        {"an empty table",
         {"DELETE FROM tblTurnpoint"},
         Answer::Yes,
         {" RACE holds no turnpoints"},
         " RACE holds no turnpoints in " + db + "\r\n" + file + " is unchanged"},
        {"a missing column",
         {"ALTER TABLE tblTurnpoint DROP COLUMN trnid"},
         Answer::Yes,
         {db + " has no column trnid in tblTurnpoint"},
         " Problem with database " + db},
        {"a value that is no number",
         {"UPDATE tblTurnpoint SET trnpositionaltitude = 'high'"},
         Answer::Yes,
         {db + " holds a value of the wrong type in tblTurnpoint.trnpositionaltitude"},
         " Problem with database " + db},
        {"no tblTurnpoint",
         {"DROP TABLE tblTurnpoint"},
         Answer::Yes,
         {db + " has no table tblTurnpoint"},
         " Problem with database " + db},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Db());
        // The marker is compared as a whole list, so the word none is not run as SQL.
        const bool none = c.setup == std::vector<std::string>{"none"};
        if (!none) Make_Race(c.setup);
        dir.Write("comp/RSA026.csv", old);
        ts.prompter.Log.clear();
        // Yes is answered in the failing cases too, so it is the reading of RACE that has to
        // protect the file, not the question.
        ts.prompter.Answer_Message(c.answer);
        Memory_Message_List tplist;
        EXPECT_FALSE(Copy_Turnpoints_From_Race(state, ts.services, database, tplist).Written);
        EXPECT_EQ(dir.Read("comp/RSA026.csv"), old);
        // A copy that does not replace the file leaves no backup either.
        EXPECT_FALSE(fs::exists(file + ".bak"));
        // Reading from RACE must not make a missing database, whereas the copy into RACE does make
        // one.
        EXPECT_EQ(fs::exists(Db()), !none);
        EXPECT_EQ(tplist.Lines, c.tplist);
        const auto texts = ts.prompter.Texts();
        // The first text is the question about overwriting, asked even when there is no RACE file.
        // A failure adds the second. The ASSERT stops the test before texts[1] could be read from
        // a shorter list.
        ASSERT_EQ(texts.size(), c.box.empty() ? 1u : 2u);
        if (!c.box.empty()) {
            EXPECT_EQ(texts[1], c.box);
        }
    }
}

// ---- both ways ----

TEST_F(Race_Turnpoints_Test, FileToRaceToFileGivesTheSameRecords) {
    // A RACE file QV makes itself, with RACE's rule of one turnpoint a name.
    std::string original;
    // The positions test what could get lost on the way: twelve decimals, values between 0 and -1
    // whose sign survives only through S or W, and zero, which must come back without a minus
    // sign.
    for (const Waypoint_Record& wp : std::vector<Waypoint_Record>{
             {"SOUTH1", {-33.123456789012, 18.987654321098}, "Far south west", 1234},
             {"NORTH", {51.5, -0.125}, "Quote \" and comma, here", 0},
             {"ZERO0", {0, 0}, "On the line", 7},
             {"E9", {-0.000123, 179.999999}, Pad("", 5) + "indented", 3500}})
        original += Format_Waypoint_Line(wp);
    dir.Write("comp/RSA026.csv", original);
    Memory_Message_List lst;
    // The database does not exist yet, so this call makes it. Origin 1 is the one such a file
    // contains.
    Copy_Turnpoints_To_Race(state, ts.services, database, 1, lst);
    ASSERT_TRUE(ts.prompter.Log.empty()) << ts.prompter.Texts()[0];

    ts.prompter.Answer_Message(Answer::Yes);
    Memory_Message_List tplist;
    ASSERT_TRUE(Copy_Turnpoints_From_Race(state, ts.services, database, tplist).Written);
    // The one whose description began with five blanks went in under its id.
    std::string expected = original;
    // The description field is 40 characters wide: five blanks, the word and 27 blanks of filling.
    // Exactly that field is replaced by E9 and 38 blanks, so the closing quote and the line end
    // stay in place.
    expected.replace(expected.find(Pad("", 5) + "indented"), 40, Pad("E9", 40));
    EXPECT_EQ(dir.Read("comp/RSA026.csv"), expected);
    // The backup holds the file as it was before the copy from RACE, still with the indented
    // description.
    EXPECT_EQ(dir.Read("comp/RSA026.csv.bak"), original);
}

// The RACE menu's TURNPOINT entries of the running program open the windows.
TEST(Race_Turnpoint_Menu, TheTurnpointEntriesOpenTheWindows) {
    // This test uses the program's shell instead of the fixture above. The ini files are written
    // and the windows registered before Start, so that the menu comes up with RACE switched on.
    Shell s;
    s.Copy_Comp();
    Write_Ini_Value(s.dir.File("comp/TASK03/TASK.ini"), "COMP", "USE_RACE", "Y");
    s.Write_Ini(Shell::Qv_Ini(s.Comp(), "Y",
                              "[RACE]\r\nRACE_PATH=" + s.Comp() + "\r\nRACEDBNAME=race.db\r\n"));
    Sql_Race_Database database{Sql_Race_Options{0, "MDBTools"}};
    Register_Race_Windows(s.host, database);
    s.Start();
    ASSERT_TRUE(s.Enabled("mnuRACE"));

    s.Click("mnuCSV2RACE");
    auto* lst = s.Control<QListWidget>("CSV2RACE", "lst");
    ASSERT_NE(lst, nullptr);
    // The line comes from the competition's own turnpoint file, which shows that the menu entry
    // opened the window on the right data.
    EXPECT_TRUE(Has_Line(List_Lines(lst), "\"B02ERN\",46.4300,8.1750,1200,\"Ernen\""));
    ASSERT_NE(dynamic_cast<CSV2RACE*>(s.host.Window("CSV2RACE")), nullptr);

    // The file is read before the second window opens, to compare it with what is there after the
    // answer No.
    const auto turnpoints = Read_File(s.dir.File("comp/SHELL3.csv"));
    s.prompter.Answer_Message(Answer::No);
    s.Click("mnuRACE2CSV");
    ASSERT_NE(dynamic_cast<RACE2CSV*>(s.host.Window("RACE2CSV")), nullptr);
    // The queued No has been used up, so the question was really asked. Without this check, an
    // entry that did nothing would also leave the file unchanged.
    EXPECT_TRUE(s.prompter.Script_Empty());
    EXPECT_EQ(Read_File(s.dir.File("comp/SHELL3.csv")), turnpoints);
}

} // namespace
} // namespace qv::test

// Qt needs its application object before a widget is made, so the tests start through
// Run_Qt_Tests.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
