// The GPX, OziExplorer and Gardown converter windows driven from the main
// menu, offscreen, through their named controls, with the operator's
// answers scripted: what each asks, lists and writes, the tracks handed to
// the pilot-file store, and one table of bad input for every converter.
#include "core/files.h"
#include "core/ui_shell_fixture.h"
#include "formats/ui/formats_windows.h"
#include "map_fixture.h"
#include "support/qt_app.h"

#include <QListWidget>

#include <filesystem>

namespace qv {
namespace {

using test::Has_Line;
using test::List_Lines;
using test::Shell;
namespace fs = std::filesystem;

// Each test builds its own shell in a fresh folder. The ini is written and the windows are
// registered before Start, and the fixtures are copied afterwards. With task false the ini gets
// Cwd() and "N" instead of the competition folder and "Y", and the converters then run without a
// task loaded.
struct Map_Shell : Shell {
    explicit Map_Shell(bool task = true) {
        Copy_Comp();
        Write_Ini(Qv_Ini(task ? Comp() : Cwd(), task ? "Y" : "N"));
        Register_Formats_Windows(host);
        Start();
        dir.Copy_Fixture("formats/map", "comp/files");
        // Made with or without a task. The bad-input test calls fs::is_empty on this folder, which
        // throws when the folder is not there.
        fs::create_directories(dir.File("comp/TASK03/PILOTDATA"));
    }
    std::string Title(const std::string& window) const {
        return test::Shown_Text(host.Window(window)->windowTitle());
    }
    std::vector<std::string> List(const std::string& window, const std::string& list) {
        return List_Lines(Control<QListWidget>(window, list));
    }
};

TEST(GPX2CSV, ConvertsAnotherProgramsFileAndHandsItToThePilotFileStore) {
    Map_Shell s;
    ASSERT_TRUE(s.state.Task_Loaded);
    const std::string gpx = s.dir.File("comp/files/peer_gpx11.gpx");
    s.state.Current_Pilot.Pilot_Number = 44; // the store asks: the converter sets 0
    // Answers are given in the order the program asks: the file dialog first, then the two inputs
    // of the pilot-file store. The 12 comes back padded to five digits in the name 00012TRK.csv.
    s.prompter.Answer_File(gpx).Answer_Input("12").Answer_Input("SMITH");
    s.Click("mnuGPX2CSV");

    const std::string track = s.dir.File("comp/files/peer_gpx11.csv");
    const std::vector<std::string> lines = s.List("GPX2CSV", "Tlist");
    // Two heading lines, five fixes and the count line make 8, so the count is at index 7 and must
    // say 5. The ASSERT stops the test before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], " GPX to csv " + gpx);
    EXPECT_EQ(lines[1], track);
    EXPECT_EQ(lines[2], "-33.5 18.25 2005-07-14 10:00:00");
    EXPECT_EQ(lines[7], " processed 5");
    EXPECT_EQ(s.Title("GPX2CSV"), " Writing to " + track);
    // For a file dialog the log keeps the filter in Title and the starting folder in Default_Text;
    // the dialog's own title is in Text, as the table test further down shows.
    const auto& asked = s.prompter.Log.at(0);
    EXPECT_EQ(asked.Default_Text, s.state.Comp_Directory);
    EXPECT_EQ(asked.Title, "GPX Files|*.gpx");
    // The filed copy must equal the track beside the source byte for byte: the store changes the
    // name, not the content.
    EXPECT_EQ(*Read_File(s.dir.File("comp/TASK03/PILOTDATA/00012TRK.csv")), *Read_File(track));
    // An open Cylinder window is the sign that the track was handed on. The tests where it must
    // not be handed on expect nullptr here.
    EXPECT_NE(s.host.Window("Cylinder"), nullptr);
}

TEST(GPX2CSV, WithoutATaskTheTrackStaysBesideTheFile) {
    Map_Shell s(false);
    // Set to something other than 0, so that the 0 expected after the click proves the converter
    // reset it.
    s.state.Current_Pilot.Pilot_Number = 44;
    s.prompter.Answer_File(s.dir.File("comp/files/peer_gpx10.gpx"));
    s.Click("mnuGPX2CSV");
    EXPECT_TRUE(Is_File(s.dir.File("comp/files/peer_gpx10.csv")));
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 0);
    EXPECT_TRUE(s.prompter.Script_Empty());
    EXPECT_EQ(s.host.Window("Cylinder"), nullptr);
}

TEST(GT2CSV, AReadWithSkippedLinesIsScoredOnlyWhenTheOperatorSaysSo) {
    Map_Shell s;
    // Four lines, of which one is a fix. S33 30.0000 is 33 + 30/60 degrees south, listed as -33.5,
    // and E018 15.0000 is 18 + 15/60, listed as 18.25. The D and N lines are neither fixes nor
    // faults.
    s.dir.Write("comp/files/flight.gd", "D  100   WGS 84\r\nN  New Track Start\r\n"
                                        "T  S33 30.0000 E018 15.0000     Mar 05 15:30:05 2005\r\n"
                                        "T  garbled\r\n");
    s.prompter.Answer_File(s.dir.File("comp/files/flight.gd")).Answer_Message(Answer::No);
    s.Click("mnuTG2C");
    const std::string track = s.dir.File("comp/files/flightTRK.csv"); // the extension replaced
    EXPECT_EQ(s.Title("GT2CSV"), " Using " + track);
    EXPECT_EQ(s.List("GT2CSV", "Tlist"),
              (std::vector<std::string>{"-33.5 18.25 478971005 1 0",
                                        " Skipped line 4 of " + s.dir.File("comp/files/flight.gd") +
                                            ": no latitude and longitude that read"}));
    EXPECT_EQ(s.Messages(),
              std::vector<std::string>{" Only 1 fixes were read: 1 lines of " +
                                       s.dir.File("comp/files/flight.gd") +
                                       " were skipped. Score the fixes that were read?"});
    // The answer No stops only the handing on: the track file with the one good fix is still
    // written beside the source.
    EXPECT_TRUE(Is_File(track));
    EXPECT_EQ(s.host.Window("Cylinder"), nullptr);

    // Whole, it goes to the store with GT2CSV's tag.
    s.host.Unload_Window("GT2CSV");
    // The same fix without the garbled line. Nothing is skipped, so no question is expected and
    // the script holds only the file and the two store inputs.
    s.dir.Write("comp/files/flight.gd", "T  S33 30.0000 E018 15.0000     Mar 05 15:30:05 2005\r\n");
    s.prompter.Answer_File(s.dir.File("comp/files/flight.gd")).Answer_Input("7").Answer_Input("X");
    s.Click("mnuTG2C");
    EXPECT_TRUE(Is_File(s.dir.File("comp/TASK03/PILOTDATA/00007TRK.csv")));
    // value_or turns a missing log into an empty text, so the check fails in the ordinary way
    // instead of reading an empty optional.
    EXPECT_NE(Read_File(s.dir.File("comp/qvlog.csv")).value_or("").find("GT2CSV"),
              std::string::npos);
}

TEST(StartOziPinFile, TheTaskEditorsSaveStartsThePinFile) {
    Map_Shell s;
    s.host.Show_Window("Start_Ozi_Pin_File"); // what the task editor's save calls
    // The second show must add a second datum line to the pin file, not start the file again,
    // hence the same line twice below.
    s.host.Show_Window("Start_Ozi_Pin_File");
    EXPECT_EQ(s.dir.Read("comp/TASK03/oziPinfile.txt"),
              "Datum,WGS84,WGS84,0,0,0,0,0\r\nDatum,WGS84,WGS84,0,0,0,0,0\r\n");
    EXPECT_EQ(s.state.Pilotdata_Directory, s.dir.File("comp/TASK03/PILOTDATA"));
}

// Every other converter: the dialog it opens, its lists, caption and file.
TEST(MapConverters, EachWindowAsksListsAndWrites) {
    Map_Shell s;
    const std::string files = s.dir.File("comp/files");
    const std::string pilotdata = s.dir.File("comp/TASK03/PILOTDATA");
    // One row for each converter. Source and Output are relative to comp/files, and Folder, Filter
    // and Dialog_Title are what the file dialog must have been given.
    const struct {
        const char* Menu;
        const char* Window;
        const char* List;
        const char* Source;
        const char* Output;
        std::string Folder, Filter, Dialog_Title;
        // Chooses between two styles of heading. True means "From " and "Creating  " lines with
        // the latter also as window title; false means " From " and " to " lines, and the title is
        // not checked.
        bool Caption_Set;
        const char* Third_Line;
    } cases[] = {
        {"mnuTCSV2OZI", "Track_CSV_2_OZI", "List1", "track.csv", "track.plt", pilotdata,
         "TRACK csv Files|*TRK.csv",
         " Choose from " + pilotdata + " a xxxTRK.csv file to convert to OZI plt format ", true,
         "-33.5,18.25,1"},
        {"mnuTOZI2CSV", "Track_OZI_2_CSV", "List1", "golden/track.plt", "golden/track.csv",
         s.state.Comp_Directory, "OZI plt Files|*.plt",
         " Choose from " + s.state.Comp_Directory + " a plt file to convert to csv format ", true,
         "QV track to OZI Track Point File Version 0.1"},
        {"mnuWptCSV2OZI", "Waypoint_CSV_2_OZI", "List1", "waypoints.csv", "waypoints.txt",
         s.state.Comp_Directory, "WAYPOINT csv Files|*.csv", "", false,
         "WP,D,A01    , -33.5 , 18.25,01/01/2003,12:00:00,Launch north                           "
         " "},
        {"mnuWptOZI2CSV", "WPT_OZI_2_CSV", "List1", "golden/waypoints.txt", "golden/waypoints.csv",
         s.state.Comp_Directory, "WAYPOINT OZI Files|*.*", "", false,
         "A01    -33.5 18.25 Launch north                            "},
        {"mnuTC2G", "Track_CSV_2_GD", "Tlist", "track.csv", "track.gd", pilotdata,
         "TRK.csv Files|*TRK.csv",
         " Choose from " + pilotdata + " a xxxTRK.csv file to convert to gardown format ", true,
         " Giving out GMT , SA -2 hours"},
        {"mnuWC2G", "Waypoint_CSV_2_GD", "Wlist", "waypoints.csv", "waypoints.gd",
         s.state.Comp_Directory, "WAYPOINT csv Files|*.csv", "", false,
         "W  A01    S33 30.0000 E018 15.0000 Launch north                            "},
        {"t2g", "Task2Gardown", "List1", "task.csv", "task.gd", s.state.Comp_Directory,
         "TASK WAYPOINT csv Files|*.csv",
         "Select a task.csv file to convert to Gardown waypoint format", false,
         "W  A01    S33 30.0000 E018 15.0000 Launch"},
        {"mnuWG2C", "Waypoint_GD_2_CSV", "Tlist", "golden/waypoints.gd", "golden/waypointsWPT.csv",
         "", "Gardown Waypoint Files|*.gd", "", false,
         "A01    -33.5 18.25 0 Launch north                            "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Window);
        const std::string source = files + "/" + c.Source;
        const std::string output = files + "/" + c.Output;
        // The copied fixtures may already hold a file of this name. With it gone, Is_File further
        // down proves that this run wrote it; removing a file that is not there is no error.
        fs::remove(output);
        // Cleared for each row, so that a size of 1 means exactly one dialog and index 0 is that
        // dialog.
        s.prompter.Log.clear();
        s.prompter.Answer_File(source);
        s.Click(c.Menu);
        ASSERT_EQ(s.prompter.Log.size(), 1u);
        EXPECT_EQ(s.prompter.Log[0].Text, c.Dialog_Title);
        EXPECT_EQ(s.prompter.Log[0].Default_Text, c.Folder);
        EXPECT_EQ(s.prompter.Log[0].Title, c.Filter);
        const std::vector<std::string> lines = s.List(c.Window, c.List);
        // Guards the three indexed reads below. A failed ASSERT leaves the whole test, so the rows
        // after this one are not run.
        ASSERT_GE(lines.size(), 3u);
        if (c.Caption_Set) {
            EXPECT_EQ(lines[0], "From " + source);
            EXPECT_EQ(lines[1], "Creating  " + output);
            EXPECT_EQ(s.Title(c.Window), "Creating  " + output);
        } else {
            EXPECT_EQ(lines[0], " From " + source);
            EXPECT_EQ(lines[1], " to " + output);
        }
        EXPECT_EQ(lines[2], c.Third_Line);
        EXPECT_TRUE(Is_File(output));

        // Shown again while open it asks for a file again (here cancelled); a
        // double-click closes it.
        const std::size_t asked = s.prompter.Log.size();
        s.prompter.Answer_File(std::nullopt);
        s.Click(c.Menu);
        EXPECT_TRUE(s.prompter.Script_Empty());
        ASSERT_GT(s.prompter.Log.size(), asked);
        // The size taken before the click is the index of the first new entry: with one dialog
        // logged so far, that is entry 1.
        EXPECT_EQ(s.prompter.Log[asked].Kind, "open");
        QWidget* w = s.host.Window(c.Window);
        test::Mouse(w, QEvent::MouseButtonDblClick);
        // The pointer is used after the double-click, so closing has to hide the window, not
        // delete it. Unload_Window comes after this read for the same reason.
        EXPECT_FALSE(w->isVisible());
        s.host.Unload_Window(c.Window);
    }
    // The Ozi track read back is the track.
    EXPECT_EQ(Split_Lines(s.dir.Read("comp/files/golden/track.csv")).size(), 4u);
}

// Bad input, for every converter: a clear line in its list, no crash,
// nothing filed, no file left beside the source.
TEST(MapConverters, BadInputLeavesNothingBehind) {
    std::string noise;
    // Repeatable noise: 7919 is odd, so every run of 256 steps gives each byte value once, zero
    // and line ends included. It starts 13, 252, 235 and goes round 16 times.
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 7919 + 13) % 256);
    // Each entity repeats the one before ten times: a is 10 characters, b 100, c 1,000, d 10,000
    // and e 100,000, all of it inside one time element if expanded.
    const std::string bomb =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY a \"aaaaaaaaaa\">\n"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c "
        "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n<!ENTITY e "
        "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
        "]>\n<gpx version=\"1.1\"><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>&e;</time>"
        "</trkpt></trkseg></trk></gpx>\n";
    const std::string header = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";
    // No value means the file is never written, while an empty string means a file of no bytes.
    // The long line is 1,048,576 digits without a comma.
    const std::vector<std::pair<const char*, std::optional<std::string>>> inputs = {
        {"a missing file", std::nullopt},
        {"an empty file", ""},
        {"binary noise", noise},
        {"a line without commas", "just some words here\r\n"},
        {"a 1 MB line", std::string(1 << 20, '7') + "\r\n"},
        {"a truncated XML document",
         "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><trkseg><trkpt lat=\"1\" lon=\"2\">"
         "<time>2005-07-14T10:00:00Z</time></trkpt><trkpt lat=\"1\" lo"},
        {"an XML bomb", bomb},
    };
    // Latitude_95 is laid out for its own converter, with a longitude in range and a latitude
    // beyond the 90 degrees possible. The Extension is added to "in", so "TRK.csv" gives
    // inTRK.csv.
    const struct {
        const char* Menu;
        const char* Window;
        const char* List;
        const char* Extension;
        std::string Latitude_95; // one record at latitude 95 in the format
    } converters[] = {
        {"mnuGPX2CSV", "GPX2CSV", "Tlist", ".gpx",
         "<gpx><trk><trkseg><trkpt lat=\"95\" lon=\"2\"><time>2005-07-14T10:00:00Z</time>"
         "</trkpt></trkseg></trk></gpx>"},
        {"mnuTOZI2CSV", "Track_OZI_2_CSV", "List1", ".plt",
         header + "95,18.25,1,100,38547.5,14-Jul-05,12:00:00\r\n"},
        {"mnuWptOZI2CSV", "WPT_OZI_2_CSV", "List1", ".wpt",
         "WP,D,A01    , 95 , 18.25,01/01/2003,12:00:00,x\r\n"},
        {"mnuTG2C", "GT2CSV", "Tlist", ".gd",
         "T  N95 00.0000 E018 15.0000     Mar 05 15:30:05 2005\r\n"},
        {"mnuWG2C", "Waypoint_GD_2_CSV", "Tlist", ".gd",
         "W  A01    N95 00.0000 E018 15.0000 x\r\n"},
        {"mnuTCSV2OZI", "Track_CSV_2_OZI", "List1", "TRK.csv", "95,18.25,491134800,1,100\r\n"},
        {"mnuTC2G", "Track_CSV_2_GD", "Tlist", "TRK.csv", "95,18.25,491134800,1,100\r\n"},
        {"mnuWptCSV2OZI", "Waypoint_CSV_2_OZI", "List1", ".csv", "\"A01   \",95,18.25,0,\"x\"\r\n"},
        {"mnuWC2G", "Waypoint_CSV_2_GD", "Wlist", ".csv", "\"A01   \",95,18.25,0,\"x\"\r\n"},
        {"t2g", "Task2Gardown", "List1", ".csv",
         "\"TO  \",\"  \",\"A01   \",95,18.25,0.4,\"x\"\r\n"},
        {"mnuWptCompe2CSV", "COMPE2QV_WPT", "List1", ".wpt",
         "h1\r\nh2\r\nW  A01     A95.0000000000 N 18.2500000000 E 27-MAR-62 00:00:00   1234\r\n"
         "w\r\n"},
    };
    // One shell serves all 88 cases, 11 converters with 8 inputs each, so the bad folder, the log
    // and the window have to be reset for each case.
    Map_Shell s;
    for (const auto& c : converters) {
        std::vector<std::pair<const char*, std::optional<std::string>>> cases = inputs;
        cases.emplace_back("latitude 95", c.Latitude_95);
        for (const auto& [what, content] : cases) {
            SCOPED_TRACE(std::string(c.Window) + ", " + what);
            fs::remove_all(s.dir.File("comp/bad"));
            const std::string source = s.dir.File(std::string("comp/bad/in") + c.Extension);
            // The folder is made even when the source is to be missing, because the directory
            // iterator below throws on a folder that does not exist.
            fs::create_directories(s.dir.File("comp/bad"));
            if (content) s.dir.Write(std::string("comp/bad/in") + c.Extension, *content);
            s.prompter.Log.clear();
            s.prompter.Answer_File(source);
            s.Click(c.Menu);
            const std::vector<std::string> lines = s.List(c.Window, c.List);
            ASSERT_FALSE(lines.empty());
            // Any of the four refusals will do, since the converters word theirs differently.
            // GPX2CSV may instead have its refusal in the last line but one; with a single line in
            // the list, that index would wrap round and at() would throw.
            EXPECT_TRUE(Has_Line(lines, " Could not read " + source) ||
                        Has_Line(lines, " No track points could be read from " + source +
                                            ": nothing written") ||
                        Has_Line(lines, " No track lines could be read from " + source +
                                            ": nothing written") ||
                        Has_Line(lines, " No waypoints could be read from " + source +
                                            ": nothing written") ||
                        (std::string(c.Window) == "GPX2CSV" &&
                         lines.at(lines.size() - 2).find("nothing written") != std::string::npos))
                << lines.back();
            // Only the source is left in its folder, nothing was filed, no
            // pilot was asked for.
            EXPECT_EQ(std::distance(fs::directory_iterator(s.dir.File("comp/bad")),
                                    fs::directory_iterator()),
                      content ? 1 : 0);
            // Nothing empties this folder between cases, so a track filed by one case also fails
            // the cases after it.
            EXPECT_TRUE(fs::is_empty(s.dir.File("comp/TASK03/PILOTDATA")));
            for (const auto& asked : s.prompter.Log)
                EXPECT_NE(asked.Kind, "input");
            // Gives the next case a new window, so that a refusal listed here cannot pass for its
            // own.
            s.host.Unload_Window(c.Window);
        }
    }
}

} // namespace
} // namespace qv

// Qt needs its application object before the first widget is built, so the tests are started
// through Run_Qt_Tests, whose result becomes the exit code.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
