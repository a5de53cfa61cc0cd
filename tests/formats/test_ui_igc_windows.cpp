// The IGC converter windows driven from the main menu, offscreen, through
// their named controls, with the operator's answers scripted.
#include "core/files.h"
#include "core/ui_shell_fixture.h"
#include "formats/ui/formats_windows.h"
#include "igc_writer_fixture.h"
#include "scoring/ui/scoring_windows.h"
#include "support/qt_app.h"

#include <QListWidget>

#include <filesystem>

namespace qv {
namespace {

using test::Has_Line;
using test::List_Lines;
using test::Shell;
namespace fs = std::filesystem;

const char* const Number_Prompt = " Enter Pilot Number or nothing, empty, blank to quit";

// The main window on the shell competition, its task 3 loaded.
struct Converter_Shell : Shell {
    explicit Converter_Shell(bool task = true) {
        Copy_Comp();
        Write_Ini(Qv_Ini(task ? Comp() : Cwd(), task ? "Y" : "N"));
        Register_Formats_Windows(host);
        clock.Current = test::Writing_Date();
        Start();
    }
    std::string Title(const std::string& window) const {
        return test::Shown_Text(host.Window(window)->windowTitle());
    }
};

TEST(IGC2CSV, ConvertsTheChosenFileAndHandsItToThePilotFileStore) {
    Converter_Shell s;
    ASSERT_TRUE(s.state.Task_Loaded);
    s.dir.Copy_Fixture("formats", "comp/flights");
    fs::create_directories(s.dir.File("comp/TASK03/PILOTDATA"));
    const std::string igc = s.dir.File("comp/flights/i00_record.igc");
    s.state.Current_Pilot.Pilot_Number = 44; // the store asks: the converter sets 0
    s.prompter.Answer_File(igc).Answer_Input("12").Answer_Input("SMITH");
    s.Click("mnuIGCCSV");

    QListWidget* Tlist = s.Control<QListWidget>("IGC2CSV", "Tlist");
    ASSERT_NE(Tlist, nullptr);
    EXPECT_EQ(List_Lines(Tlist), std::vector<std::string>{" processed 5"});
    const std::string track = s.dir.File("comp/flights/i00_record.csv");
    EXPECT_EQ(s.Title("IGC2CSV"), " Writing to " + track);
    ASSERT_EQ(s.prompter.Log.at(0).Kind, "open");
    EXPECT_EQ(s.prompter.Log.at(0).Default_Text, s.state.Comp_Directory);
    EXPECT_EQ(s.prompter.Log.at(0).Title, "IGC Files|*.igc");

    EXPECT_EQ(s.prompter.Log.at(1).Text, Number_Prompt);
    // Filed under pilot 12 and scored.
    const std::optional<std::string> filed =
        Read_File(s.dir.File("comp/TASK03/PILOTDATA/00012TRK.csv"));
    ASSERT_TRUE(filed);
    EXPECT_EQ(*filed, *Read_File(track));
    EXPECT_EQ(Split_Lines(*filed).size(), 5u);
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 12);
    EXPECT_NE(s.host.Window("Cylinder"), nullptr);

    // A double-click closes it.
    QWidget* w = s.host.Window("IGC2CSV");
    test::Mouse(w, QEvent::MouseButtonDblClick);
    EXPECT_FALSE(w->isVisible());
}

// With the converter and the scoring window still open after pilot 12, a
// second IGC>CSV asks for its file again, and the scoring window takes
// pilot 34: it lists his file, selects it and, in auto mode, scores it.
TEST(IGC2CSV, ASecondConversionWhileBothWindowsAreOpenScoresTheNewPilot) {
    Converter_Shell s;
    Register_Scoring_Windows(s.host);
    s.dir.Copy_Fixture("formats", "comp/flights");
    fs::create_directories(s.dir.File("comp/TASK03/PILOTDATA"));
    const std::string first = s.dir.File("comp/flights/i00_record.igc");
    const std::string second = s.dir.File("comp/flights/pilot34.igc");
    fs::copy_file(first, second);
    s.state.Auto_Mode = "Y";
    // The 2005 flight is past the task's cut-off: scoring stops there.
    s.prompter.Answer_File(first).Answer_Input("12").Answer_Input("SMITH").Answer_Message(
        Answer::Yes);
    s.Click("mnuIGCCSV");
    const QWidget* before = s.host.Window("Cylinder");
    ASSERT_NE(before, nullptr);
    EXPECT_NE(s.Title("Cylinder").find(" Pilot 12 "), std::string::npos) << s.Title("Cylinder");

    s.prompter.Answer_File(second).Answer_Input("34").Answer_Input("JONES").Answer_Message(
        Answer::Yes);
    s.Click("mnuIGCCSV");
    EXPECT_TRUE(s.prompter.Script_Empty());
    EXPECT_EQ(List_Lines(s.Control<QListWidget>("IGC2CSV", "Tlist")),
              std::vector<std::string>{" processed 5"});
    EXPECT_TRUE(Is_File(s.dir.File("comp/TASK03/PILOTDATA/00034TRK.csv")));
    EXPECT_NE(s.Title("Cylinder").find(" Pilot 34 "), std::string::npos) << s.Title("Cylinder");
    QListWidget* filPilot = s.Control<QListWidget>("Cylinder", "filPilot");
    ASSERT_NE(filPilot, nullptr);
    ASSERT_NE(filPilot->currentItem(), nullptr);
    EXPECT_EQ(From_Q(filPilot->currentItem()->text()), "00034TRK.csv");
    const std::vector<std::string> analysis =
        List_Lines(s.Control<QListWidget>("Cylinder", "analist"));
    EXPECT_FALSE(analysis.empty());
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 34);
}

// A typing slip in the pilot number is said before the number is asked
// again; the track is then filed under the number typed next.
TEST(IGC2CSV, APilotNumberThatIsNoNumberIsSaidBeforeItIsAskedAgain) {
    Converter_Shell s;
    s.dir.Copy_Fixture("formats", "comp/flights");
    fs::create_directories(s.dir.File("comp/TASK03/PILOTDATA"));
    s.prompter.Answer_File(s.dir.File("comp/flights/i00_record.igc"))
        .Answer_Input("abc")
        .Answer_Input("12")
        .Answer_Input("SMITH");
    s.Click("mnuIGCCSV");
    ASSERT_GE(s.prompter.Log.size(), 4u);
    EXPECT_EQ(s.prompter.Log.at(1).Text, Number_Prompt);
    EXPECT_EQ(s.prompter.Log.at(2).Kind, "message");
    EXPECT_EQ(s.prompter.Log.at(2).Text,
              " \"abc\" is not a pilot number: enter a number from 1 to 32767, or nothing to "
              "quit.");
    EXPECT_EQ(s.prompter.Log.at(3).Text, Number_Prompt);
    EXPECT_TRUE(Is_File(s.dir.File("comp/TASK03/PILOTDATA/00012TRK.csv")));
}

TEST(IGC2CSV, AReadThatStoppedEarlyIsScoredOnlyWhenTheOperatorSaysSo) {
    Converter_Shell s;
    s.dir.Write("comp/broken.igc", "HFDTE250705\r\nB1015304533480N01530000EA0123401300\r\n"
                                   "B1015314533480N0153\r\n");
    s.prompter.Answer_File(s.dir.File("comp/broken.igc")).Answer_Message(Answer::No);
    s.Click("mnuIGCCSV");
    const std::string said =
        " Only 1 fixes were read: the file stops at line 3 (a broken B record)";
    EXPECT_EQ(List_Lines(s.Control<QListWidget>("IGC2CSV", "Tlist")),
              (std::vector<std::string>{" processed 1", said}));
    EXPECT_EQ(s.Messages(), std::vector<std::string>{said + ". Score the fixes that were read?"});
    EXPECT_EQ(s.prompter.Log.size(), 2u); // the dialog and the question: no pilot asked for
    EXPECT_EQ(s.host.Window("Cylinder"), nullptr);
}

// A file that cannot be read, or a track file that cannot be written beside
// it, is named in the list; nothing is filed.
TEST(IGC2CSV, AFileThatCannotBeReadOrWrittenIsNamed) {
    Converter_Shell s;
    s.dir.Copy_Fixture("formats", "comp/flights");
    const std::string missing = s.dir.File("comp/flights/none.igc");
    const std::string igc = s.dir.File("comp/flights/i00_record.igc");
    const std::string track = s.dir.File("comp/flights/i00_record.csv");
    fs::create_directories(track); // a folder where the track file would go
    const struct {
        std::string chosen;
        std::string said;
    } cases[] = {{missing, " Could not read " + missing}, {igc, " Could not write " + track}};
    for (const auto& c : cases) {
        s.prompter.Answer_File(c.chosen);
        s.Click("mnuIGCCSV");
        EXPECT_EQ(List_Lines(s.Control<QListWidget>("IGC2CSV", "Tlist")),
                  (std::vector<std::string>{" processed 0", c.said}));
        EXPECT_TRUE(s.prompter.Script_Empty());
        EXPECT_EQ(s.host.Window("Cylinder"), nullptr);
        s.host.Unload_Window("IGC2CSV");
    }
}

// A file with no fix in it (empty, or no IGC file at all) and a track file
// typed into the dialog are named; no track file is written or replaced,
// and no pilot is asked for.
TEST(IGC2CSV, AFileWithoutFixesOrATrackFileLeavesNoTrackFile) {
    Converter_Shell s;
    const std::string track_text = "-33.9,18.5,522514800,1,1234\r\n";
    s.dir.Write("comp/empty.igc", "");
    s.dir.Write("comp/letter.igc", "Dear scorer,\r\nplease find my flight.\r\n");
    s.dir.Write("comp/00012TRK.csv", track_text);
    const struct {
        std::string chosen, track, said;
    } cases[] = {
        {"comp/empty.igc", "comp/empty.csv",
         " No fix was found in %: it is no IGC flight file, nothing written"},
        {"comp/letter.igc", "comp/letter.csv",
         " No fix was found in %: it is no IGC flight file, nothing written"},
        {"comp/00012TRK.csv", "comp/00012TRK.csv",
         " & would replace the file it is made from: nothing written"},
    };
    for (const auto& c : cases) {
        const std::string chosen = s.dir.File(c.chosen), track = s.dir.File(c.track);
        std::string said = c.said;
        if (const auto at = said.find('%'); at != std::string::npos) said.replace(at, 1, chosen);
        if (const auto at = said.find('&'); at != std::string::npos) said.replace(at, 1, track);
        s.prompter.Answer_File(chosen);
        s.Click("mnuIGCCSV");
        EXPECT_EQ(List_Lines(s.Control<QListWidget>("IGC2CSV", "Tlist")),
                  (std::vector<std::string>{" processed 0", said}));
        EXPECT_TRUE(s.prompter.Script_Empty());
        EXPECT_EQ(s.host.Window("Cylinder"), nullptr);
        if (c.chosen == c.track)
            EXPECT_EQ(s.dir.Read(c.track), track_text);
        else
            EXPECT_FALSE(Is_File(track)) << track;
    }
}

TEST(IGC2CSV, ACancelledDialogConvertsNothing) {
    Converter_Shell s;
    s.prompter.Answer_File(std::nullopt);
    s.Click("mnyIGC"); // the instruments' entry opens the same window, grey
    EXPECT_EQ(List_Lines(s.Control<QListWidget>("IGC2CSV", "Tlist")), std::vector<std::string>{});
    EXPECT_EQ(s.Title("IGC2CSV"), "IGC to CSV conversion");
}

TEST(CSV2IGC, WritesTheIGCFileBesideTheChosenTrackFile) {
    Converter_Shell s;
    test::Load_Goal_Race(s.state);
    s.dir.Copy_Fixture("formats", "comp/TASK03/pilotdata");
    const std::string track = s.dir.File("comp/TASK03/pilotdata/goal_race_track.csv");
    s.prompter.Answer_File(track);
    s.Click("mnuCSVIGC");

    const auto& asked = s.prompter.Log.at(0);
    EXPECT_EQ(asked.Kind, "open");
    EXPECT_EQ(asked.Title, " Choose *TRK.csv | *.csv");
    EXPECT_EQ(asked.Default_Text, s.dir.File("comp/TASK03/pilotdata"));
    EXPECT_EQ(asked.Text, " Choose from " + s.dir.File("comp/TASK03/pilotdata") +
                              " a csv file to convert to IGC format ");
    const std::string igc = s.dir.File("comp/TASK03/pilotdata/goal_race_track.igc");
    EXPECT_EQ(s.Title("CSV2IGC"), "Creating " + igc);
    const std::vector<std::string> lines = List_Lines(s.Control<QListWidget>("CSV2IGC", "TList"));
    ASSERT_EQ(lines.size(), 2u + 5u);
    EXPECT_EQ(lines[0], "Using " + track);
    EXPECT_EQ(lines[1], " Creating " + igc);
    EXPECT_EQ(lines[2], "B1015303354000S01830000EA0123401234");
    EXPECT_EQ(*Read_File(igc), *Read_File(test::Test_Data("formats/goal_race.igc")));

    // A second conversion clears the list first.
    s.prompter.Answer_File(std::nullopt);
    s.Click("mnuCSVIGC");
    EXPECT_EQ(List_Lines(s.Control<QListWidget>("CSV2IGC", "TList")), std::vector<std::string>{});
}

// An IGC file typed into the dialog (its filter does not stop a typed name)
// is never written over, and a file that holds no track line is no track
// file: each is refused with a message and nothing is written.
TEST(CSV2IGC, AnIGCFileOrAnyOtherFileThatIsNoTrackFileIsRefused) {
    Converter_Shell s;
    test::Load_Goal_Race(s.state);
    s.dir.Copy_Fixture("formats", "comp/flights");
    const std::string igc = s.dir.File("comp/flights/i00_record.igc");
    const std::string igc_text = *Read_File(igc);
    s.dir.Write("comp/flights/notes.csv", "pilot,glider\r\nSMITH,Sport 2\r\n");
    const std::string notes = s.dir.File("comp/flights/notes.csv");
    const struct {
        std::string chosen, said;
    } cases[] = {
        {igc, " " + igc + " would replace the file it is made from: nothing written"},
        {notes, " No track line was found in " + notes + ": it is no track file, nothing written"},
    };
    for (const auto& c : cases) {
        s.prompter.Answer_File(c.chosen);
        s.Click("mnuCSVIGC");
        EXPECT_EQ(List_Lines(s.Control<QListWidget>("CSV2IGC", "TList")),
                  (std::vector<std::string>{"Using " + c.chosen, c.said}));
        EXPECT_EQ(s.Messages().back(), c.said);
    }
    EXPECT_EQ(*Read_File(igc), igc_text);
    EXPECT_FALSE(Is_File(s.dir.File("comp/flights/notes.igc")));
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
