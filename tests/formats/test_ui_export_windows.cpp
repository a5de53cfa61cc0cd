// The KML and GPX converter windows and the Convert menu's task and
// turnpoint exports, driven from the main menu offscreen through their
// named controls, with the operator's answers scripted.
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/ui_shell_fixture.h"
#include "formats/ui/csv2igc.h"
#include "formats/ui/formats_windows.h"
#include "igc_writer_fixture.h"
#include "support/full_disk.h"
#include "support/qt_app.h"

#include <QListWidget>

#include <algorithm>
#include <filesystem>

namespace qv {
namespace {

using test::List_Lines;
using test::Shell;
namespace fs = std::filesystem;

// IGC2KML says this both when the file dialog is cancelled and when the viewer fails to start, and
// IGC2GPX says it on a cancel. CSV2GPX stays silent on a cancel, so its test expects no message.
const char* const Problem = " Got a problem, maybe filename is not 8 characters long?";

// The competition copy, the ini file and the window registration must be in place before Start().
// The flight files and the viewer settings are added afterwards, directly in the running shell.
// The clock is pinned first, so the run does not depend on today's date.
struct Export_Shell : Shell {
    Export_Shell() {
        Copy_Comp();
        Write_Ini(Qv_Ini(Comp(), "Y"));
        Register_Formats_Windows(host);
        clock.Current = test::Writing_Date();
        Start();
        dir.Copy_Fixture("formats/export", "comp/flights");
        // The path need not exist: the tests look at what launcher recorded and set its result
        // themselves.
        state.Use_Earth_Google = "Y";
        state.Earth_Google_Exe = "/opt/earth";
    }
    // The window must be loaded, because host.Window gives a null pointer for one that is not and
    // the result is dereferenced here.
    std::string Title(const std::string& window) const {
        return test::Shown_Text(host.Window(window)->windowTitle());
    }
    std::vector<std::string> TList(const std::string& window) {
        return List_Lines(Control<QListWidget>(window, "TList"));
    }
};

TEST(IGC2KML, WritesKMLAndKMZBesideTheChosenFileAndOpensTheViewer) {
    Export_Shell s;
    const std::string igc = s.dir.File("comp/flights/flight.igc");
    // The answer is queued before the click, since the window asks for its file while the click is
    // being handled.
    s.prompter.Answer_File(igc);
    s.Click("mnuIGC2KML");
    ASSERT_EQ(s.prompter.Log.at(0).Kind, "open");
    EXPECT_EQ(s.prompter.Log.at(0).Title, "IGC Files|*.igc");
    EXPECT_EQ(s.prompter.Log.at(0).Default_Text, s.state.Comp_Directory);
    const std::string kml = s.dir.File("comp/flights/flight.kml");
    const std::string kmz = s.dir.File("comp/flights/flight.kmz");
    // The whole list is compared, so the order counts too: path, file name, bare name, output,
    // record count, KMZ step, end mark.
    EXPECT_EQ(s.TList("IGC2KML"),
              (std::vector<std::string>{igc, "flight.igc", "flight", kml, " processed 5 B records",
                                        " creating KMZ File " + kmz, "Done"}));
    EXPECT_EQ(s.Title("IGC2KML"), " Writing to " + kml);
    EXPECT_NE(Read_File(kml)->find("<Placemark id=\"flight\">"), std::string::npos);
    ASSERT_EQ(s.launcher.Calls.size(), 1u);
    // The viewer is handed the KMZ, not the KML, as its single argument.
    EXPECT_EQ(s.launcher.Calls[0].Arguments, std::vector<std::string>{kmz});
    EXPECT_TRUE(s.Messages().empty());

    // Shown again while open it asks for a file again (here cancelled); a
    // double-click closes it.
    const std::size_t asked = s.prompter.Log.size();
    // An empty optional plays the operator pressing Cancel. The old log size, kept in asked, is
    // the index of the first prompt made by the next click; the check is "greater than" because
    // more entries may follow that prompt.
    s.prompter.Answer_File(std::nullopt);
    s.Click("mnuIGCKML");
    EXPECT_TRUE(s.prompter.Script_Empty());
    ASSERT_GT(s.prompter.Log.size(), asked);
    EXPECT_EQ(s.prompter.Log[asked].Kind, "open");
    QWidget* w = s.host.Window("IGC2KML");
    test::Mouse(w, QEvent::MouseButtonDblClick);
    EXPECT_FALSE(w->isVisible());
}

TEST(IGC2KML, ACancelledDialogOrAFailingViewerIsAProblem) {
    Export_Shell s;
    s.prompter.Answer_File(std::nullopt);
    s.Click("mnuIGC2KML");
    EXPECT_EQ(s.Messages(), std::vector<std::string>{Problem});
    // Unloading makes the next click start from a fresh window. The messages are not reset, which
    // is why the last check expects the cancel and the viewer failure together.
    s.host.Unload_Window("IGC2KML");
    s.launcher.Result = false;
    s.prompter.Answer_File(s.dir.File("comp/flights/flight.igc"));
    s.Click("mnuIGC2KML");
    EXPECT_EQ(s.Messages(), (std::vector<std::string>{Problem, Problem}));
}

// An IGC file that stops at a broken B record, and a disk that fills up:
// both windows name the line, and the file with the system's reason.
TEST(IGC2KML, ABrokenRecordAndAFullDiskAreSaidWithTheirLineAndReason) {
    // Window name, menu entry and file ending follow one pattern, so both converters run through
    // the same steps, each with its own shell.
    for (const char* window : {"IGC2KML", "IGC2GPX"}) {
        SCOPED_TRACE(window);
        const std::string ending = std::string(window) == "IGC2KML" ? ".kml" : ".gpx";
        Export_Shell s;
        s.dir.Write("comp/flights/broken.igc", "HFDTE250705\r\n"
                                               "B1000004612345S00712345WA0001201300\r\n"
                                               "B1000054612345S00712345WA0001201300\r\n"
                                               "B10001046123\r\n"
                                               "B1000154612345S00712345WA0001201300\r\n");
        s.prompter.Answer_File(s.dir.File("comp/flights/broken.igc"));
        s.Click("mnu" + std::string(window));
        const std::vector<std::string> list = s.TList(window);
        const auto processed = std::find(list.begin(), list.end(), " processed 2 B records");
        // Both asserts guard the dereference below: the count line must exist and must have a line
        // after it.
        ASSERT_NE(processed, list.end());
        ASSERT_NE(processed + 1, list.end());
        EXPECT_EQ(*(processed + 1),
                  " Only 2 fixes were read: the file stops at line 4 (a broken B record)");

        // With the log emptied as well, the messages checked below come from the full-disk run
        // alone.
        s.host.Unload_Window(window);
        s.prompter.Log.clear();
        const std::string igc = s.dir.File("comp/flights/flight.igc");
        const std::string out = s.dir.File("comp/flights/flight" + ending);
        s.prompter.Answer_File(igc);
        {
            // The block ends the simulated full disk right after the click, before the checks run.
            test::Full_Disk full(64);
            s.Click("mnu" + std::string(window));
        }
        EXPECT_EQ(s.Messages(),
                  std::vector<std::string>{" Could not write " + out + ": File too large"});
        // No partial output may stay behind. This shell has not converted flight.igc before, so a
        // file found here could only come from the failed write.
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(CSV2KML, ConvertsATrackFileFromThePilotDataFolder) {
    Export_Shell s;
    const std::string track = s.dir.File("comp/flights/track.csv");
    s.prompter.Answer_File(track);
    s.Click("mnuCSV2KML");
    EXPECT_EQ(s.prompter.Log.at(0).Title, " Choose *TRK.csv | *.csv");
    const std::string kml = s.dir.File("comp/flights/track.kml");
    // The count line has no "B records" here, as the input is a track file and not an IGC file.
    EXPECT_EQ(s.TList("CSV2KML"),
              (std::vector<std::string>{
                  "Using " + track, "track", kml, " processed 5",
                  " creating KMZ File " + s.dir.File("comp/flights/track.kmz"), "Done"}));
    EXPECT_EQ(s.Title("CSV2KML"), " Writing to " + kml);
    EXPECT_TRUE(fs::exists(s.dir.File("comp/flights/track.kmz")));
}

TEST(IGC2GPX, WritesTheGPXFileBesideTheChosenFile) {
    Export_Shell s;
    const std::string igc = s.dir.File("comp/flights/flight.igc");
    s.prompter.Answer_File(igc);
    s.Click("mnuIGC2GPX");
    const std::string gpx = s.dir.File("comp/flights/flight.gpx");
    EXPECT_EQ(s.TList("IGC2GPX"), (std::vector<std::string>{igc, "flight.igc", "flight", gpx,
                                                            " processed 5 B records", "Done"}));
    EXPECT_EQ(s.Title("IGC2GPX"), " Writing to " + gpx);
    // The three elements are searched as one string, so their order and the CRLF line ends between
    // them are checked too.
    EXPECT_NE(Read_File(gpx)->find("<name>flight</name>\r\n<number>1</number>\r\n<type>IGC</type>"),
              std::string::npos);
    s.host.Unload_Window("IGC2GPX");
    s.prompter.Answer_File(std::nullopt);
    s.Click("mnuIGC2GPX");
    EXPECT_EQ(s.Messages(), std::vector<std::string>{Problem});
}

TEST(CSV2GPX, WritesTheGPXFileAndACancelWritesNothing) {
    Export_Shell s;
    const std::string track = s.dir.File("comp/flights/track.csv");
    s.prompter.Answer_File(track);
    s.Click("mnuCSV2GPX");
    const std::string gpx = s.dir.File("comp/flights/track.gpx");
    EXPECT_EQ(s.TList("CSV2GPX"),
              (std::vector<std::string>{"Using " + track, "track", " Creating " + gpx}));
    EXPECT_EQ(s.Title("CSV2GPX"), "Creating " + gpx);
    EXPECT_TRUE(fs::exists(gpx));
    s.host.Unload_Window("CSV2GPX");
    s.prompter.Answer_File(std::nullopt);
    s.Click("mnuCSV2GPX");
    // The cancelled run leaves the list empty, without even the "Using" line.
    EXPECT_EQ(s.TList("CSV2GPX"), std::vector<std::string>{});
    EXPECT_TRUE(s.Messages().empty());
}

TEST(ConvertMenu, TaskAndTurnpointExportsWriteTheirFilesAndSaySo) {
    Export_Shell s;
    ASSERT_TRUE(s.state.Task_Loaded);
    for (const char* entry : {"mnuTask2KML", "mnuTask2toKML", "mnuTurnpoints2XML", "mnuTasktoGPX",
                              "mnuTask2toGPX", "mnuGPXturnpoints"})
        s.Click(entry);
    for (const char* file :
         {"TASK.KML", "TASK.KMZ", "TASK2.KML", "TASK2.KMZ", "TASK.GPX", "TASK2.GPX"})
        EXPECT_TRUE(Find_Existing(s.state.Task_Directory, file)) << file;
    const std::string id = s.state.Comp_ID;
    // Turnpoint files are named after the competition and go in its directory, while the task
    // files above go in the task directory.
    for (const std::string& file : {id + ".KML", id + ".KMZ", id + ".GPX"})
        EXPECT_TRUE(Find_Existing(s.state.Comp_Directory, file)) << file;
    // Six menu entries were clicked, and each export reports once.
    EXPECT_EQ(s.Messages().size(), 6u);
    EXPECT_EQ(s.launcher.Calls.size(), 3u); // the three KML exports
    // No window of their own, not even a placeholder.
    EXPECT_EQ(s.host.Window("Export_Task_KML"), nullptr);
}

TEST(CSV2IGC, LoadedHiddenItRunsTheFanOutOfADownload) {
    Export_Shell s;
    s.state.Create_KML = "Y";
    s.state.Create_GPX = "Y";
    // Two downloads in a row, as an instrument window files them: both go
    // through the one hidden CSV2IGC, which is loaded only once.
    QWidget* first = nullptr;
    for (const Integer pilot : {7, 8}) {
        s.state.Current_Pilot.Pilot_Number = pilot;
        // The fan-out is called directly with the track file, so no dialog answer is scripted.
        Download_Fan_Out(s.host.Context(), s.dir.File("comp/flights/track.csv"));
        QWidget* window = s.host.Window("CSV2IGC");
        // The cast checks the window's real class, not just the name it is registered under.
        ASSERT_NE(qobject_cast<CSV2IGC*>(window), nullptr);
        EXPECT_FALSE(window->isVisible());
        if (!first) first = window;
        EXPECT_EQ(window, first);
        // The pilot number is padded to five digits and the task number to two: pilot 7 in task 3
        // gives 00007TASK03.
        const std::string name =
            Five_Digit_Number(pilot) + "TASK" + Format_Pattern(s.state.Task_Number, "00");
        for (const std::string& file : {"IGC/" + name + ".IGC", "KML/" + name + ".kml",
                                        "KMZ/" + name + ".kmz", "GPX/" + name + ".gpx"})
            EXPECT_TRUE(Find_Existing(s.state.Task_Directory, file)) << file;
    }
    EXPECT_TRUE(s.Messages().empty());
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
