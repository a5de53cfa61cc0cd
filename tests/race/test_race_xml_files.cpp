// The XML files that carry the competition to RACE: the three golden files,
// read back by pugixml (and xmllint when installed), their failures, and the
// competition settings save and the task editor's save that write them.
#include "race/race_xml_files.h"
#include "race/ui/race_windows.h"
#include "setup/settings_windows_support.h"
#include "setup/ui/comp_setup.h"
#include "setup/ui/setup_windows.h"
#include "support/full_disk.h"
#include "support/qt_app.h"
#include "xml_files_fixture.h"

#include "core/ui/window_host.h"
#include "race/sql_race_database.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace qv {
namespace {

using test::Xml_Files_Fixture;

// Each test gets a fresh temporary folder, and a state with task 3 already loaded, from the
// fixture's constructor. A test calls the Create functions directly or clicks a window's save
// button, then checks two things: the bytes left on disk and the message boxes recorded by the
// prompter. A test that needs other conditions changes the state or removes an input file before
// the call.
struct Race_XML_Files_Test : ::testing::Test, Xml_Files_Fixture {};

// A bad document is reported with EXPECT, since a function that returns a value cannot use ASSERT.
// The caller then goes on with whatever was parsed, and lookups that find nothing give empty
// strings instead of crashing. pugixml nodes point into their document, so callers that look up
// nodes keep the returned document in a variable.
pugi::xml_document Parse(const std::string& text) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(text.data(), text.size());
    EXPECT_TRUE(result) << result.description() << " at " << result.offset << "\n" << text;
    return doc;
}

// A machine without xmllint passes with a printed note. The ASSERT leaves only this helper, so the
// calling test goes on to its next file.
void Expect_Xmllint_Reads(const std::string& path) {
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty()) {
        std::printf("xmllint is not installed: %s not checked by it\n", path.c_str());
        return;
    }
    QProcess p;
    // With --noout nothing is printed but errors, and --nonet keeps xmllint from fetching anything
    // over the network.
    p.start(xmllint, {"--noout", "--nonet", QString::fromStdString(path)});
    // Waits up to 30 seconds. It also fails when the process could not start, so the exit code
    // below is read only from a finished run.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << path << ": " << p.readAllStandardError().toStdString();
}

TEST_F(Race_XML_Files_Test, TheThreeFilesAsGoldenFilesReadBackByAParser) {
    Create_Comp_XML(state, ts.services);
    Create_Turnpoints_XML(state, ts.services);
    Create_Task_XML(state, ts.services);
    Expect_Golden("comp/ABC   .XML", "comp.XML");
    Expect_Golden("comp/ABC   _Turnpoints.xml", "turnpoints.xml");
    Expect_Golden("comp/TASK03/TASK.XML", "task.xml");
    // Three files are written but only two are announced: the turnpoints file is created without a
    // box.
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{dir.File("comp/ABC   .XML") + "\n\rcreated",
                                        dir.File("comp/TASK03/TASK.XML") + "\n\rcreated"}));
    // The record that cannot be read is left out of both tables and said.
    const std::string left_out =
        " Left out line 3 of " + dir.File("comp/ABC   _XMLID.csv") + ": it cannot be read";
    // The same line is said twice because the competition file and the turnpoints file each read
    // the id file; the task file adds no line of its own.
    EXPECT_EQ(ts.list.Lines, (std::vector<std::string>{left_out, left_out}));

    for (const char* file :
         {"comp/ABC   .XML", "comp/ABC   _Turnpoints.xml", "comp/TASK03/TASK.XML"}) {
        SCOPED_TRACE(file);
        Parse(dir.Read(file));
        Expect_Xmllint_Reads(dir.File(file));
    }

    // What RACE reads back: the escaped texts whole, the hemispheres of each
    // line its own.
    const auto comp = Parse(dir.Read("comp/ABC   .XML"));
    // Table and record share one element name, so the outer tblCompetition is the table and the
    // inner one its single record.
    const auto site = comp.child("QV").child("tblCompetition").child("tblCompetition");
    EXPECT_STREQ(site.attribute("comName").value(), "ABC   ");
    EXPECT_STREQ(site.attribute("siteName").value(), "ABC   ");
    std::vector<std::string> points;
    for (const auto& tp : comp.child("QV").child("tblTurnpoint").children("tblTurnpoint"))
        points.push_back(std::string(tp.attribute("trnPk").value()) + " " +
                         tp.attribute("trnName").value() + "|" + tp.attribute("trnID").value() +
                         " " + tp.attribute("trnPositionLatitudeDecimal").value() +
                         tp.attribute("trnPositionLatitudeDirection").value() + " " +
                         tp.attribute("trnPositionLongitudeDecimal").value() +
                         tp.attribute("trnPositionLongitudeDirection").value() + " " +
                         tp.attribute("trnPositionAltitude").value());
    // The key trnPk runs on without a gap while trnID jumps from 2 to 4 at the record left out.
    // Coordinates carry no sign: the letter alone tells the hemisphere, as in 33.9S 18.4E.
    EXPECT_EQ(points, (std::vector<std::string>{
                          "1 CAPE  |1 33.9S 18.4E 12", "2 GREEN |2 1.5N 0.5W 1432.5",
                          "3 A&B\"  |4 25.75S 28.19E 1200", "4 E05   |5 26S 28.5E 1300"}));

    const auto task = Parse(dir.Read("comp/TASK03/TASK.XML"));
    const auto t = task.child("RACETask").child("Competition").child("Task");
    EXPECT_STREQ(t.attribute("Date").value(), "22.10.2005");
    EXPECT_STREQ(t.attribute("SSClose").value(), "14:05:09");
    const auto second = t.child("Turnpoints").first_child().next_sibling();
    EXPECT_STREQ(second.attribute("Name").value(), "Caf\xc3\xa9 & \"Bar\" <1>"); // UTF-8 é
    // The id keeps its two trailing blanks, which fill it to six characters.
    EXPECT_STREQ(second.attribute("ID").value(), "A&B\"  ");
}

TEST_F(Race_XML_Files_Test, AMissingTurnpointIdFileGivesAnEmptyTableAndSaysWhatToDo) {
    std::filesystem::remove(dir.File("comp/ABC   _XMLID.csv"));
    Create_Comp_XML(state, ts.services);
    const std::string id_file = dir.File("comp/ABC   _XMLID.csv");
    const std::string missing =
        " Problem finding turnpoint data file\n\r" + id_file +
        "\r\nUse TASK/CREATE to create the \n\r" + id_file +
        " Or download a WAYPOINTx.csv file from the GPS \n\r then copy WAYPOINTx.csv to \n\r" +
        state.Turnpoint_File +
        "\r\n Or use GARMIN DOWNLOAD COPY Option \r\nand then use TASK/CREATE to rebuild the \n\r" +
        id_file;
    // The missing file is no reason to stop: the warning comes first, then the competition file is
    // still created.
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{missing, dir.File("comp/ABC   .XML") + "\n\rcreated"}));
    // The table is opened as well as closed, so the file stays well-formed.
    EXPECT_EQ(dir.Read("comp/ABC   .XML"),
              "<QV>\r\n<tblCompetition>\r\n<tblCompetition comPk=\"1\" comName=\"ABC   \"  "
              "siteName=\"ABC   \"/>\r\n</tblCompetition>\r\n<tblTurnpoint>\r\n</tblTurnpoint>\r\n"
              "</QV>\r\n");
    Parse(dir.Read("comp/ABC   .XML"));
}

TEST_F(Race_XML_Files_Test, TheTaskFileNeedsALoadedTaskAndATaskFile) {
    state.Task_Loaded = False_Flag;
    Create_Task_XML(state, ts.services);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"You have to load a Task first. Setup/Task/Load "});
    EXPECT_FALSE(Is_File(dir.File("comp/TASK03/TASK.XML")));

    // Boxes() returns everything logged so far, so the log is emptied to leave only the messages
    // of the second call.
    ts.prompter.Log.clear();
    state.Task_Loaded = True_Flag;
    // The task still counts as loaded, so the file is written from the state, with an empty
    // Turnpoints element in place of the rows of task.csv.
    std::filesystem::remove(dir.File("comp/TASK03/task.csv"));
    Create_Task_XML(state, ts.services);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           " Problem with the " + dir.File("comp/TASK03/task.csv") + " file",
                           dir.File("comp/TASK03/TASK.XML") + "\n\rcreated"}));
    const std::string text = dir.Read("comp/TASK03/TASK.XML");
    EXPECT_NE(text.find("<Turnpoints>\r\n</Turnpoints>\r\n</Task>\r\n"), std::string::npos) << text;
    Parse(text);
}

TEST_F(Race_XML_Files_Test, AFailedWriteIsSaidAndLeavesRaceTheOldFile) {
    dir.Write("comp/TASK03/TASK.XML", "old");
    {
        // The disk object lives for this one call only, so the checks and the second half of the
        // test run after it is gone.
        test::Full_Disk disk(64);
        Create_Task_XML(state, ts.services);
    }
    EXPECT_EQ(dir.Read("comp/TASK03/TASK.XML"), "old");
    EXPECT_EQ(Boxes(), std::vector<std::string>{dir.File("comp/TASK03/TASK.XML") +
                                                "\n\r could not be written. The previous file "
                                                "is kept."});
    // An id that would name a file outside the competition folder writes nothing.
    ts.prompter.Log.clear();
    // Joined to the comp folder, this id would lead one level up, to "x  _Turnpoints.xml" in the
    // temporary folder itself, which is where the next check looks.
    state.Comp_ID = "../x  ";
    Create_Turnpoints_XML(state, ts.services);
    EXPECT_FALSE(Is_File(dir.File("x  _Turnpoints.xml")));
    // ASSERT, because the next line indexes the first box.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("cannot name a file"), std::string::npos);
}

// ---- the windows that write them

struct Race_XML_Windows_Test : ::testing::Test, test::Settings_Windows_Harness {};

TEST_F(Race_XML_Windows_Test, EveryCompetitionSettingsSaveWritesBothCompetitionFiles) {
    std::ifstream in(test::Test_Data("setup/settings_windows/qv_before.ini"), std::ios::binary);
    Write("qv/qv.ini", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    dir.Write("comps/ABC/ABC   _XMLID.csv", Xml_Files_Fixture::Data("ABC_XMLID.csv"));
    dir.Write("race/ABC.mdb", "");
    // Declared outside the loop, as each window is handed a pointer to it.
    Race_XML_Files race_files(state, ts.services);
    for (int save = 0; save < 2; ++save) {
        auto* window = new CompSetup(state, ts.services, Setup_Links{nullptr, &race_files});
        window->show();
        // Removed after the window is built and before the click, so the files compared below can
        // only come from this save. The second round shows that a later save writes them again.
        std::filesystem::remove(Path("comps/ABC/ABC   .XML"));
        std::filesystem::remove(Path("comps/ABC/ABC   _Turnpoints.xml"));
        test::Click(window, "SaveSettings");
        delete window;
        // Compared directly and not through Expect_Golden, so this test never rewrites the golden
        // files, even with QV_UPDATE_GOLDEN set.
        EXPECT_EQ(dir.Read("comps/ABC/ABC   .XML"), Xml_Files_Fixture::Data("comp.XML"));
        EXPECT_EQ(dir.Read("comps/ABC/ABC   _Turnpoints.xml"),
                  Xml_Files_Fixture::Data("turnpoints.xml"));
    }
    const std::string created = Path("comps/ABC/ABC   .XML") + "\n\rcreated";
    EXPECT_EQ(Messages(), (std::vector<std::string>{created, created}));
}

TEST_F(Race_XML_Files_Test, SaveTheTaskCoordinatesWritesTheTaskFile) {
    std::filesystem::remove(dir.File("comp/TASK03/task.csv"));
    dir.Copy_Fixture("setup/task_editor/GoalCylinder", "comp/TASK07");
    dir.Write("comp/ABC   .csv",
              Read_File(test::Test_Data("setup/task_editor/turnpoints.csv")).value_or(""));
    // The state now points at task 7, while its dates are still those of task 3 from the fixture.
    state.Task_Directory = dir.File("comp/TASK07");
    state.Task_Number = 7;
    Qt_Window_Host host(state, ts.services);
    ts.services.host = &host;
    Race_XML_Files race_files(state, ts.services);
    Register_Setup_Windows(host, Setup_Links{nullptr, &race_files});
    QWidget* editor = host.Open_Window("Task_Create");
    ASSERT_NE(editor, nullptr);
    ts.prompter.Log.clear();
    // The answer is queued before the click, since the save asks its question while the click is
    // being handled.
    ts.prompter.Answer_Message(Answer::Yes); // overwrite task.csv
    test::Click(editor, "savetask");
    const std::string task_xml = dir.File("comp/TASK07/TASK.XML");
    const auto boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    // Only the last box is checked, as the save shows others before it, such as the overwrite
    // question.
    EXPECT_EQ(boxes.back(), task_xml + "\n\rcreated");
    const auto doc = Parse(dir.Read("comp/TASK07/TASK.XML"));
    const auto task = doc.child("RACETask").child("Competition").child("Task");
    EXPECT_STREQ(task.attribute("ID").value(), "7");
    EXPECT_STREQ(task.attribute("Name").value(), "TASK7");
    // Not the fixture's 22.10.2005, so the date written is not the one the state held at the
    // start.
    EXPECT_STREQ(task.attribute("Date").value(), "05.11.2005");
    EXPECT_STREQ(task.attribute("SSOpen").value(), "12:00:00");
    std::vector<std::string> ids;
    for (const auto& tp : task.child("Turnpoints").children())
        ids.push_back(std::string(tp.attribute("Number").value()) + tp.attribute("ID").value() +
                      tp.attribute("TimeGateType").value());
    // Each string is number, six-character id and two-character gate type run together: "0A01
    // SS" is 0, "A01   " and "SS". The middle point has a gate type of two blanks.
    EXPECT_EQ(ids, (std::vector<std::string>{"0A01   SS", "1B02     ", "2E05   ES"}));
    // The windows were registered with a pointer to race_files, which is destroyed before host
    // because it is declared later. They are unloaded here while both still exist.
    host.Unload_All_Windows({});
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    // Qt widgets need an application object, so the tests are started through this helper instead
    // of the usual gtest main.
    return qv::test::Run_Qt_Tests(argc, argv);
}
