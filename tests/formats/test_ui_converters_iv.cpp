// The CompeGPS, altitude-in-id, altimeter merge and World Wind windows
// opened from the main menu, offscreen, through their named controls,
// with the operator's answers scripted.
#include "baro_fixture.h"
#include "core/files.h"
#include "core/track_file.h"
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

// Drives the converter windows through the main menu of a program started on a copied competition,
// and checks the windows' texts and the files they leave. Convert_Shell copies the competition,
// writes the ini file that points to it, registers the windows and then starts the shell. A test
// queues the operator's answers in the prompter, clicks a menu entry by name, and reads titles,
// lists and messages back through the named controls. World_Wind_Shell adds a World Wind folder
// for the exports to write into.
struct Convert_Shell : Shell {
    Convert_Shell() {
        Copy_Comp();
        Write_Ini(Qv_Ini(Comp()));
        Register_Formats_Windows(host);
        Start();
    }
    std::string Title(const std::string& window) const {
        return test::Shown_Text(host.Window(window)->windowTitle());
    }
    std::vector<std::string> List(const std::string& window, const std::string& list) {
        return List_Lines(Control<QListWidget>(window, list));
    }
};

TEST(COMPE2QV_WPT, ConvertsTheChosenFileBesideIt) {
    Convert_Shell s;
    s.dir.Write("comp/DAY1.wpt", *Read_File(Test_Data("formats/compegps/day1.wpt")));
    // The answer must be queued before the click, because the file dialog is asked for while the
    // menu entry is being handled.
    s.prompter.Answer_File(s.dir.File("comp/DAY1.wpt"));
    s.Click("mnuWptCompe2CSV");
    ASSERT_EQ(s.prompter.Log.size(), 1u);
    // The dialog is offered the competition folder to start in.
    EXPECT_EQ(s.prompter.Log[0].Default_Text, s.state.Comp_Directory);
    EXPECT_EQ(s.prompter.Log[0].Title, "COMPE WPT Files|*.*");
    EXPECT_EQ(s.Title("COMPE2QV_WPT"), "COMPE WPT file 2 csv");
    const std::vector<std::string> lines = s.List("COMPE2QV_WPT", "List1");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], " From " + s.dir.File("comp/DAY1.wpt"));
    EXPECT_EQ(lines[1], " to " + s.dir.File("comp/DAY1.csv"));
    EXPECT_EQ(lines[2], "T01    46.5 7.25 1234 ");
    // The comparison takes in the 18 characters up to the line number; the reason that follows is
    // left open. The waypoints read before the stop are still written, as the golden file shows.
    EXPECT_EQ(lines[5].substr(0, 18), " Stopped at line 9");
    EXPECT_EQ(s.dir.Read("comp/DAY1.csv"),
              *Read_File(Test_Data("formats/compegps/day1.csv.golden")));
}

TEST(AddAltitude, RewritesTheTurnpointFileAsItOpens) {
    Convert_Shell s;
    const std::string tp = s.state.Turnpoint_File;
    // Queued before the click, since the question comes up while the window is opening and the
    // rewrite is finished when Click returns.
    s.prompter.Answer_Message(Answer::Yes);
    s.Click("mnuAddAlti");
    EXPECT_EQ(s.Title("AddAltitude"), "Modying " + tp);
    const std::string backup = s.dir.File("comp/AddAltiOld.csv");
    EXPECT_EQ(test::Shown_Text(s.Control<QLabel>("AddAltitude", "Label2")->text()),
              "Backup " + tp + " to " + backup + " and created a modified " + tp);
    EXPECT_NE(s.Control<QLabel>("AddAltitude", "Label1"), nullptr);
    EXPECT_NE(s.Control<QLabel>("AddAltitude", "Label3"), nullptr);
    // The digits added to an id are the altitude in tens of metres: A01 at 2200 m becomes A01220,
    // G01 at 1050 m becomes G01105.
    EXPECT_EQ(s.List("AddAltitude", "List1"),
              (std::vector<std::string>{"A01220", "B01210", "B02120", "G01105"}));
    // Byte 0xDC is a Latin-1 letter. The file is compared as raw bytes, so the rewrite has to pass
    // the letter through unconverted.
    EXPECT_EQ(s.dir.Read("comp/SHELL3.csv"), "\"A01220\",46.4531,8.112,2200,\"FIESCH K\xDC"
                                             "HBODEN\"\r\n"
                                             "\"B01210\",46.4086,8.1025,2100,\"BELLWALD\"\r\n"
                                             "\"B02120\",46.43,8.175,1200,\"ERNEN\"\r\n"
                                             "\"G01105\",46.403,8.136,1050,\"FIESCH LANDING\"\r\n");
    EXPECT_EQ(s.dir.Read("comp/AddAltiOld.csv"),
              *Read_File(Test_Data("core/shell/comp/SHELL3.csv")));

    // Run again from the menu: the ids carry their altitudes already. The
    // window says so, asks nothing and the first backup keeps the ids as
    // they were.
    const std::string rewritten = s.dir.Read("comp/SHELL3.csv");
    s.Click("mnuAddAlti");
    const std::string said =
        " The ids in " + tp + " already carry their altitudes: nothing was changed";
    // The list holds this message alone: the ids listed by the first run are gone.
    EXPECT_EQ(s.List("AddAltitude", "List1"), std::vector<std::string>{said});
    EXPECT_EQ(s.Messages().back(), said);
    EXPECT_TRUE(s.prompter.Script_Empty());
    EXPECT_EQ(s.dir.Read("comp/SHELL3.csv"), rewritten);
    EXPECT_EQ(s.dir.Read("comp/AddAltiOld.csv"),
              *Read_File(Test_Data("core/shell/comp/SHELL3.csv")));
    EXPECT_FALSE(fs::exists(s.dir.File("comp/AddAltiOld1.csv")));
}

// Clicks a row as the mouse would. The row is scrolled into view first, because visualItemRect is
// in viewport coordinates and a click on a hidden row would miss. A failed ASSERT leaves just this
// helper; the calling test goes on.
void Click_Row(QListWidget* list, int row) {
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

TEST(TwoD2ThreeD, PicksTheMatchingLinesAndWritesThe3DTrack) {
    Convert_Shell s;
    const std::string pilotdata = s.dir.File("comp/TASK03/PILOTDATA");
    fs::create_directories(pilotdata);
    // Three samples ten seconds apart, from 12:00:00 on the barograph's clock: 1000, 1100 and 1300
    // m.
    s.dir.Write("comp/TASK03/PILOTDATA/baro.cmp",
                test::Baro_File({1000, 1100, 1300}, 14, 7, 2005, 12, 0, 10));
    // The GPS fixes at 12:00:00 .. 12:00:25 local on their own clock.
    const Long start = 490269600; // 2005-07-14 10:00:00 UTC, 12:00 local
    // One fix per second with no altitude; the first one opens the segment.
    std::string track;
    for (int i = 0; i < 26; ++i)
        Append_Track_Line(track, {46.5, 8.25, start + i, i == 0 ? 1 : 0, 0.0f});
    s.dir.Write("comp/TASK03/PILOTDATA/00012TRK.csv", track);
    const std::string track_path = s.dir.File("comp/TASK03/PILOTDATA/00012TRK.csv");
    // The answers are used in the order of the dialogs: the GPS track first, then the barograph
    // file.
    s.prompter.Answer_File(track_path).Answer_File(s.dir.File("comp/TASK03/PILOTDATA/baro.cmp"));
    s.Click("mnuMerge2D3D");

    EXPECT_EQ(s.Title("TwoD2ThreeD"), "Combine a Vario Baro with a 2D GPS Track");
    ASSERT_EQ(s.prompter.Log.size(), 2u);
    EXPECT_EQ(s.prompter.Log[0].Title, "TRACK xxxTRK.csv Files|*TRK.csv");
    EXPECT_EQ(s.prompter.Log[1].Title, "AVC .cmp Files|*.cmp");
    auto* merge = s.Control<QPushButton>("TwoD2ThreeD", "Merge");
    ASSERT_NE(merge, nullptr);
    EXPECT_FALSE(merge->isEnabled());
    QListWidget* alti = s.Control<QListWidget>("TwoD2ThreeD", "AltiList");
    QListWidget* gps = s.Control<QListWidget>("TwoD2ThreeD", "List2DGPS");
    // The lines as the shown window holds them once its event loop turns.
    Flush_Message_List(alti);
    Flush_Message_List(gps);
    // Both counts are checked before rows are clicked, as the row numbers below depend on them.
    ASSERT_EQ(alti->count(), 3);
    ASSERT_EQ(gps->count(), 26);

    // The barograph's 12:00:10 is the track's 12:00:14: the GPS clock runs
    // four seconds ahead.
    Click_Row(alti, 1);
    EXPECT_FALSE(merge->isEnabled());
    Click_Row(gps, 14);
    // Merge needs a chosen line in both lists; after the first click alone it stayed disabled.
    EXPECT_TRUE(merge->isEnabled());
    QTest::mouseClick(merge, Qt::LeftButton);

    const std::string merged = s.dir.File("comp/TASK03/PILOTDATA/00012TRK3D.csv");
    const std::vector<std::string> log = s.List("TwoD2ThreeD", "MergeList");
    ASSERT_GE(log.size(), 6u);
    // The shift added to a GPS time to reach the barograph's clock: 10 - 14 = -4 seconds.
    EXPECT_EQ(log[4], "-4");
    EXPECT_EQ(log[5], " Creating " + merged);
    EXPECT_EQ(test::Shown_Text(s.Control<QLabel>("TwoD2ThreeD", "Label1")->text()),
              " Creating " + merged);
    EXPECT_EQ(log.back(), " 1 fixes after the barograph's last sample were left out");
    const auto lines = Read_Lines(merged);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 25u); // the fix of 12:00:25 maps after the last sample
    // Fix i is looked up at i - 4 seconds and interpolated between samples. Fix 9 falls at second
    // 5, halfway from 1000 to 1100, so 1050. Fix 14 falls on the sample of 1100, and fix 24 on the
    // last one, 1300.
    const int expected[] = {1000, 1000, 1000, 1000, 1000, 1010, 1020, 1030, 1040,
                            1050, 1060, 1070, 1080, 1090, 1100, 1120, 1140, 1160,
                            1180, 1200, 1220, 1240, 1260, 1280, 1300};
    for (std::size_t i = 0; i < 25; ++i) {
        const auto fix = Parse_Track_Line((*lines)[i]);
        ASSERT_TRUE(fix);
        // The merged fixes keep the times of the GPS clock; the shift serves just to find the
        // altitude.
        EXPECT_EQ(fix->Fix_Time, start + static_cast<Long>(i));
        if (i >= 4)
            EXPECT_EQ(fix->Altitude, expected[i]) << i;
        else
            EXPECT_NEAR(fix->Altitude, 1000, 0.5) << i; // before the first sample
    }
}

TEST(TwoD2ThreeD, ACancelledDialogSaysSoAndLeavesMergeDisabled) {
    Convert_Shell s;
    // An empty answer stands for a cancelled dialog.
    s.prompter.Answer_File(std::nullopt);
    s.Click("mnuMerge2D3D");
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{"Problem while showing the 2 files "}));
    EXPECT_FALSE(s.Control<QPushButton>("TwoD2ThreeD", "Merge")->isEnabled());
}

struct World_Wind_Shell : Convert_Shell {
    // The base constructor has already started the shell, so the folder set here is the one later
    // menu clicks see. It ends in a separator, and Config/Earth must exist for an export to go
    // ahead.
    World_Wind_Shell() {
        state.WorldWind_Directory = dir.File("ww") + "/";
        fs::create_directories(dir.File("ww/Config/Earth"));
    }
};

TEST(WORLDWIND, BothMenuEntriesExportTheChosenIGCFile) {
    for (const char* entry : {"mnuIGC2WW", "mnuIGCWW"}) {
        // A new shell for each entry, so the second run cannot pass on files left by the first.
        World_Wind_Shell s;
        s.dir.Write("comp/12345TASK01.IGC", *Read_File(Test_Data("formats/worldwind/flight.igc")));
        const std::string igc = s.dir.File("comp/12345TASK01.IGC");
        s.prompter.Answer_File(igc);
        s.Click(entry);
        EXPECT_EQ(s.prompter.Log.at(0).Title, "IGC Files|*.igc");
        EXPECT_EQ(s.prompter.Log.at(0).Default_Text, s.state.Comp_Directory);
        const std::string layer_set = s.dir.File("ww/Config/Earth/_QV_12345TASK01.xml");
        const std::string folder = s.dir.File("ww/Add-ons/Earth/QV_12345TASK01");
        EXPECT_EQ(s.List("WORLDWIND", "Tlist"),
                  (std::vector<std::string>{igc, "12345TASK01.IGC", "id is 12345TASK01",
                                            " creating " + layer_set, " from " + igc,
                                            "using 12345TASK01", " creating " + folder}));
        EXPECT_EQ(s.Title("WORLDWIND"), " Writing to " + folder);
        EXPECT_EQ(s.dir.Read("ww/Config/Earth/_QV_12345TASK01.xml"),
                  *Read_File(Test_Data("formats/worldwind/golden/_QV_12345TASK01.xml")));
        const std::string idx = s.dir.Read("ww/Add-ons/Earth/QV_12345TASK01/pathlist.idx");
        // The name stands after the first four bytes. Its length byte 0x0F is 15, the 11
        // characters of the id plus ".wwb". The literal is split because the digits after \x0F
        // would otherwise be read as part of the hex escape.
        EXPECT_EQ(idx.substr(4, 16), "\x0F"
                                     "12345TASK01.wwb"); // length byte and name
        // The size shows how many points were written: 5 bytes and 18 per point, here three
        // points, 59 bytes.
        EXPECT_EQ(s.dir.Read("ww/Add-ons/Earth/QV_12345TASK01/pathlist.pkg").size(), 5u + 3 * 18);
    }
}

TEST(CSV2WW, ExportsTheChosenTrackAndSaysWhatStoppedIt) {
    World_Wind_Shell s;
    // The garbled line comes fourth, after three good fixes, and a good fix follows it. Reading
    // stops at the garbled line, so the last fix is not exported.
    s.dir.Write("comp/00012TRK.csv",
                *Read_File(Test_Data("formats/worldwind/track.csv")) + "garbled\r\n46,7,1,0,5\r\n");
    const std::string track = s.dir.File("comp/00012TRK.csv");
    s.prompter.Answer_File(track);
    s.Click("mnuCSV2WW");
    EXPECT_EQ(s.prompter.Log.at(0).Title, "CSV Files|*.csv");
    EXPECT_EQ(s.Messages(),
              (std::vector<std::string>{" Error in csv min max ", " Error counting csv "}));
    const std::vector<std::string> lines = s.List("CSV2WW", "Tlist");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], "id is 00012TRK");
    EXPECT_EQ(lines[7], " Stopped at line 4 of " + track +
                            ": not a track fix; the layer holds the 3 fixes before it");
    // Still three points: the layer is made from the fixes before the stop although two error
    // messages were shown.
    EXPECT_EQ(s.dir.Read("ww/Add-ons/Earth/QV_00012TRK/pathlist.pkg").size(), 5u + 3 * 18);
}

TEST(CSV2WW, ACancelledDialogIsListedAndTheIGCWindowStaysEmpty) {
    World_Wind_Shell s;
    // One cancelled answer for each of the two clicks below.
    s.prompter.Answer_File(std::nullopt).Answer_File(std::nullopt);
    s.Click("mnuCSV2WW");
    s.Click("mnuIGCWW");
    EXPECT_EQ(s.List("CSV2WW", "Tlist"),
              (std::vector<std::string>{" No file provided to process"}));
    EXPECT_TRUE(s.List("WORLDWIND", "Tlist").empty());
    EXPECT_FALSE(fs::exists(s.dir.File("ww/Add-ons")));
}

TEST(Export_Turnpoints_WW, TheMenuEntryWritesTheTurnpointLayer) {
    World_Wind_Shell s;
    s.Click("mnuTurnpoints2WW");
    const std::string folder = s.dir.File("ww/Add-ons/Earth/SHELL3");
    EXPECT_EQ(s.Messages(),
              (std::vector<std::string>{" Turnpoint data for WW created at " + folder}));
    // One 18-byte entry for each of the four turnpoints, 5 + 72 = 77 bytes. The layer takes its
    // name from the turnpoint file, SHELL3, and no file dialog is scripted.
    EXPECT_EQ(s.dir.Read("ww/Add-ons/Earth/SHELL3/pathlist.pkg").size(), 5u + 4 * 18);
    EXPECT_TRUE(Is_File(s.dir.File("ww/Add-ons/Earth/SHELL3/Names/placenames.wwp")));
    EXPECT_TRUE(Is_File(s.dir.File("ww/Add-ons/Earth/SHELL3/Names/placenames.wpl")));
    EXPECT_TRUE(Is_File(s.dir.File("ww/Config/Earth/_SHELL3.xml")));
}

// Without World Wind's Config\Earth folder no export has anywhere to put
// its layer set: each names the folder it looked for and makes nothing.
TEST(World_Wind_Exports, WithoutTheConfigFolderEachNamesItAndMakesNothing) {
    World_Wind_Shell s;
    fs::remove_all(s.dir.File("ww/Config"));
    // WorldWind_Directory appears in the message as it was set, with its closing separator.
    const std::string missing = " World Wind's folder " + s.dir.File("ww/Config/Earth") +
                                " does not exist: is World Wind installed in " +
                                s.state.WorldWind_Directory + "? Nothing was written.";
    s.Click("mnuTurnpoints2WW");
    EXPECT_EQ(s.Messages(), std::vector<std::string>{missing});
    // Both lines are valid fixes, so the missing folder is what stops this export.
    s.dir.Write("comp/00012TRK.csv", "46.5,8.1,100,1,1000\r\n46.6,8.2,160,0,1100\r\n");
    s.prompter.Answer_File(s.dir.File("comp/00012TRK.csv"));
    s.Click("mnuCSV2WW");
    const std::vector<std::string> lines = s.List("CSV2WW", "Tlist");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), missing);
    // Checked after both exports, so it covers the turnpoint layer as well as the track.
    EXPECT_FALSE(fs::exists(s.dir.File("ww/Add-ons")));
}

} // namespace
} // namespace qv

// Widgets need a Qt application object before they are built, so the tests run through this main
// and not through GoogleTest's own.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
