// The task's RACE.xml and the copy RACE imports: the RACE menu's reset and
// export, pilots scored again, a day's scoring through the scoring window,
// and two PCs accepting into one file at once.
#include "hand_off_fixture.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/race_bulk_file.h"
#include "core/text.h"
#include "race/race_bulk_result.h"
#include "race/ui/race_windows.h"
#include "scoring/scoring_ui_fixture.h"
#include "support/qt_app.h"
#include "support/two_processes.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>

namespace qv {
namespace {

using namespace qv::test;

constexpr const char* Header = R"(<RACETaskResult><Task ID="101"><Pilots>)";
constexpr const char* Line_A =
    R"(<Pilot ID="1" STATUS="LO" TurnpointsReached="0" PositionType="ABS" PositionAbsolute="1"/>)";
constexpr const char* Line_B =
    R"(<Pilot ID="2" STATUS="LO" TurnpointsReached="0" PositionType="ABS" PositionAbsolute="2"/>)";
constexpr const char* Line_A2 =
    R"(<Pilot ID="1" STATUS="LO" TurnpointsReached="0" PositionType="ABS" PositionAbsolute="9"/>)";

std::string Crlf_Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

TEST(RaceBulkFile, PilotLinesAreAddedOnceAndReplacedWhereTheyStand) {
    Temp_Dir dir;
    const std::string path = dir.File("RACE.xml");
    // Missing: started with the header.
    ASSERT_TRUE(Put_Race_Bulk_Line(path, 101, 1, Line_A, nullptr));
    ASSERT_TRUE(Put_Race_Bulk_Line(path, 101, 2, Line_B, nullptr));
    EXPECT_EQ(dir.Read("RACE.xml"), Crlf_Lines({Header, Line_A, Line_B}));
    // Scored again: his line is replaced, the order kept, the header untouched.
    ASSERT_TRUE(Put_Race_Bulk_Line(path, 555, 1, Line_A2, nullptr));
    EXPECT_EQ(dir.Read("RACE.xml"), Crlf_Lines({Header, Line_A2, Line_B}));
    // Two lines of one pilot (an older file): they become one.
    dir.Write("RACE.xml", Crlf_Lines({Header, Line_A, Line_B, Line_A}));
    ASSERT_TRUE(Put_Race_Bulk_Line(path, 101, 1, Line_A2, nullptr));
    EXPECT_EQ(dir.Read("RACE.xml"), Crlf_Lines({Header, Line_A2, Line_B}));
    // An append after a cut-off last line starts a line of its own.
    dir.Write("RACE.xml", std::string(Header) + "\r\n" + Line_A);
    ASSERT_TRUE(Put_Race_Bulk_Line(path, 101, 2, Line_B, nullptr));
    EXPECT_EQ(dir.Read("RACE.xml"), Crlf_Lines({Header, Line_A, Line_B}));
    EXPECT_FALSE(Is_File(path + ".lock"));
}

TEST(RaceBulkFile, PilotIdsAreReadOnlyFromPilotLines) {
    EXPECT_EQ(Race_Bulk_Line_Pilot(Line_B), 2);
    EXPECT_EQ(Race_Bulk_Line_Pilot(R"(<Pilot ID="-3" STATUS="LO"/>)"), -3);
    for (const char* other : {Header, "", "<Pilot ID=\"\" STATUS=\"LO\"/>", "<Pilot ID=\"12",
                              "<Pilot ID=\"1x\"/>", " <Pilot ID=\"1\"/>"})
        EXPECT_EQ(Race_Bulk_Line_Pilot(other), std::nullopt) << other;
}

// Another PC holds the lock: the write waits for it; a lock left behind by
// a PC that stopped is broken after the wait.
TEST(RaceBulkFile, ALockLeftBehindIsBrokenAfterTheWait) {
    Temp_Dir dir;
    const std::string path = dir.File("RACE.xml");
    ASSERT_TRUE(Create_Lock_File(path + ".lock"));
    Fake_Clock clock;
    ASSERT_TRUE(Put_Race_Bulk_Line(path, 101, 1, Line_A, &clock));
    EXPECT_GE(clock.Ms, 5000);
    EXPECT_EQ(dir.Read("RACE.xml"), Crlf_Lines({Header, Line_A}));
    EXPECT_FALSE(Is_File(path + ".lock"));
}

struct Menu_Fixture : Hand_Off_Fixture {
    Menu_Fixture() {
        state.Race_XML_Task_ID = 101;
        seams.clock.Current = Make_Date(2006, 1, 15, 18, 30, 15);
    }
    Scripted_Prompter& prompter() { return seams.prompter; }
};

TEST(RaceBulkMenu, ResetStartsTheFileWithTheHeaderOnceConfirmed) {
    Menu_Fixture f;
    f.dir.Write("TASK03/RACE.xml", Crlf_Lines({Header, Line_A}));
    f.prompter().Answer_Message(Answer::No);
    EXPECT_FALSE(Reset_Bulk(f.state, f.seams.services));
    EXPECT_EQ(f.Bulk(), Crlf_Lines({Header, Line_A}));

    f.state.Race_XML_Task_ID = 102;
    f.prompter().Answer_Message(Answer::Yes);
    EXPECT_TRUE(Reset_Bulk(f.state, f.seams.services));
    EXPECT_EQ(f.Bulk(), "<RACETaskResult><Task ID=\"102\"><Pilots>\r\n");
    EXPECT_EQ(f.prompter().Texts(),
              (std::vector<std::string>{" Using RACE Taskid 101", " Using RACE Taskid 102"}));
    EXPECT_EQ(f.seams.list.Lines.back(), " Using " + f.state.Task_Directory + " for RACE Bulk");
}

TEST(RaceBulkMenu, ResetWithoutATaskWritesNothing) {
    Menu_Fixture f;
    f.state.Task_Directory.clear();
    f.prompter().Answer_Message(Answer::Yes);
    EXPECT_FALSE(Reset_Bulk(f.state, f.seams.services));
    EXPECT_EQ(f.prompter().Texts().back(),
              " Did you load a Task? Got a problem finding the bulk file. \r\n"
              "Current Task Directory is set to \r\n");
    EXPECT_FALSE(Is_File("RACE.xml"));
}

TEST(RaceBulkMenu, ExportCopiesTheLinesAndClosesTheXml) {
    Menu_Fixture f;
    f.dir.Write("TASK03/RACE.xml", Crlf_Lines({Header, Line_A, Line_B}));
    const std::string chosen = f.dir.File("TASK101.xml");
    f.prompter().Answer_File(chosen).Answer_Message(Answer::Yes);
    ASSERT_TRUE(Create_RACE_Bulk_Data(f.state, f.seams.services));
    EXPECT_EQ(f.dir.Read("TASK101.xml"),
              Crlf_Lines({Header, Line_A, Line_B, "</Pilots></Task></RACETaskResult>"}));
    // The task's own file goes on without the closing line.
    EXPECT_EQ(f.Bulk(), Crlf_Lines({Header, Line_A, Line_B}));

    const auto& log = f.prompter().Log;
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Kind, "save");
    EXPECT_EQ(log[0].Default_Text, f.state.Task_Directory + "|TASK101S66615.xml");
    EXPECT_EQ(log[1].Text, std::string(" Using RACE Taskid \r\n") + Header +
                               "\r\n Make sure the Task ID is correct ! \r\n"
                               " Otherwise you update the wrong task and you are in for a lot "
                               "of ..... *&&^%%$#@@!! ");
    EXPECT_EQ(log[1].Buttons_Shown, Buttons::Yes_No);
    EXPECT_EQ(log[2].Text, " Created " + chosen);
    EXPECT_EQ(f.seams.list.Lines,
              std::vector<std::string>{" Using " + chosen + " to create a RACE Bulk"});
}

TEST(RaceBulkMenu, ExportStopsWhenCancelledOrRefusedOrWithoutAHeader) {
    const std::string problem = " Did you load a Task? Got a problem finding the bulk file. ";
    {
        Menu_Fixture f; // the dialog cancelled
        f.dir.Write("TASK03/RACE.xml", Crlf_Lines({Header, Line_A}));
        f.prompter().Answer_File(std::nullopt);
        EXPECT_FALSE(Create_RACE_Bulk_Data(f.state, f.seams.services));
        EXPECT_EQ(f.prompter().Log.size(), 1u);
    }
    {
        Menu_Fixture f; // the task id not confirmed
        f.dir.Write("TASK03/RACE.xml", Crlf_Lines({Header, Line_A}));
        f.prompter().Answer_File(f.dir.File("out.xml")).Answer_Message(Answer::No);
        EXPECT_FALSE(Create_RACE_Bulk_Data(f.state, f.seams.services));
        EXPECT_FALSE(Is_File(f.dir.File("out.xml")));
    }
    for (const std::string& bulk :
         {std::string("<missing>"), std::string(), Crlf_Lines({Line_A})}) {
        Menu_Fixture f; // no file, an empty one, one without its header
        if (bulk != "<missing>") f.dir.Write("TASK03/RACE.xml", bulk);
        f.prompter().Answer_File(f.dir.File("out.xml"));
        EXPECT_FALSE(Create_RACE_Bulk_Data(f.state, f.seams.services));
        EXPECT_FALSE(Is_File(f.dir.File("out.xml")));
        EXPECT_EQ(f.prompter().Texts().back(),
                  problem + "\r\nCurrent Task Directory is set to \r\n" + f.state.Task_Directory);
    }
    {
        Menu_Fixture f; // the task's own file chosen: it keeps no closing line
        f.dir.Write("TASK03/RACE.xml", Crlf_Lines({Header, Line_A}));
        f.prompter().Answer_File(f.Task_File("RACE.xml")).Answer_Message(Answer::Yes);
        EXPECT_FALSE(Create_RACE_Bulk_Data(f.state, f.seams.services));
        EXPECT_EQ(f.Bulk(), Crlf_Lines({Header, Line_A}));
        EXPECT_TRUE(f.prompter().Texts().back().starts_with(problem));
    }
}

// The pilot elements of a bulk file RACE imports, read back by an XML
// parser: each one's attributes in order, as name=value.
std::vector<std::string> Parsed_Pilots(const std::string& path, int& task_id) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    const pugi::xml_node task = doc.child("RACETaskResult").child("Task");
    task_id = task.attribute("ID").as_int();
    std::vector<std::string> pilots;
    for (pugi::xml_node pilot : task.child("Pilots").children()) {
        EXPECT_STREQ(pilot.name(), "Pilot");
        std::string text;
        for (pugi::xml_attribute a : pilot.attributes())
            text += std::string(text.empty() ? "" : " ") + a.name() + "=" + a.value();
        pilots.push_back(text);
    }
    return pilots;
}

// The same, from the lines of RACE.xml by plain text.
std::string Attributes_Of_Line(std::string line) {
    line = line.substr(std::string("<Pilot ").size());
    line.resize(line.size() - 2); // "/>"
    std::string out;
    for (char c : line)
        if (c != '"') out += c;
    return out;
}

// A day's scoring through the scoring window with USE_RACE "Y" in XML mode:
// three pilots accepted, one of them scored again after an override and
// accepted again; then the RACE menu's export.
TEST(RaceBulkScenario, ScoringWindowAcceptsThenTheMenuExportsWhatRaceImports) {
    Sql_Race_Database database{Sql_Race_Options{0, "MDBTools"}};
    Race_Result_Hand_Off hand_off(database);
    Scoring_Shell s(Scoring_Links{&hand_off, nullptr, nullptr});
    Register_Race_Windows(s.host, database);
    s.Load();
    s.dir.Write("prog/qv.ini", "[RACE]\r\nUSE_RACE_XML_OR_DB=X\r\n");
    s.dir.Write("comp/pilnrid.csv", "1,501\r\n2,502\r\n3,503\r\n");
    s.state.Use_Race = "Y";
    s.prompter.Answer_Message(Answer::Yes); // the reset's task id
    s.host.Show_Window("resetBulk");
    ASSERT_EQ(Read_File(Join(s.Task(), "RACE.xml")), std::string(Header) + "\r\n");

    for (const char* file : {"00001TRK.csv", "00002TRK.csv", "00003TRK.csv"}) {
        s.Score(file);
        s.Click("Cylinder", "Accept");
    }
    EXPECT_EQ(Read_Lines(Join(s.Task(), "RACE.xml"))->back(),
              R"(<Pilot ID="503" STATUS="LO" TurnpointsReached="1" PositionType="CIR" )"
              R"(PositionCirceled="2.99999788595198"/>)");
    // The operator takes pilot 3's take-off away and accepts him again.
    s.Score("00003TRK.csv");
    s.Control<QCheckBox>("Cylinder", "tocheck")->click();
    s.Click("Cylinder", "Redo");
    s.Click("Cylinder", "Accept");

    const auto lines = Read_Lines(Join(s.Task(), "RACE.xml"));
    ASSERT_TRUE(lines);
    const std::vector<std::string> expected = {
        Header,
        R"(<Pilot ID="501" STATUS="GOAL" ESTime="13:59:20" TurnpointsReached="2"/>)",
        // In goal after goal closed at 17:30: his own goal time.
        R"(<Pilot ID="502" STATUS="GOAL" ESTime="17:45:20" TurnpointsReached="2"/>)",
        R"(<Pilot ID="503" STATUS="DNF" TurnpointsReached="0" PositionType="CIR" )"
        R"(PositionCirceled="2.99999788595198"/>)",
    };
    EXPECT_EQ(*lines, expected);
    // Every acceptance appends its leading record.
    EXPECT_EQ(
        Read_Lines(Join(s.Task(), "GAP2003_Score.csv")).value_or(std::vector<std::string>{}).size(),
        4u);

    const std::string copy = s.dir.File("comp/TASK01/TASK101.xml");
    s.prompter.Answer_File(copy).Answer_Message(Answer::Yes);
    s.host.Show_Window("CreateRACE_Bulk_Data");
    int task_id = 0;
    const auto pilots = Parsed_Pilots(copy, task_id);
    EXPECT_EQ(task_id, 101);
    std::vector<std::string> from_lines;
    for (size_t i = 1; i < lines->size(); ++i)
        from_lines.push_back(Attributes_Of_Line((*lines)[i]));
    EXPECT_EQ(pilots, from_lines);
    // And the outside checker agrees, where it is installed.
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty()) {
        std::printf("xmllint is not installed: %s not checked by it\n", copy.c_str());
    } else {
        QProcess p;
        p.start(xmllint, {"--noout", "--nonet", QString::fromStdString(copy)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(s.prompter.Script_Empty());
}

// Two PCs accept their pilots into one task's RACE.xml at the same moment,
// each also scoring some of its pilots again: every pilot ends up once,
// with his last result, and no line is lost or broken.
TEST(RaceBulkConcurrency, TwoComputersAcceptingAtOnceLoseNoLine) {
    constexpr int Pilots_Each = 150;
    constexpr int Rescored_Each = 30;
    std::vector<std::pair<int, int>> known;
    for (int n = 1; n <= 2 * Pilots_Each; ++n)
        known.emplace_back(n, 1000 + n);
    Hand_Off_Fixture folder(known); // the shared folders
    folder.dir.Write("TASK03/RACE.xml", std::string(Header) + "\r\n");
    auto pilot = [](int n, double distance) {
        Pilot_State p = Open_Distance_Pilot();
        p.Pilot_Number = static_cast<Integer>(n);
        p.Distance = distance;
        return p;
    };
    ASSERT_TRUE(Run_Two_Processes([&](int k) {
        Hand_Off_Fixture pc(known);
        Yielding_Clock clock;
        pc.seams.services.clock = &clock;
        pc.state.Task_Type = "O";
        pc.state.Task_Directory = folder.state.Task_Directory;
        pc.state.Comp_Directory = folder.state.Comp_Directory;
        pc.state.Program_Ini_File = folder.state.Program_Ini_File;
        auto accept = [&](int n, double distance) {
            pc.state.Current_Pilot = pilot(n, distance);
            return pc.Accept() == Accept_End::Accepted;
        };
        for (int i = 1; i <= Pilots_Each; ++i)
            if (!accept(k * Pilots_Each + i, i)) return false;
        for (int i = 1; i <= Rescored_Each; ++i)
            if (!accept(k * Pilots_Each + i, i + 0.5)) return false;
        return true;
    }));

    std::vector<std::string> expected = {Header};
    for (int n = 1; n <= 2 * Pilots_Each; ++n) {
        const int i = (n - 1) % Pilots_Each + 1;
        folder.state.Current_Pilot = pilot(n, i <= Rescored_Each ? i + 0.5 : i);
        folder.state.Current_Pilot.Race_Pilot_Id = 1000 + n;
        expected.push_back(Race_XML_Abs_Line(folder.state, Distance_Race_Result(folder.state)));
    }
    auto lines = folder.Bulk_Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), Header);
    std::sort(lines.begin() + 1, lines.end());
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(folder.Bulk().ends_with("\r\n"));
    EXPECT_FALSE(Is_File(folder.Task_File("RACE.xml.lock")));
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
