// The RACE task export read into QV, offscreen through the windows ReadXML
// and Task_Create: the pilot ID file, the task's values, the task grid's
// rows and pickers; the round trip through the TASK.XML that QV writes; and
// the exports that are refused with nothing changed.
#include "race/race_task_import.h"
#include "race/race_xml_files.h"
#include "race/sql_race_database.h"
#include "race/ui/race_windows.h"
#include "race/ui/read_xml.h"
#include "setup/ui/setup_windows.h"
#include "setup/ui/task_create.h"
#include "support/doubles.h"
#include "support/list_lines.h"
#include "support/qt_app.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/ui/window_host.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qv {
namespace {

using test::Test_Data;

// Finds a child widget by its Qt object name and type. A missing window or control is recorded as
// a failure under the name asked for, but the test runs on, so the result can be null.
template <class W> W* Control(QWidget* window, const char* name) {
    W* w = window ? window->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void Click(QWidget* window, const char* name) {
    // click() runs the connected handlers before it returns, so a test can check the outcome on
    // its next line.
    if (auto* b = Control<QAbstractButton>(window, name)) b->click();
}

// Every row of the task grid as its eight cells joined by "|".
std::vector<std::string> Grid(QWidget* editor) {
    std::vector<std::string> rows;
    auto* grid = Control<QTableWidget>(editor, "tskgrid");
    // Without a grid the result is empty, the same as for a grid without rows; Control has already
    // recorded the failure.
    if (!grid) return rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        std::string row;
        for (int c = 0; c < grid->columnCount(); ++c) {
            // Qt returns null for a cell that was never filled. It becomes an empty text, which
            // keeps the number of "|" in a row constant.
            QTableWidgetItem* item = grid->item(r, c);
            // Latin-1 gives one byte per character, so an expected text can spell an accented
            // letter as \xe9. Padding blanks are kept and count in comparisons.
            row += (c ? "|" : "") + (item ? item->text().toLatin1().toStdString() : "");
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> List_Lines(QWidget* window) {
    return test::List_Lines(Control<QListWidget>(window, "List1"));
}

// A competition "ABCD  " with the task editor's turnpoint file, qv.ini
// beside the program, and the program's windows on a real host.
struct Import_Test : ::testing::Test {
    // The order of these members matters: host and race_files are built from state and the
    // services, so those must be constructed first and destroyed last.
    test::Temp_Dir dir;
    test::Test_Services ts;
    Program_State state;
    Sql_Race_Database database{Sql_Race_Options{0, "MDBTools"}};
    Qt_Window_Host host{state, ts.services};
    Race_XML_Files race_files{state, ts.services};

    Import_Test() {
        // The host was built with the services and the services now point back to it, which is
        // possible only once both exist.
        ts.services.host = &host;
        // The clock stands on 22 October 2005, while the export's task is on 5 November, so a date
        // taken from the clock can not pass for an imported one.
        ts.clock.Current = Make_Date(2005, 10, 22, 9, 30, 0);
        Init_QV(state, dir.File("program"), dir.File("comp"), ts.clock.Current);
        dir.Write("program/qv.ini", "[QVGPS]\r\nQV_COMP_DIRECTORY=" + dir.File("comp") +
                                        "\r\n[RACE]\r\nRACE_PATH=" + dir.File("race") + "\r\n");
        // The competition ID is padded to six characters, and the blanks are part of the file
        // names below.
        state.Comp_ID = "ABCD  ";
        state.Use_Race = "Y";
        state.Race_Path = dir.File("race");
        state.Turnpoint_File = dir.File("comp/ABCD  .csv");
        state.Turnpoint_XMLID_File = dir.File("comp/ABCD  _XMLID.csv");
        dir.Write("comp/ABCD  .csv",
                  Read_File(Test_Data("setup/task_editor/turnpoints.csv")).value_or(""));
        dir.Write("race/export.xml",
                  Read_File(Test_Data("race/task_import/export.xml")).value_or(""));
        Register_Setup_Windows(host, Setup_Links{nullptr, &race_files});
        Register_Race_Windows(host, database);
    }
    // The windows are unloaded in the destructor's body, while state and the services they work on
    // are still alive; the members go only afterwards.
    ~Import_Test() override { host.Unload_All_Windows({}); }

    // The task of tests/data/setup/task_editor/GoalCylinder loaded as task 7.
    void Load_Task_7() {
        dir.Copy_Fixture("setup/task_editor/GoalCylinder", "comp/TASK07");
        state.Task_Directory = dir.File("comp/TASK07");
        state.Task_Number = 7;
        state.Task_Loaded = True_Flag;
    }

    // Null as long as the editor is not loaded, which some tests rely on as a result in itself.
    QWidget* Editor() { return host.Window("Task_Create"); }
    // The editor's button, answering the file dialog with the export.
    QWidget* Get_From_Race(const std::string& export_file) {
        // The answer has to be queued before the click, because the file dialog is asked for while
        // the click is still running.
        ts.prompter.Answer_File(dir.File(export_file));
        Click(Editor(), "fromRace");
        return host.Window("ReadXML");
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const auto& asked : ts.prompter.Log)
            if (asked.Kind == "message") boxes.push_back(asked.Text);
        return boxes;
    }
};

TEST_F(Import_Test, TheEditorsButtonFillsThePilotFileTheTaskValuesAndTheGrid) {
    // An older pilot file with a pilot the export lacks: the import has to replace the file, not
    // add to it.
    dir.Write("comp/pilnrid.csv", "1,1\r\n");
    host.Open_Window("Task_Create");
    QWidget* read_xml = Get_From_Race("race/export.xml");
    ASSERT_NE(read_xml, nullptr);
    EXPECT_TRUE(read_xml->isVisible());
    EXPECT_EQ(read_xml->windowTitle().toStdString(), "Parse RACE XML Task Info into QV");
    // So far the file dialog is the one thing asked. Choosing the file imports nothing; that waits
    // for Command1.
    ASSERT_EQ(ts.prompter.Log.size(), 1u);
    EXPECT_EQ(ts.prompter.Log[0].Kind, "open");
    EXPECT_EQ(ts.prompter.Log[0].Text, "RACE XML Export");
    EXPECT_EQ(ts.prompter.Log[0].Title, " Race xml Files|*.xml"); // the filter
    EXPECT_EQ(ts.prompter.Log[0].Default_Text, dir.File("race")); // RACE_PATH
    EXPECT_EQ(Control<QAbstractButton>(read_xml, "Command1")->text().toStdString(),
              " Click to use " + dir.File("race/export.xml"));

    Click(read_xml, "Command1");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // RACE's keys beyond 32767 stay whole.
    EXPECT_EQ(dir.Read("comp/pilnrid.csv"), "12,101\r\n7,102\r\n33,40250\r\n");
    EXPECT_EQ(state.Race_XML_Task_ID, 17);
    EXPECT_EQ(state.Race_Task_Name, "Day 3 Race & Goal");
    EXPECT_EQ(state.Task_Date, Make_Date(2005, 11, 5));
    // A time without a date lies on 30 December 1899, day zero of the OLE date, so the three times
    // compare equal only with that day.
    EXPECT_EQ(state.SS_Open_Date, Make_Date(1899, 12, 30, 12, 15, 0));
    EXPECT_EQ(state.SS_Time_Close, Make_Date(1899, 12, 30, 14, 0, 30));
    EXPECT_EQ(state.ES_Time, Make_Date(1899, 12, 30, 17, 45, 0));
    // The list cuts a turnpoint's name to six characters, "TAKE OFF" to "TAKE O" and "Unknown
    // point" to "Unknow", while the grid below shows the full name.
    EXPECT_EQ(
        List_Lines(read_xml),
        (std::vector<std::string>{
            " Creating Pilot ID Cross Reference File ", dir.File("comp/pilnrid.csv"),
            "Test Open 2005", "Pilot count is 3", "ID 101 Number 12", "ID 102 Number 7",
            "ID 40250 Number 33", " RACE TAsk ID is 17", "RACE TASK NAME is Day 3 Race & Goal",
            " Date is 2005-11-05", "SS Open 12:15:00", "SS Close 14:00:30", "ES Close 17:45:00",
            "Turnpoint  count is 4", "TO      TAKE O -25.75 28.19 A01",
            test::Shown("1    SS B Caf\xe9 -25.5 28.25 B02"), "2       Unknow 1.5 -0.5 Z99",
            "GOAL ES Goal f -26 28.5 E05"}));
    // The rows: waypoint name, description, position, radius 1, marker and
    // the waypoint's record number (0 for a name the turnpoint file lacks).
    QWidget* editor = Editor();
    // Z99 is not in the turnpoint file, so its record number is 0, yet its row is complete because
    // name and position come from the export. The first point is labelled TO and the last GOAL,
    // with numbers between them.
    EXPECT_EQ(Grid(editor), (std::vector<std::string>{"TO  |A01   |TAKE OFF|-25.75|28.19|1|  |1",
                                                      "1   |B02   |B Caf\xe9|-25.5|28.25|1|SS|2",
                                                      "2   |Z99   |Unknown point|1.5|-0.5|1|  |0",
                                                      "GOAL|E05   |Goal field|-26|28.5|1|ES|5"}));
    // The pickers must show the same date and times as state, or the editor would disagree with
    // the task just imported.
    EXPECT_EQ(Control<QDateEdit>(editor, "DTP1")->date(), QDate(2005, 11, 5));
    EXPECT_EQ(Control<QTimeEdit>(editor, "sto")->time(), QTime(12, 15, 0));
    EXPECT_EQ(Control<QTimeEdit>(editor, "stc")->time(), QTime(14, 0, 30));
    EXPECT_EQ(Control<QTimeEdit>(editor, "eos")->time(), QTime(17, 45, 0));
}

TEST_F(Import_Test, FromTheMenuTheHiddenEditorGetsTheRowsAndEachPressAddsThemAgain) {
    ts.prompter.Answer_File(dir.File("race/export.xml"));
    host.Show_Window("ReadXML");
    QWidget* read_xml = host.Window("ReadXML");
    ASSERT_NE(read_xml, nullptr);
    // Showing ReadXML does not load the editor; the press below does, and leaves it hidden.
    EXPECT_EQ(Editor(), nullptr);
    Click(read_xml, "Command1");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(Grid(Editor()).size(), 4u);
    // A second press reads the same file again and appends: 4 rows become 8, with row 4 equal to
    // row 0. Rows already present are not looked for.
    Click(read_xml, "Command1");
    const auto rows = Grid(Editor());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[4], rows[0]);
    EXPECT_EQ(rows[7], "GOAL|E05   |Goal field|-26|28.5|1|ES|5");
}

TEST_F(Import_Test, ACancelledFileDialogLeavesTheButtonWithNothingToRead) {
    dir.Write("comp/pilnrid.csv", "1,1\r\n");
    // An empty answer stands for the dialog being cancelled. The button then keeps its first
    // caption instead of naming a file.
    ts.prompter.Answer_File(std::nullopt);
    host.Show_Window("ReadXML");
    QWidget* read_xml = host.Window("ReadXML");
    EXPECT_EQ(Control<QAbstractButton>(read_xml, "Command1")->text().toStdString(),
              "Press to start");
    Click(read_xml, "Command1");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("No RACE XML Export file was chosen"), std::string::npos);
    EXPECT_EQ(dir.Read("comp/pilnrid.csv"), "1,1\r\n");
    // The refusal comes before the editor is loaded, so not even a hidden one is left behind.
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(Import_Test, ATaskExportedForRaceComesBackAsTheSameRows) {
    Load_Task_7();
    host.Open_Window("Task_Create");
    // The rows as the saved task gives them are the yardstick for the whole round trip.
    const auto saved = Grid(Editor());
    ASSERT_EQ(saved.size(), 3u);
    host.Show_Window("Create_Task_XML");
    // RACE's export carries the pilots before the task.
    std::string exported = dir.Read("comp/TASK07/TASK.XML");
    const std::string competition = "<Competition Name=\"ABCD  \">\r\n";
    const auto at = exported.find(competition);
    ASSERT_NE(at, std::string::npos) << exported;
    // The pilots go in right behind the competition's opening tag. Without a Pilots element the
    // import would refuse the file, as the "no pilots" case further down shows.
    exported.insert(at + competition.size(),
                    "<Pilots>\r\n<Pilot ID=\"5\" Number=\"3\"/>\r\n</Pilots>\r\n");
    dir.Write("race/again.xml", exported);
    // Clearing the log leaves only what the import itself asks, so the three warnings can be
    // counted exactly.
    ts.prompter.Log.clear();

    QWidget* read_xml = Get_From_Race("race/again.xml");
    EXPECT_EQ(Grid(Editor()), std::vector<std::string>{}); // the button empties the grid
    Click(read_xml, "Command1");
    // QV's task file names no map date; each point warns and is taken.
    EXPECT_EQ(Boxes(), std::vector<std::string>(3, " RACE MapDate not WGS84  might be a problem"));
    // The button had emptied the grid, so rows equal to the saved ones can only have come out of
    // the XML file.
    EXPECT_EQ(Grid(Editor()), saved);
    EXPECT_EQ(state.Task_Date, Make_Date(2005, 11, 5));
    EXPECT_EQ(state.SS_Open_Date, Make_Date(1899, 12, 30, 12, 0, 0));
    EXPECT_EQ(state.Race_XML_Task_ID, 7);
    // The added pilot has ID 5 and Number 3; the file puts the number first, hence "3,5".
    EXPECT_EQ(dir.Read("comp/pilnrid.csv"), "3,5\r\n");
}

// ---- refused exports: a box, and nothing changed

std::string Export(const std::string& pilots, const std::string& task_attributes,
                   const std::string& turnpoints) {
    // Builds the smallest export the reader accepts. The three parts are inserted as they stand,
    // without escaping, so a case can put a wrong value or extra markup in any of them.
    return "<RACETask><Competition Name=\"C\"><Pilots>" + pilots + "</Pilots><Task " +
           task_attributes + "><Turnpoints>" + turnpoints +
           "</Turnpoints></Task></Competition></RACETask>";
}
std::string Turnpoint(int number, const std::string& type = "GEO") {
    // Only Number and PositionType vary. Points made here share the ID A01 and the position 1
    // north, 2 east, and their map date raises no warning.
    return "<Turnpoint Number=\"" + std::to_string(number) + "\" PositionType=\"" + type +
           "\" MapDate=\"WGS84\" ID=\"A01\" Name=\"n\" LatitudeDecimal=\"1\" "
           "LatitudeDirection=\"N\" LongitudeDecimal=\"2\" LongitudeDirection=\"E\"/>";
}
// Tests cut this text by position: substr(6) drops ID="4" and substr(16) drops the name as well,
// leaving the text from the blank before Date. A longer ID or name here would shift both cuts.
const std::string Good_Task =
    "ID=\"4\" Name=\"T4\" Date=\"01.02.2006\" SSOpen=\"12:00:00\" SSClose=\"13:00:00\" "
    "ESClose=\"17:00:00\"";
const std::string Pilot = "<Pilot ID=\"9\" Number=\"1\"/>";

struct Refused_Case {
    const char* Name;
    std::string Xml;
    // Only the beginning is compared, so a box may go on with details after it.
    std::string Box; // the start of the refusal's box
};

TEST_F(Import_Test, BadExportsAreRefusedWithABoxAndChangeNothing) {
    std::string eleven;
    // One more than the ten turnpoints the task table holds, each of them valid by itself.
    for (int i = 0; i < 11; ++i)
        eleven += Turnpoint(i);
    const std::string two = Turnpoint(0) + Turnpoint(1);
    // The cut at 120 characters falls inside the Task tag. In the entity case &c; would grow to 10
    // x 10 x 10 = 1000 letters; the document type declaration alone is enough to refuse the file.
    // An empty Pilots element passes, so "no turnpoints" gets as far as the turnpoints. In "third
    // not GEO" two good points come first, so what was read before the refusal must not be kept.
    // The numeric limits differ: 40000 is too large for a pilot number (32767), 3000000000 for an
    // ID (2147483647).
    const std::vector<Refused_Case> cases = {
        {"not XML", "RACE,export\r\n1,2\r\n", " This is not an XML file"},
        {"cut short", Export(Pilot, Good_Task, two).substr(0, 120), " This is not an XML file"},
        {"empty file", "", " This is not an XML file"},
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE RACETask [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>" +
             Export(Pilot,
                    "ID=\"4\" Name=\"&c;\" Date=\"01.02.2006\" SSOpen=\"12:00:00\" "
                    "SSClose=\"13:00:00\" ESClose=\"17:00:00\"",
                    two),
         " The file holds a document type declaration"},
        {"other root", "<RACEResult/>", "XML file does not start with RACETask"},
        {"no competition", "<RACETask><Task/></RACETask>",
         "XML file does not contain a Competition"},
        {"no pilots", "<RACETask><Competition><Task " + Good_Task + "/></Competition></RACETask>",
         " No Pilots info found "},
        {"no task",
         "<RACETask><Competition><Pilots>" + Pilot + "</Pilots></Competition></RACETask>",
         " No Task info found "},
        {"no turnpoints",
         "<RACETask><Competition><Pilots/><Task " + Good_Task + "/></Competition></RACETask>",
         " No Turnpoints info found "},
        {"bad date",
         Export(Pilot,
                "ID=\"4\" Name=\"T4\" Date=\"31.02.2006\" SSOpen=\"12:00:00\" "
                "SSClose=\"13:00:00\" ESClose=\"17:00:00\"",
                two),
         " The task date \"31.02.2006\" does not read as day.month.year"},
        {"bad time",
         Export(Pilot,
                "ID=\"4\" Name=\"T4\" Date=\"01.02.2006\" SSOpen=\"12:00:00\" "
                "SSClose=\"25:00:00\" ESClose=\"17:00:00\"",
                two),
         " The task's SSClose \"25:00:00\" does not read as a time (hh:mm:ss)"},
        {"no time",
         Export(Pilot,
                "ID=\"4\" Name=\"T4\" Date=\"01.02.2006\" SSOpen=\"12:00:00\" "
                "SSClose=\"13:00:00\"",
                two),
         " The task's ESClose \"\" does not read as a time (hh:mm:ss)"},
        {"bad task id", Export(Pilot, "ID=\"x4\"" + Good_Task.substr(6), two),
         " The task ID \"x4\" is no whole number RACE could use"},
        {"eleven turnpoints", Export(Pilot, Good_Task, eleven),
         " The task has 11 turnpoints; the task table holds at most 10"},
        {"third not GEO", Export(Pilot, Good_Task, two + Turnpoint(2, "UTM") + Turnpoint(3)),
         " RACE Postion Type not GEO. Can not process UTM"},
        {"pilot number beyond 16 bits",
         Export("<Pilot ID=\"4\" Number=\"40000\"/>", Good_Task, two),
         " The pilot with ID 4 and Number 40000 does not fit the pilot ID file"},
        {"pilot id beyond 32 bits",
         Export("<Pilot ID=\"3000000000\" Number=\"3\"/>", Good_Task, two),
         " The pilot with ID 3000000000 and Number 3 does not fit the pilot ID file"},
    };
    // A loaded task with three rows gives each refusal something to damage; with an empty editor
    // "nothing changed" would prove little.
    Load_Task_7();
    host.Open_Window("Task_Create");
    const auto rows = Grid(Editor());
    ASSERT_EQ(rows.size(), 3u);
    for (const Refused_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // File and state are set again for every case, so a change made by one case can not hide
        // in the next.
        dir.Write("comp/pilnrid.csv", "1,1\r\n");
        dir.Write("race/bad.xml", c.Xml);
        state.Race_XML_Task_ID = 7;
        state.Race_Task_Name = "TASK07";
        // Taken before the import, for comparison after it.
        const Date_Time date = state.Task_Date, open = state.SS_Open_Date;
        ts.prompter.Log.clear();
        ts.prompter.Answer_File(dir.File("race/bad.xml"));
        // ReadXML asks for its file when it is shown. Unloading it first gives each case a new
        // dialog and an empty list. It is shown through the host and not by the editor's fromRace
        // button, which would empty the grid and spoil the comparison of rows.
        host.Unload_Window("ReadXML");
        host.Show_Window("ReadXML");
        QWidget* read_xml = host.Window("ReadXML");
        Click(read_xml, "Command1");
        const auto boxes = Boxes();
        // Exactly one box: a refusal stops at its first cause. The assertion also protects the
        // access to boxes[0].
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].substr(0, c.Box.size()), c.Box) << boxes[0];
        EXPECT_EQ(List_Lines(read_xml).back(), " Nothing was imported");
        EXPECT_EQ(dir.Read("comp/pilnrid.csv"), "1,1\r\n");
        EXPECT_EQ(Grid(Editor()), rows);
        EXPECT_EQ(state.Race_XML_Task_ID, 7);
        EXPECT_EQ(state.Race_Task_Name, "TASK07");
        EXPECT_EQ(state.Task_Date, date);
        EXPECT_EQ(state.SS_Open_Date, open);
    }
}

// ---- what the reading makes of an export's parts

struct Read_Test : ::testing::Test {
    test::Test_Services ts;
    Memory_Message_List list;
    std::optional<Race_Export> Read(const std::string& xml) {
        return Read_Race_Task_Export(xml, ts.services, list);
    }
};

TEST_F(Read_Test, LabelsCountFromTheTurnpointsAndOnlyUpperCaseLettersTurnSouthOrWest) {
    // The fourth element is called T and has neither ID nor Name, and is still taken as a
    // turnpoint. Its lower-case "s" leaves the latitude at 33.9, while "W" turns 18.4 into -18.4.
    auto four = Read(Export(Pilot, Good_Task,
                            Turnpoint(0) + Turnpoint(1) + Turnpoint(2) +
                                "<T Number=\"3\" PositionType=\"GEO\" MapDate=\"WGS84\" "
                                "LatitudeDecimal=\"33.9\" LatitudeDirection=\"s\" "
                                "LongitudeDecimal=\"18.4\" LongitudeDirection=\"W\"/>"));
    ASSERT_TRUE(four);
    std::vector<std::string> labels;
    for (const auto& tp : four->Turnpoints)
        labels.push_back(tp.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"TO  ", "1   ", "2   ", "GOAL"}));
    EXPECT_EQ(four->Turnpoints[3].Latitude, 33.9);
    EXPECT_EQ(four->Turnpoints[3].Longitude, -18.4);

    auto single = Read(Export(Pilot, Good_Task, Turnpoint(0)));
    ASSERT_TRUE(single);
    // A single point is first and last at once, and the label of the last one wins.
    EXPECT_EQ(single->Turnpoints[0].Label, "GOAL");
}

TEST_F(Read_Test, AnotherMapDateOnlyWarnsAndAnEmptyPilotListIsAnEmptyFile) {
    std::string point = Turnpoint(0);
    point.replace(point.find("WGS84"), 5, "ED50");
    auto read = Read(Export("", Good_Task, point));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Turnpoints.size(), 1u);
    // A Pilots element without pilots is accepted, unlike a missing one, which is refused.
    EXPECT_TRUE(read->Pilots.empty());
    EXPECT_EQ(ts.prompter.Texts(),
              std::vector<std::string>{" RACE MapDate not WGS84 ED50 might be a problem"});
    EXPECT_EQ(list.Lines[1], "Pilot count is 0");
}

TEST_F(Read_Test, TextsComeBackAsLatin1WhateverTheFilesEncoding) {
    // UTF-8 without a declaration, a character reference, one beyond Latin-1.
    std::string point = Turnpoint(0);
    // The name carries a two-byte UTF-8 letter, a character reference and the euro sign. The first
    // two have a Latin-1 byte, \xfc and \xe9; the euro sign has none and becomes "?".
    point.replace(point.find("Name=\"n\""), 8, "Name=\"Z\xc3\xbcrich &#233; \xe2\x82\xac\"");
    // The cut at 16 removes the ID and name of Good_Task, which are given anew in front of it.
    auto read = Read(Export(Pilot, "ID=\"4\" Name=\"M\xc3\xa4rz\"" + Good_Task.substr(16), point));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Task_Name, "M\xe4rz");
    EXPECT_EQ(read->Turnpoints[0].Name, "Z\xfcrich \xe9 ?");
}

TEST_F(Read_Test, TimesWithADatePartAndATaskIdThatRounds) {
    // The date is accepted year first as well as day first. A date in front of a time is kept,
    // whether a blank or a "T" separates the two, and 01.02.2006 means 1 February. "17:00" lacks
    // seconds, which count as zero, and has no date, so it falls on 30 December 1899.
    auto read = Read(Export(Pilot,
                            "ID=\"4.5\" Name=\"T\" Date=\"2006-02-01\" "
                            "SSOpen=\"01.02.2006 12:00:00\" SSClose=\"2006-02-01T13:00:00\" "
                            "ESClose=\"17:00\"",
                            Turnpoint(0)));
    ASSERT_TRUE(read);
    // By the same rule 5.5 would become 6, not 5.
    EXPECT_EQ(read->Task_ID, 4); // a half to the even neighbour
    EXPECT_EQ(read->Task_Date, Make_Date(2006, 2, 1));
    EXPECT_EQ(read->SS_Open, Make_Date(2006, 2, 1, 12, 0, 0));
    EXPECT_EQ(read->SS_Close, Make_Date(2006, 2, 1, 13, 0, 0));
    EXPECT_EQ(read->ES_Close, Make_Date(1899, 12, 30, 17, 0, 0));
}

} // namespace
} // namespace qv

// The windows in these tests are real Qt widgets, so the application object has to exist before
// the first test runs.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
