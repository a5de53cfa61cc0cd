/*
 * Runs the filing of a downloaded track from the first question to the opened scoring window, then
 * checks each outcome it leaves: the questions shown, the bytes in PILOTDATA, the activity log,
 * the current pilot and the windows. Store_Setup builds a fresh competition folder with a fixed
 * clock and computer name, so records can be compared byte for byte. Answers are queued on the
 * prompter before the call under test, which takes them as it asks. The main table walks the paths
 * through the dialogue; the later tests cover retry limits, failures, letter case, the log itself,
 * IGC copies and the lookup of pilot names.
 */
#include "core/date_time.h"
#include "core/files.h"
#include "core/pilot_files.h"
#include "core/program_state.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

using test::Scripted_Prompter;
using test::Temp_Dir;
using test::Test_Data;
using test::Test_Services;
namespace fs = std::filesystem;

// Compared letter for letter, leading blank included, and also used to count how often the number
// was asked.
const char* const Number_Prompt = " Enter Pilot Number or nothing, empty, blank to quit";
const char* const Source = "GARMINDOWNLOAD";

// The fixture has to exist, since the optional is read without a check.
std::string Fixture(const std::string& name) {
    return *Read_File(Test_Data("core/pilot_files/" + name));
}

// A question as the operator saw it, in one comparable line.
std::string Shown(const std::string& kind, const std::string& text, const std::string& title,
                  Buttons buttons, const std::string& default_text) {
    // The buttons go in as their number, so a wrong set of buttons fails the comparison just as a
    // wrong text does.
    return kind + " | " + title + " | " + text + " | " + std::to_string(static_cast<int>(buttons)) +
           " | " + default_text;
}
// Recorded questions pass through the same formatter as the expected ones, so the two sides can
// differ only in content.
std::string Shown(const Scripted_Prompter::Asked& a) {
    return Shown(a.Kind, a.Text, a.Title, a.Buttons_Shown, a.Default_Text);
}
// The box offers "0" as its default, which is itself an answer that gets refused.
std::string Number_Box() {
    return Shown("input", Number_Prompt, " Pilot Number Required", Buttons::OK_Cancel, "0");
}
std::string Name_Box() {
    return Shown("input", "Enter Pilot Name ", "Pilot Name required ", Buttons::OK_Cancel, "");
}
std::string Box(const std::string& text, Buttons buttons = Buttons::OK) {
    return Shown("message", text, "QV", buttons, "");
}
std::string Exists_Box(const std::string& path) {
    return Box(path + "\r\n already exists. Yes = Overwrite? \r\n NO = Append , Cancel = retry ",
               Buttons::Yes_No_Cancel);
}

// Holds only what varies between records; time, source and computer name are the same throughout
// the table.
struct Logged {
    std::string Tag;
    int Number;
    std::string Name; // as written, 20 characters
};

// The time and SCORER1 must match what Store_Setup sets. The name goes in as it is, without
// doubling quotes, so a name holding a quote needs its expected text written out, as in
// RecordLayout.
std::string Log_Record(const Logged& l) {
    return "\"" + l.Tag + "\",#2005-10-22 14:30:05#," + std::to_string(l.Number) + ",\"" + l.Name +
           "\",\"" + Source + "\",\"SCORER1\"\r\n";
}

// Ten letters and blanks padded with ten more to the 20 characters of the log's name field.
const std::string Smith = "SMITH JOHN          ";
const std::string Blank20(20, ' ');

// Everything a store needs, in a fresh competition folder with one task.
struct Store_Setup {
    Temp_Dir dir;
    Test_Services t;
    Program_State state;
    std::string pilotdata;

    Store_Setup() {
        // The environment belongs to the whole process, so each setup overwrites the value an
        // earlier test may have left.
        setenv("ComputerName", "SCORER1", 1);
        state.Comp_Directory = dir.Str();
        state.Task_Directory = dir.File("TASK03");
        fs::create_directories(dir.File("TASK03/PILOTDATA"));
        pilotdata = dir.File("TASK03/PILOTDATA");
        // With a loaded task, auto mode and pilot 17, storing a track asks nothing and opens the
        // "Cylinder" window. Tests change single settings from this starting point.
        state.Task_Loaded = True_Flag;
        state.Auto_Mode = "Y";
        state.Use_Waypoints = "Y";
        state.Comp_Type = "N";
        state.Current_Pilot.Pilot_Number = 17;
        state.Current_Pilot.Pilot_Name = Smith;
        // A stopped clock gives each record the same known time.
        t.clock.Current = Make_Date(2005, 10, 22, 14, 30, 5);
        dir.Copy_Fixture("core/pilot_files", "work");
    }
    std::string Download_Track() const { return dir.File("work/download_track.csv"); }
    std::string Download_Waypoints() const { return dir.File("work/download_waypoints.csv"); }
    std::string Pilot_File(const std::string& name) const { return pilotdata + "/" + name; }

    // The files of PILOTDATA, with their bytes (a temporary file left
    // behind shows up here too).
    std::map<std::string, std::string> Pilot_Files() const {
        // The map sorts by name, so comparing it does not depend on the order in which the folder
        // lists its files.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(pilotdata))
            files[e.path().filename().string()] = *Read_File(e.path().string());
        return files;
    }
    // A log that was never made reads as empty, so a test can compare it without first asking
    // whether it exists.
    std::string Log() const {
        return Is_File(dir.File("qvlog.csv")) ? *Read_File(dir.File("qvlog.csv")) : "";
    }
};

// The first half of a scenario sets up the run and its answers, the second half says what must be
// left afterwards.
struct Scenario {
    const char* Name;
    std::string Auto_Mode;
    // In the table 0 and -1 both mean no current pilot: auto mode then goes straight to the number
    // question.
    Integer Pilot;
    bool Old_Files; // 00017TRK.csv and 00017WPT.csv are there already
    Integer Points;
    bool Waypoints; // a waypoint download is handed over
    // Holds answers for the boxes that offer a choice. Boxes with only OK have none here, and the
    // scenarios still end with an empty script.
    std::vector<Answer> Messages;
    // A nullopt is a cancelled box and "" an empty answer; for the pilot number both quit.
    std::vector<std::optional<std::string>> Inputs;
    // Expected: questions in order ("{TRK17}" stands for that pilot file's
    // path), PILOTDATA afterwards, the log, the pilot, the scoring window.
    std::vector<std::string> Prompts;
    // The complete contents of the folder, so a file missing from this list must not be there.
    std::map<std::string, std::string> Files;
    std::vector<Logged> Log;
    Integer Final_Pilot;
    std::string Final_Name;
    std::string Window; // "" when scoring is not opened
};

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "ba" into "baa". The searched text must not be empty, or
// the loop would find it at each step and never end.
std::string Replace_All(std::string s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

TEST(Store_Pilot_Files, Scenarios) {
    // The track as it should look once filed has a fixture of its own, while waypoints are
    // expected to arrive with the very bytes of the download.
    const std::string stored = Fixture("stored_track.csv");
    const std::string wpts = Fixture("download_waypoints.csv");
    const std::string old_trk = Fixture("old_track.csv");
    const std::string old_wpt = Fixture("old_waypoints.csv");
    const std::string no_tracks = " With no track points nothing to score ";
    // The folder is new for each scenario, so the path is left as a mark here and filled in just
    // before the comparison.
    const std::string not_filed = " No pilot number from 1 to 32767: the track was not filed.\r\n"
                                  " The downloaded track is still in\r\n {DOWNLOAD}";
    using A = Answer;
    // clang-format off
    const std::vector<Scenario> scenarios = {
        {"auto mode with a current pilot: no question",
         "Y", 17, false, 3, true, {}, {},
         {},
         {{"00017TRK.csv", stored}, {"00017WPT.csv", wpts}},
         {{"RENAME_FILE", 17, Smith}}, 17, Smith, "Cylinder"},
        {"auto mode without waypoints",
         "Y", 17, false, 3, false, {}, {},
         {},
         {{"00017TRK.csv", stored}},
         {{"RENAME_FILE", 17, Smith}}, 17, Smith, "Cylinder"},
        {"auto mode without a current pilot asks number and name",
         "Y", 0, false, 3, true, {}, {"17", "smith john"},
         {Number_Box(), Name_Box()},
         {{"00017TRK.csv", stored}, {"00017WPT.csv", wpts}},
         {{"NO_PILOTNUMBER", 17, "smith john          "}, {"RENAME_FILE", 17, "smith john          "}},
         17, "smith john          ", "Cylinder"},
        {"a number that is no number asks again; 12.6 is pilot 13; a long name is cut",
         "Y", 0, false, 3, false, {}, {"abc", "12.6", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
         {Number_Box(), Box(Not_A_Pilot_Number_Message("abc")), Number_Box(), Name_Box()},
         {{"00013TRK.csv", stored}},
         {{"NO_PILOTNUMBER", 13, "ABCDEFGHIJKLMNOPQRST"}, {"RENAME_FILE", 13, "ABCDEFGHIJKLMNOPQRST"}},
         13, "ABCDEFGHIJKLMNOPQRST", "Cylinder"},
        {"manual mode, Yes keeps the current pilot",
         "N", 17, false, 3, true, {A::Yes}, {},
         {Box(" Use Pilot ID 17", Buttons::Yes_No_Cancel)},
         {{"00017TRK.csv", stored}, {"00017WPT.csv", wpts}},
         {{"RENAME_FILE", 17, Smith}}, 17, Smith, "Cylinder"},
        {"manual mode, No asks for another number; a cancelled name is blank",
         "N", 17, false, 3, false, {A::No}, {"21", std::nullopt},
         {Box(" Use Pilot ID 17", Buttons::Yes_No_Cancel), Number_Box(), Name_Box()},
         {{"00021TRK.csv", stored}},
         {{"NO_PILOTNUMBER", 21, Blank20}, {"RENAME_FILE", 21, Blank20}}, 21, Blank20, "Cylinder"},
        {"manual mode, Cancel stores nothing and opens no scoring",
         "N", 17, false, 3, true, {A::Cancel}, {},
         {Box(" Use Pilot ID 17", Buttons::Yes_No_Cancel)},
         {},
         {{"RENAME_FILE", 17, Smith}}, 17, Smith, ""},
        {"an empty number quits",
         "N", 17, false, 3, true, {A::No}, {""},
         {Box(" Use Pilot ID 17", Buttons::Yes_No_Cancel), Number_Box()},
         {},
         {{"RENAME_FILE", 0, Smith}}, 0, Smith, ""},
        {"a cancelled number quits",
         "Y", 0, false, 3, true, {}, {std::nullopt},
         {Number_Box()},
         {},
         {{"RENAME_FILE", 0, Smith}}, 0, Smith, ""},
        {"a number above 32767 ends with where the download is",
         "Y", 0, false, 3, true, {}, {"40000"},
         {Number_Box(), Box(not_filed)},
         {},
         {{"RENAME_FILE", 0, Smith}}, 0, Smith, ""},
        {"a negative number ends with where the download is",
         "Y", -1, false, 3, true, {}, {"-3"},
         {Number_Box(), Box(not_filed)},
         {},
         {{"RENAME_FILE", -1, Smith}}, -1, Smith, ""},
        {"ten answers of 0 end with where the download is",
         "Y", 0, false, 3, true, {}, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
         {Number_Box(), Box(Not_A_Pilot_Number_Message("0")), Number_Box(),
          Box(Not_A_Pilot_Number_Message("0")), Number_Box(), Box(Not_A_Pilot_Number_Message("0")),
          Number_Box(), Box(Not_A_Pilot_Number_Message("0")), Number_Box(),
          Box(Not_A_Pilot_Number_Message("0")), Number_Box(), Box(Not_A_Pilot_Number_Message("0")),
          Number_Box(), Box(Not_A_Pilot_Number_Message("0")), Number_Box(),
          Box(Not_A_Pilot_Number_Message("0")), Number_Box(), Box(Not_A_Pilot_Number_Message("0")),
          Number_Box(), Box(not_filed)},
         {},
         {{"RENAME_FILE", 0, Smith}}, 0, Smith, ""},
        {"an existing file answered Yes is overwritten",
         "Y", 17, true, 3, true, {A::Yes}, {},
         {Exists_Box("{TRK17}")},
         {{"00017TRK.csv", stored}, {"00017WPT.csv", wpts}},
         {{"RENAME_FILE", 17, Smith}}, 17, Smith, "Cylinder"},
        {"an existing file answered No is appended to",
         "Y", 17, true, 3, true, {A::No}, {},
         {Exists_Box("{TRK17}")},
         {{"00017TRK.csv", old_trk + stored}, {"00017WPT.csv", old_wpt + wpts}},
         {{"RENAME_FILE", 17, Smith}}, 17, Smith, "Cylinder"},
        {"an existing file answered Cancel asks for the number again",
         "Y", 17, true, 3, true, {A::Cancel}, {"18", "JONES"},
         {Exists_Box("{TRK17}"), Number_Box(), Name_Box()},
         {{"00017TRK.csv", old_trk}, {"00017WPT.csv", old_wpt},
          {"00018TRK.csv", stored}, {"00018WPT.csv", wpts}},
         {{"NO_PILOTNUMBER", 18, "JONES               "}, {"RENAME_FILE", 18, "JONES               "}},
         18, "JONES               ", "Cylinder"},
        {"an existing file answered Cancel, then no number: old files untouched",
         "Y", 17, true, 3, true, {A::Cancel}, {""},
         {Exists_Box("{TRK17}"), Number_Box()},
         {{"00017TRK.csv", old_trk}, {"00017WPT.csv", old_wpt}},
         {{"RENAME_FILE", 17, Smith}}, 17, Smith, ""},
        {"zero points: the waypoints are kept, two boxes, no scoring",
         "Y", 17, false, 0, true, {}, {},
         {Box(" There are no Track points"), Box(no_tracks)},
         {{"00017WPT.csv", wpts}},
         {{"NO_TRACK", 17, Smith}, {"RENAME_FILE", 17, Smith}}, 17, Smith, ""},
        {"zero points without waypoints",
         "Y", 17, false, 0, false, {}, {},
         {Box(" There are no Track points"), Box(no_tracks)},
         {},
         {{"NO_TRACK", 17, Smith}, {"RENAME_FILE", 17, Smith}}, 17, Smith, ""},
        {"zero points and Cancel: only the closing box",
         "N", 17, false, 0, false, {A::Cancel}, {},
         {Box(" Use Pilot ID 17", Buttons::Yes_No_Cancel), Box(no_tracks)},
         {},
         {{"RENAME_FILE", 17, Smith}}, 17, Smith, ""},
    };
    // clang-format on

    for (const auto& sc : scenarios) {
        // Names the scenario in a failure message, as all of them share the checks below.
        SCOPED_TRACE(sc.Name);
        // A new folder, state and prompter for each scenario keep files and unused answers from
        // reaching the next.
        Store_Setup s;
        s.state.Auto_Mode = sc.Auto_Mode;
        s.state.Current_Pilot.Pilot_Number = sc.Pilot;
        if (sc.Old_Files) {
            s.dir.Write("TASK03/PILOTDATA/00017TRK.csv", old_trk);
            s.dir.Write("TASK03/PILOTDATA/00017WPT.csv", old_wpt);
        }
        // Answers have to be queued before the call, because the questions are asked inside it.
        for (auto a : sc.Messages)
            s.t.prompter.Answer_Message(a);
        for (const auto& i : sc.Inputs)
            s.t.prompter.Answer_Input(i);

        // An empty waypoint path means that no waypoints were downloaded, and then no WPT file is
        // expected. The number of points is passed apart from the file, so the zero point
        // scenarios use the same download.
        Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), sc.Points,
                          sc.Waypoints ? s.Download_Waypoints() : "");

        std::vector<std::string> prompts;
        for (const auto& a : s.t.prompter.Log)
            prompts.push_back(Shown(a));
        std::vector<std::string> expected;
        for (const auto& p : sc.Prompts)
            expected.push_back(Replace_All(Replace_All(p, "{TRK17}", s.Pilot_File("00017TRK.csv")),
                                           "{DOWNLOAD}", s.Download_Track()));
        EXPECT_EQ(prompts, expected);
        // Catches an answer that was prepared but never taken.
        EXPECT_TRUE(s.t.prompter.Script_Empty());
        EXPECT_EQ(s.Pilot_Files(), sc.Files);
        // The records are joined in order, so the check also fixes that NO_PILOTNUMBER or NO_TRACK
        // comes before RENAME_FILE.
        std::string log;
        for (const auto& l : sc.Log)
            log += Log_Record(l);
        EXPECT_EQ(s.Log(), log);
        // Giving up does not always leave the same number: No to pilot 17 followed by an empty
        // answer ends at 0, but Cancel on the existing file followed by an empty answer ends at
        // 17.
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, sc.Final_Pilot);
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Name, sc.Final_Name);
        if (sc.Window.empty()) {
            EXPECT_TRUE(s.t.host.Windows.empty());
        } else {
            // Must hold before the first window is looked at, or the index would run past the end.
            ASSERT_EQ(s.t.host.Windows.size(), 1u);
            EXPECT_EQ(s.t.host.Windows[0].Name, sc.Window);
            // Opening scoring clears the main list.
            EXPECT_TRUE(s.t.list.Lines.empty());
        }
    }
}

TEST(Store_Pilot_Files, AppendingAfterALastLineWithoutItsEndStartsANewLine) {
    Store_Setup s;
    // The last line has no CR LF, so joining the files as they are would run two track points into
    // one line.
    s.dir.Write("TASK03/PILOTDATA/00017TRK.csv", "46.1,8.1,500000000,1,2000");
    s.t.prompter.Answer_Message(Answer::No); // append
    Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, "");
    EXPECT_EQ(s.Pilot_Files().at("00017TRK.csv"),
              "46.1,8.1,500000000,1,2000\r\n" + Fixture("stored_track.csv"));
}

TEST(Store_Pilot_Files, TheNumberIsListedBeforeTheFilesAreChecked) {
    Store_Setup s;
    // Opening scoring clears the main list. Without a loaded task no scoring opens, so the listed
    // number is still there to check.
    s.state.Task_Loaded = False_Flag;
    Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, "");
    EXPECT_EQ(s.t.list.Lines, std::vector<std::string>{"17"});
    // Stored, but without a loaded task there is nothing to score against.
    EXPECT_EQ(s.Pilot_Files().size(), 1u);
    EXPECT_TRUE(s.t.host.Windows.empty());
}

TEST(Store_Pilot_Files, AHandTowCompetitionOpensTheHandTowScoring) {
    Store_Setup s;
    // The setup's "N" leads to the "Cylinder" window; this letter alone changes the choice.
    s.state.Comp_Type = "H";
    Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, "");
    ASSERT_EQ(s.t.host.Windows.size(), 1u);
    EXPECT_EQ(s.t.host.Windows[0].Name, "HandTowScore");
    EXPECT_TRUE(s.t.host.Colours.empty());
}

TEST(Store_Pilot_Files, TheScoringWindowTakesTheInstrumentColour) {
    Store_Setup s;
    s.state.Instrument_Colour = 0xFFC0FF;
    Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, "");
    ASSERT_EQ(s.t.host.Windows.size(), 1u);
    EXPECT_EQ(s.t.host.Windows[0].Name, "Cylinder");
    ASSERT_EQ(s.t.host.Colours.size(), 1u);
    // The pair ties the colour to the window it was set on, not just to the fact that a colour was
    // set.
    EXPECT_EQ(s.t.host.Colours[0], (std::pair<std::string, Long>{"Cylinder", 0xFFC0FF}));
}

TEST(Store_Pilot_Files, AnOperatorWhoKeepsAnsweringZeroIsLetGo) {
    Store_Setup s;
    s.state.Current_Pilot.Pilot_Number = 0;
    // Five answers more than the limit, so the end must come from the limit and not from a script
    // that has run out.
    for (int i = 0; i < Max_Pilot_Number_Asks + 5; ++i)
        s.t.prompter.Answer_Input("0");
    Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, "");
    // Each question but the last followed by the word that 0 is no pilot
    // number, then the message that the track was not filed.
    ASSERT_EQ(s.t.prompter.Log.size(), 2u * Max_Pilot_Number_Asks);
    // Entry 0 is the first number box, so entry 1 is the reply to its "0".
    EXPECT_EQ(s.t.prompter.Log[1].Text, Not_A_Pilot_Number_Message("0"));
    EXPECT_EQ(s.t.prompter.Log.back().Kind, "message");
    EXPECT_TRUE(s.Pilot_Files().empty());
    EXPECT_TRUE(s.t.host.Windows.empty());
}

TEST(Store_Pilot_Files, CancelAsRetryOnAnExistingFileCannotLoopForEver) {
    Store_Setup s;
    s.dir.Write("TASK03/PILOTDATA/00017TRK.csv", "old\r\n");
    // Each round leads back to where it began: Cancel on the existing file, then the same number
    // 17 and a name, which meets the same file again.
    for (int i = 0; i < Max_Pilot_Number_Asks + 5; ++i) {
        s.t.prompter.Answer_Message(Answer::Cancel);
        s.t.prompter.Answer_Input("17");
        s.t.prompter.Answer_Input("SMITH");
    }
    Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, "");
    size_t number_boxes = 0;
    // Name boxes and overwrite questions are in the log too, so only entries with the number
    // prompt are counted.
    for (const auto& a : s.t.prompter.Log)
        number_boxes += a.Text == Number_Prompt;
    EXPECT_EQ(number_boxes, static_cast<size_t>(Max_Pilot_Number_Asks));
    EXPECT_EQ(*Read_File(s.Pilot_File("00017TRK.csv")), "old\r\n");
    EXPECT_TRUE(s.t.host.Windows.empty());
}

TEST(Store_Pilot_Files, FailuresKeepTheOldTrackAndOpenNoScoring) {
    const std::string old_trk = Fixture("old_track.csv");
    const std::string old_wpt = Fixture("old_waypoints.csv");
    // Overwriting and appending are both tried, since a failure must leave the old bytes whichever
    // was chosen.
    for (Answer overwrite_or_append : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(overwrite_or_append == Answer::Yes ? "overwrite" : "append");
        // The downloaded track cannot be read.
        {
            Store_Setup s;
            s.dir.Write("TASK03/PILOTDATA/00017TRK.csv", old_trk);
            s.t.prompter.Answer_Message(overwrite_or_append);
            // Nothing creates this file, so reading the download fails after the operator has
            // already answered.
            const std::string missing = s.dir.File("work/gone.csv");
            Store_Pilot_Files(s.state, s.t.services, Source, missing, 3, "");
            // The message names the file to be written first and the download second.
            EXPECT_EQ(s.t.prompter.Log.back().Text, " Problem with trackdata files\r\n" +
                                                        s.Pilot_File("00017TRK.csv") + "\r\n" +
                                                        missing);
            // Comparing the whole folder also shows that no temporary or half-written file stays
            // behind.
            EXPECT_EQ(s.Pilot_Files(),
                      (std::map<std::string, std::string>{{"00017TRK.csv", old_trk}}));
            EXPECT_TRUE(s.t.host.Windows.empty());
            // The filing is logged even though it failed.
            EXPECT_EQ(s.Log(), Log_Record({"RENAME_FILE", 17, Smith}));
        }
        // The downloaded waypoints cannot be read: the track is not copied.
        {
            Store_Setup s;
            s.dir.Write("TASK03/PILOTDATA/00017TRK.csv", old_trk);
            s.dir.Write("TASK03/PILOTDATA/00017WPT.csv", old_wpt);
            s.t.prompter.Answer_Message(overwrite_or_append);
            const std::string missing = s.dir.File("work/gone.csv");
            // The track itself is readable here. Were it stored before the waypoints had been
            // read, a new track would end up beside the waypoints of an older flight.
            Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, missing);
            EXPECT_EQ(s.t.prompter.Log.back().Text, " Problem with waypoint files\r\n" +
                                                        s.Pilot_File("00017WPT.csv") + "\r\n" +
                                                        missing);
            EXPECT_EQ(s.Pilot_Files(), (std::map<std::string, std::string>{
                                           {"00017TRK.csv", old_trk}, {"00017WPT.csv", old_wpt}}));
            EXPECT_TRUE(s.t.host.Windows.empty());
        }
    }
}

TEST(Store_Pilot_Files, WithoutPilotdataFolderNothingIsWritten) {
    Store_Setup s;
    // The setup has made the folder, so it is taken away again before the call.
    fs::remove_all(s.pilotdata);
    Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, s.Download_Waypoints());
    EXPECT_EQ(s.t.prompter.Texts(),
              std::vector<std::string>{" Problem finding file. Does PILOTDATA Directory exist? "});
    // The missing folder is reported and not made on the way.
    EXPECT_FALSE(fs::exists(s.pilotdata));
    EXPECT_TRUE(s.t.host.Windows.empty());
    EXPECT_EQ(s.Log(), Log_Record({"RENAME_FILE", 17, Smith}));
}

TEST(Store_Pilot_Files, FoldersAndFilesAreFoundWhateverTheirLetterCase) {
    Store_Setup s;
    // From here s.pilotdata names a folder that is gone, so the paths below are written out with
    // the new spelling.
    fs::rename(s.pilotdata, s.dir.File("TASK03/PilotData"));
    s.dir.Write("TASK03/PilotData/00017trk.CSV", "old\r\n");
    s.t.prompter.Answer_Message(Answer::No);
    Store_Pilot_Files(s.state, s.t.services, Source, s.Download_Track(), 3, "");
    EXPECT_EQ(*Read_File(s.dir.File("TASK03/PilotData/00017trk.CSV")),
              "old\r\n" + Fixture("stored_track.csv"));
    // One entry in the task folder means that no second PILOTDATA was made beside PilotData.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir.File("TASK03")), fs::directory_iterator()),
              1);
}

TEST(Write_Activity_Log, RecordLayout) {
    Store_Setup s;
    // A quote inside the name would end the field early, so the record has to double it. The name
    // is given short to show that the log pads it with blanks.
    s.state.Current_Pilot.Pilot_Name = "O\"NEIL";
    Write_Activity_Log(s.state, s.t.services, "CURSORSCORE", "ZOOM");
    EXPECT_EQ(s.Log(),
              "\"CURSORSCORE\",#2005-10-22 14:30:05#,17,\"O\"\"NEIL              \",\"ZOOM\","
              "\"SCORER1\"\r\n");
}

TEST(Write_Activity_Log, ComputerNameFallsBackToTheHostName) {
    Store_Setup s;
    unsetenv("ComputerName");
    char host[256] = {};
    // The buffer starts as zeros and its last byte is held back, so the name is terminated even
    // when it is cut.
    gethostname(host, sizeof host - 1);
    Write_Activity_Log(s.state, s.t.services, "X", "Y");
    // Only the end of the record is checked, as the computer name is its last field.
    EXPECT_NE(s.Log().find(",\"" + std::string(host) + "\"\r\n"), std::string::npos) << s.Log();
    // Puts the variable back for code that runs later in this process without a Store_Setup.
    setenv("ComputerName", "SCORER1", 1);
}

TEST(Write_Activity_Log, AFailureIsPassedOver) {
    Store_Setup s;
    // The log cannot be opened in a folder that does not exist; the call has to return quietly and
    // must not make the folder.
    s.state.Comp_Directory = s.dir.File("no such folder");
    Write_Activity_Log(s.state, s.t.services, "X", "Y");
    EXPECT_FALSE(fs::exists(s.state.Comp_Directory));
}

TEST(Write_Activity_Log, TwoProcessesAppendingLeaveWholeRecords) {
    Store_Setup s;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // After the fork the child has its own copy of the environment, so this marks its records
    // without changing the parent's.
    if (child == 0) setenv("ComputerName", "SCORER2", 1);
    for (int i = 0; i < 1000; ++i)
        Write_Activity_Log(s.state, s.t.services, "RENAME_FILE", Source);
    // Leaves without destructors, so the child does not touch the folder the parent is still
    // using.
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    // False when a signal ended the child, which would otherwise show only as missing lines.
    ASSERT_TRUE(WIFEXITED(status));
    auto lines = Read_Lines(s.dir.File("qvlog.csv"));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 2000u);
    const std::string one = Log_Record({"RENAME_FILE", 17, Smith});
    // Read_Lines gives lines without their ends, so the two characters CR LF are cut off.
    const std::string mine = one.substr(0, one.size() - 2);
    const std::string theirs = Replace_All(mine, "SCORER1", "SCORER2");
    int by_child = 0;
    // A record broken up by the other process would equal neither of the two texts.
    for (const auto& l : *lines) {
        ASSERT_TRUE(l == mine || l == theirs) << l;
        by_child += l == theirs;
    }
    // With 2000 lines in all, 1000 from the child leave exactly 1000 for the parent.
    EXPECT_EQ(by_child, 1000);
}

TEST(File_Exists, OnlyTests) {
    Temp_Dir dir;
    dir.Write("Task03/ReadOnly.csv", "x");
    const std::string path = dir.File("Task03/ReadOnly.csv");
    // Read-only for everyone, so a test for existence that changed the mode on the way would be
    // noticed below.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_TRUE(File_Exists(path));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps only the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0444u);

    // Folder and file name may both differ in case.
    EXPECT_TRUE(File_Exists(dir.File("TASK03/readonly.CSV")));
    EXPECT_FALSE(File_Exists(dir.File("Task03/other.csv")));
    EXPECT_FALSE(File_Exists(dir.File("Task03"))); // a folder is no file
    EXPECT_FALSE(File_Exists(""));
}

TEST(Copy_IGC_Long_Name, CopiesUnderTheDatedName) {
    Store_Setup s;
    // The new name is put together from the task date, the competition ID, the task number and the
    // pilot number, here 3 and 17 for the last two.
    s.state.Task_Date = Make_Date(2005, 10, 22);
    s.state.Task_Number = 3;
    // Made in small letters on purpose: the copies must land in this folder however its name is
    // spelled.
    fs::create_directories(s.dir.File("TASK03/igc"));
    s.dir.Write("work/flight.igc", "AXXX001\r\nB1200\r\n");
    struct Case {
        std::string Comp_ID;
        std::string File; // "" when nothing may be made
    };
    const Case cases[] = {
        {"ABC123", "2005-10-22-ABC123-TASK3-17.IGC"},
        {"AB", "2005-10-22-AB    -TASK3-17.IGC"}, // the id keeps its blanks
        {"A/B", ""},                              // an id that would leave the folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Comp_ID);
        s.state.Comp_ID = c.Comp_ID;
        Copy_IGC_Long_Name(s.state, s.dir.File("work/flight.igc"));
        // The refused ID has no file to read back; the count after the loop shows that it left
        // nothing.
        if (!c.File.empty()) {
            EXPECT_EQ(s.dir.Read("TASK03/igc/" + c.File), "AXXX001\r\nB1200\r\n");
        }
    }
    // Three IDs but two files. The walk goes into subfolders, so a copy that "A/B" had put one
    // level down would be counted as well.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(s.dir.File("TASK03/igc")),
                            fs::recursive_directory_iterator()),
              2);
    // A missing file or a missing folder is passed over without a word.
    Copy_IGC_Long_Name(s.state, s.dir.File("work/none.igc"));
    fs::remove_all(s.dir.File("TASK03/igc"));
    // The loop ended with the refused "A/B". A good ID is needed again, or the copy would stop at
    // the name and never reach the missing folder.
    s.state.Comp_ID = "ABC123";
    Copy_IGC_Long_Name(s.state, s.dir.File("work/flight.igc"));
    EXPECT_FALSE(fs::exists(s.dir.File("TASK03/IGC")));
    EXPECT_TRUE(s.t.prompter.Log.empty());
}

// The name typed at filing: the last NO_PILOTNUMBER record of the number
// with a name; other tags, other pilots and blank names do not count, and
// the pilot ID log comes first.
TEST(Known_Pilot_Name, ThePilotIdLogThenTheNameTypedAtFiling) {
    Temp_Dir dir;
    Program_State state;
    state.Comp_Directory = dir.Str();
    // Pilot 9 has four records here: an early name, one under another tag, a blank name and a
    // later name. Each of the middle two would give a wrong result if it were counted.
    dir.Write(
        "qvlog.csv",
        "\"NO_PILOTNUMBER\",#2026-12-27 10:00:00#,9,\"CARL                \",\"IGC2CSV\",\"PC\"\r\n"
        "\"RENAME_FILE\",#2026-12-27 10:00:01#,9,\"WRONG               \",\"IGC2CSV\",\"PC\"\r\n"
        "\"NO_PILOTNUMBER\",#2026-12-27 10:05:00#,19,\"DORA                "
        "\",\"IGC2CSV\",\"PC\"\r\n"
        "\"NO_PILOTNUMBER\",#2026-12-27 10:06:00#,9,\"                    \",\"GT2CSV\",\"PC\"\r\n"
        "\"NO_PILOTNUMBER\",#2026-12-27 11:00:00#,9,\"CARL BERG           "
        "\",\"IGC2CSV\",\"PC\"\r\n");
    // The last usable record wins, and the name comes back with its padding.
    EXPECT_EQ(Filed_Pilot_Name(state, 9), "CARL BERG           ");
    // Pilot 19 has to be told apart from 9 by the whole number, not by its last digit.
    EXPECT_EQ(Filed_Pilot_Name(state, 19), "DORA                ");
    // A number without a record gives an empty name.
    EXPECT_EQ(Filed_Pilot_Name(state, 7), "");
    // There is no xref.csv yet, so the name has to come from the activity log.
    EXPECT_EQ(Known_Pilot_Name(state, 9), "CARL BERG           ");
    // Written only now so that the check above runs without it. Its record is older than those in
    // the activity log and still comes first: the source decides, not the time.
    dir.Write("xref.csv", "9,\"C. BERG             \",\"GARMIN\",#2026-12-26 09:00:00#,\"PC\"\r\n");
    EXPECT_EQ(Known_Pilot_Name(state, 9), "C. BERG             ");
}

} // namespace
} // namespace qv
