// The CompeGPS, altitude-in-id, altimeter merge and World Wind windows
// opened from the main menu, offscreen, through their named controls,
// with the operator's answers scripted.
#include "core/files.h"
#include "core/ui_shell_fixture.h"
#include "formats/ui/formats_windows.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace qv {
namespace {

using test::List_Lines;
using test::Shell;
using test::Test_Data;
namespace fs = std::filesystem;

struct Convert_Shell : Shell {
    Convert_Shell() {
        Copy_Comp();
        Write_Ini(Qv_Ini(Comp()));
        Register_Formats_Windows(host);
        Start();
    }
    std::string Title(const std::string& window) const {
        return From_Q(host.Window(window)->windowTitle());
    }
    std::vector<std::string> List(const std::string& window, const std::string& list) {
        return List_Lines(Control<QListWidget>(window, list));
    }
};

TEST(COMPE2QV_WPT, ConvertsTheChosenFileBesideIt) {
    Convert_Shell s;
    s.dir.Write("comp/DAY1.wpt", *Read_File(Test_Data("formats/compegps/day1.wpt")));
    s.prompter.Answer_File(s.dir.File("comp/DAY1.wpt"));
    s.Click("mnuWptCompe2CSV");
    ASSERT_EQ(s.prompter.Log.size(), 1u);
    EXPECT_EQ(s.prompter.Log[0].Default_Text, s.state.Comp_Directory);
    EXPECT_EQ(s.prompter.Log[0].Title, "COMPE WPT Files|*.*");
    EXPECT_EQ(s.Title("COMPE2QV_WPT"), "COMPE WPT file 2 csv");
    const std::vector<std::string> lines = s.List("COMPE2QV_WPT", "List1");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], " From " + s.dir.File("comp/DAY1.wpt"));
    EXPECT_EQ(lines[1], " to " + s.dir.File("comp/DAY1.csv"));
    EXPECT_EQ(lines[2], "T01    46.5 7.25 1234 ");
    EXPECT_EQ(lines[5].substr(0, 18), " Stopped at line 9");
    EXPECT_EQ(s.dir.Read("comp/DAY1.csv"),
              *Read_File(Test_Data("formats/compegps/day1.csv.golden")));
}

TEST(AddAltitude, RewritesTheTurnpointFileAsItOpens) {
    Convert_Shell s;
    const std::string tp = s.state.Turnpoint_File;
    s.prompter.Answer_Message(Answer::Yes);
    s.Click("mnuAddAlti");
    EXPECT_EQ(s.Title("AddAltitude"), "Modying " + tp);
    const std::string backup = s.dir.File("comp/AddAltiOld.csv");
    EXPECT_EQ(From_Q(s.Control<QLabel>("AddAltitude", "Label2")->text()),
              "Backup " + tp + " to " + backup + " and created a modified " + tp);
    EXPECT_NE(s.Control<QLabel>("AddAltitude", "Label1"), nullptr);
    EXPECT_NE(s.Control<QLabel>("AddAltitude", "Label3"), nullptr);
    EXPECT_EQ(s.List("AddAltitude", "List1"),
              (std::vector<std::string>{"A01220", "B01210", "B02120", "G01105"}));
    EXPECT_EQ(s.dir.Read("comp/SHELL3.csv"), "\"A01220\",46.4531,8.112,2200,\"FIESCH K\xDC"
                                             "HBODEN\"\r\n"
                                             "\"B01210\",46.4086,8.1025,2100,\"BELLWALD\"\r\n"
                                             "\"B02120\",46.43,8.175,1200,\"ERNEN\"\r\n"
                                             "\"G01105\",46.403,8.136,1050,\"FIESCH LANDING\"\r\n");
    EXPECT_EQ(s.dir.Read("comp/AddAltiOld.csv"),
              *Read_File(Test_Data("core/shell/comp/SHELL3.csv")));
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
