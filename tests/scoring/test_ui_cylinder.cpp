// The scoring window Cylinder, offscreen, driven through its named
// controls over a fixture competition: scoring a track file shows the
// engine's reasoning, result and verdicts; overrides and Redo; Accept;
// Problem?; the batch run; the boxes' rules; an unreadable track file.
#include "scoring_ui_fixture.h"

#include "core/files.h"
#include "core/paths.h"
#include "core/text.h"
#include "scoring/result_files.h"
#include "scoring/score_file.h"
#include "support/qt_app.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace qv {
namespace {

using test::Scoring_Shell;

// What the engine gives for a track file when the score state is as the
// window left it before scoring.
struct Engine_Result {
    Program_State state;
    std::vector<std::string> analist;
    File_Score score;
};

Engine_Result Engine_Score(const Program_State& before, const std::string& folder,
                           const std::string& file) {
    Engine_Result r{before, {}, {}};
    test::Test_Services seams;
    Memory_Message_List analist;
    No_Drawing map;
    Scan_Context ctx{r.state, analist, seams.services, map};
    r.score = Score_Track_File(ctx, folder, file, nullptr);
    r.analist = analist.Lines;
    return r;
}

// The verdict boxes of an engine result as the window should show them.
void Expect_Boxes_As_Engine(QWidget* window, const Walk_Display& display) {
    std::vector<const Verdict_Box*> expected;
    for (const Verdict_Box& box : display.Boxes)
        if (box.Visible) expected.push_back(&box);
    const auto shown = test::Shown_Boxes(window);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const Verdict_Box& e = *expected[i];
        SCOPED_TRACE(shown[i].Name);
        EXPECT_EQ(shown[i].Name, test::Control_Name(e));
        if (!e.Caption.empty()) {
            EXPECT_EQ(shown[i].Caption, e.Caption);
        }
        EXPECT_EQ(shown[i].Ticked, e.Ticked);
        if (e.Colour) {
            EXPECT_EQ(shown[i].Colour, Colour_Of(*e.Colour));
        }
        EXPECT_EQ(shown[i].Top, static_cast<int>(e.Top / 15));
    }
}

struct Score_Case {
    const char* file;
    const char* last_line; // the result list's score line; "" not checked
};

class Goal_Score : public ::testing::TestWithParam<Score_Case> {};

// In goal, two turnpoints and missed goal, one turnpoint, no take-off.
INSTANTIATE_TEST_SUITE_P(
    Pilots, Goal_Score,
    ::testing::Values(Score_Case{"00001TRK.csv", " Pilot 1 scores 54.758 kms "},
                      Score_Case{"00002TRK.csv", ""},
                      Score_Case{"00003TRK.csv", " Pilot 3 scores 38.031 kms "},
                      Score_Case{"00004TRK.csv", " Pilot 4 scores 0.000 kms "}));

TEST_P(Goal_Score, TheWindowShowsTheEnginesReasoningResultAndVerdicts) {
    Scoring_Shell s;
    s.Load();
    Cylinder* w = s.Open_Cylinder();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(From_Q(w->windowTitle()), " Pilot csv file count 6");
    s.Select(GetParam().file);
    const Integer number = Pilot_Number_From_File(GetParam().file);
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, number);
    const Engine_Result engine = Engine_Score(s.state, s.Pilotdata(), GetParam().file);

    s.Click("Cylinder", "option3");
    EXPECT_EQ(w->Method(), Scoring_Method::Goal);
    EXPECT_EQ(test::List_Lines(s.Control<QListWidget>("Cylinder", "analist")), engine.analist);
    const auto result = test::List_Lines(s.Control<QListWidget>("Cylinder", "Cyl_List1"));
    EXPECT_EQ(result, engine.score.Display.Lines);
    if (*GetParam().last_line) {
        EXPECT_TRUE(std::find(result.begin(), result.end(), GetParam().last_line) != result.end())
            << ::testing::PrintToString(result);
    }
    Expect_Boxes_As_Engine(w, engine.score.Display);
    EXPECT_EQ(s.state.Current_Pilot, engine.state.Current_Pilot);

    // The task map was drawn afresh and carries the walk's caption.
    ASSERT_NE(s.Map(), nullptr);
    EXPECT_TRUE(s.Map()->isVisible());
    EXPECT_EQ(From_Q(s.Map()->windowTitle()), engine.score.Display.Map_Caption);
    EXPECT_TRUE(s.Control<QPushButton>("Cylinder", "Accept")->isEnabled());
    EXPECT_TRUE(s.Control<QPushButton>("Cylinder", "Redo")->isHidden());
    EXPECT_EQ(s.Control<QLabel>("Cylinder", "ceiling")->palette().color(QPalette::Window),
              Colour_Of(Walk_Magenta));
}

TEST(Cylinder, AnOverrideChangesTheRowOfItsBoxAndRedoScoresAgain) {
    Scoring_Shell s;
    s.Load();
    s.Score("00003TRK.csv");
    QWidget* w = s.host.Window("Cylinder");
    // Rows: 0 take-off, 1 start, 2 and 3 turnpoints, 4 goal. Turnpoint
    // box 2 judges row 3, which the pilot missed.
    auto* tp2 = s.Control<QCheckBox>("Cylinder", "tpcheck(2)");
    ASSERT_TRUE(tp2 && tp2->isVisible());
    EXPECT_EQ(From_Q(tp2->text()), "Missed TP2");
    const Pilot_State before = s.state.Current_Pilot;

    tp2->click();
    const Pilot_State& p = s.state.Current_Pilot;
    EXPECT_EQ(p.Turnpoint_Accepted[3], True_Flag);
    EXPECT_EQ(p.Turnpoint_Reach_Time[3], before.Turnpoint_Reach_Time[2] + 1);
    for (size_t row : {0u, 1u, 2u, 4u}) {
        EXPECT_EQ(p.Turnpoint_Accepted[row], before.Turnpoint_Accepted[row]) << row;
        EXPECT_EQ(p.Turnpoint_Reach_Time[row], before.Turnpoint_Reach_Time[row]) << row;
    }
    EXPECT_EQ(From_Q(tp2->text()), " Turnpoint 2 accepted");
    EXPECT_EQ(tp2->palette().color(QPalette::Window), Colour_Of(Walk_Green));
    // The result is out of date until it is redone.
    auto* redo = s.Control<QPushButton>("Cylinder", "Redo");
    ASSERT_TRUE(redo->isVisible() && redo->isEnabled());

    Program_State expected = s.state;
    const Walk_Display walk = Show_Cyl3_Score(expected, nullptr);
    redo->click();
    const auto lines = test::List_Lines(s.Control<QListWidget>("Cylinder", "Cyl_List1"));
    EXPECT_EQ(lines, walk.Lines);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), " Accepted Turnpoint 2") != lines.end());
    Expect_Boxes_As_Engine(w, walk);
    EXPECT_GT(s.state.Current_Pilot.Distance, before.Distance);

    // Unticking the take-off: a score of 0.
    s.Control<QCheckBox>("Cylinder", "tocheck")->click();
    EXPECT_EQ(s.state.Current_Pilot.Takeoff_Ok, False_Flag);
    redo->click();
    EXPECT_EQ(test::List_Lines(s.Control<QListWidget>("Cylinder", "Cyl_List1"))[0],
              " Not in Take Off area ");
    EXPECT_EQ(s.state.Current_Pilot.Distance, 0.0);
}

TEST(Cylinder, AcceptWritesTheResultFilesAndClearsTheDisplay) {
    Scoring_Shell s;
    s.Load();
    s.state.Use_Race = "Y";
    s.Score("00001TRK.csv");
    const std::string goal = GOAL_Score_Record(s.state);
    const std::string pin = Pinfile_CSV_Record(s.state.Current_Pilot);
    const std::string gd = Pinfile_GD_Line(s.state.Current_Pilot);

    s.Click("Cylinder", "Accept");
    const auto file = [&](const char* name) {
        return Read_File(Join(s.Task(), name)).value_or("(missing)");
    };
    EXPECT_EQ(file(GOAL_Score_Name), goal);
    EXPECT_EQ(file(Pinfile_CSV_Name), pin);
    EXPECT_EQ(file(Pinfile_GD_Name), gd);
    EXPECT_EQ(From_Q(s.host.Window("Cylinder")->windowTitle()),
              Accepted_Caption(s.state.Current_Pilot));
    EXPECT_TRUE(test::Shown_Boxes(s.host.Window("Cylinder")).empty());
    EXPECT_EQ(s.Control<QListWidget>("Cylinder", "Cyl_List1")->count(), 0);
    EXPECT_EQ(From_Q(s.Control<QPushButton>("Cylinder", "Accept")->text()), " Accept Score ?");
    test::Flush_Events();
    EXPECT_EQ(s.Map(), nullptr); // closed, drawn afresh at its next use
}

TEST(Cylinder, ProblemOpensAddaProblemWhoseReportMakesAcceptRefuseThePilot) {
    Scoring_Shell s;
    s.Load();
    s.Score("00002TRK.csv");
    s.Click("Cylinder", "problem");
    QWidget* problem = s.host.Window("AddaProblem");
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isVisible());
    const std::string pilot = "2 " + std::string(20, ' ');
    EXPECT_EQ(From_Q(problem->windowTitle()), "Problem with " + pilot);
    EXPECT_EQ(test::Shown_Text(s.Control<QLabel>("AddaProblem", "Label1")->text()),
              " Type below any additional info related to the problem that you encountered "
              "when scoring Pilot " +
                  pilot + " which will be added to the " + Join(s.Task(), "problem.csv") +
                  " file ");
    auto* text = s.Control<QLineEdit>("AddaProblem", "Text1");
    EXPECT_EQ(From_Q(text->text()), "Type_Problem_Description_here");
    text->setText("landed out, \"check\" the barograph");
    s.Click("AddaProblem", "Command1");
    test::Flush_Events();
    EXPECT_EQ(s.host.Window("AddaProblem"), nullptr);
    const auto log = Read_File(Join(s.Task(), "problem.csv"));
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("landed out"), std::string::npos);

    s.Click("Cylinder", "Accept");
    ASSERT_FALSE(s.prompter.Log.empty());
    EXPECT_EQ(s.prompter.Log.back().Text, Problem_Pilot_Message(s.state));
    EXPECT_EQ(s.state.Current_Pilot.Problem_Text, "landed out, \"check\" the barograph");
    EXPECT_FALSE(std::filesystem::exists(Join(s.Task(), Pinfile_CSV_Name)));
}

// An unreadable track file stops with a message; the display stays
// cleared and Accept is disabled, so the previous pilot's result cannot
// be accepted under the new pilot's number.
TEST(Cylinder, AnUnreadableTrackFileLeavesNothingToAccept) {
    Scoring_Shell s;
    s.Load();
    s.Score("00001TRK.csv");
    ASSERT_GT(s.Control<QListWidget>("Cylinder", "Cyl_List1")->count(), 0);

    std::filesystem::remove(Join(s.Pilotdata(), "00003TRK.csv"));
    s.Select("00003TRK.csv");
    s.Click("Cylinder", "option3");
    ASSERT_FALSE(s.prompter.Log.empty());
    EXPECT_EQ(s.prompter.Log.back().Text, " Can not read the track file \r\n" +
                                              Join(s.Pilotdata(), "00003TRK.csv") +
                                              "\r\n Nothing was scored and there is nothing to "
                                              "accept ");
    EXPECT_EQ(s.Control<QListWidget>("Cylinder", "Cyl_List1")->count(), 0);
    EXPECT_TRUE(test::Shown_Boxes(s.host.Window("Cylinder")).empty());
    auto* accept = s.Control<QPushButton>("Cylinder", "Accept");
    EXPECT_FALSE(accept->isEnabled());
    accept->click();
    EXPECT_FALSE(std::filesystem::exists(Join(s.Task(), Pinfile_CSV_Name)));
    // bestpilot.csv keeps the first pilot.
    EXPECT_EQ(s.state.Best_Pilot_Number, 1);

    s.Select("00002TRK.csv");
    s.Click("Cylinder", "option3");
    EXPECT_TRUE(accept->isEnabled());
}

// Choosing another file without scoring it leaves the previous pilot's
// score on screen, but it can no longer be accepted under the new number.
TEST(Cylinder, ChoosingAnotherFileTakesAcceptAwayUntilItIsScored) {
    Scoring_Shell s;
    s.Load();
    s.Score("00001TRK.csv");
    auto* accept = s.Control<QPushButton>("Cylinder", "Accept");
    ASSERT_TRUE(accept->isEnabled());
    s.Select("00002TRK.csv");
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 2);
    EXPECT_FALSE(accept->isEnabled());
    accept->click();
    EXPECT_FALSE(std::filesystem::exists(Join(s.Task(), Pinfile_CSV_Name)));
    s.Click("Cylinder", "option3");
    EXPECT_TRUE(accept->isEnabled());
}

// A file chosen with the mouse runs the same selection steps as one chosen
// with the keys: the click makes the row current before it selects it.
TEST(Cylinder, AMouseClickOnAnotherFileTakesTheScoreAwayFromTheNewPilot) {
    Scoring_Shell s;
    s.Load();
    s.Score("00001TRK.csv");
    auto* accept = s.Control<QPushButton>("Cylinder", "Accept");
    auto* list = s.Control<QListWidget>("Cylinder", "filPilot");
    ASSERT_TRUE(accept->isEnabled());

    const auto found = list->findItems("00002TRK.csv", Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    const QRect row = list->visualItemRect(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(found.front()->isSelected());
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 2);
    EXPECT_NE(From_Q(s.host.Window("Cylinder")->windowTitle()).find(" Pilot 2 "),
              std::string::npos);
    EXPECT_FALSE(accept->isEnabled());
    accept->click();
    for (const char* name : {GOAL_Score_Name, Pinfile_CSV_Name, Pinfile_GD_Name})
        EXPECT_FALSE(std::filesystem::exists(Join(s.Task(), name))) << name;

    // Scored, pilot 2's own result is accepted under his number.
    s.Click("Cylinder", "option3");
    ASSERT_TRUE(accept->isEnabled());
    accept->click();
    const auto pin = Read_File(Join(s.Task(), Pinfile_CSV_Name));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->rfind("2,", 0), 0u) << *pin;
    EXPECT_EQ(
        From_Q(s.host.Window("Cylinder")->windowTitle()).rfind(" Last Pilot scored was 2 ", 0), 0u);
}

// The zoom view draws the closest line again over the pilot's score as it
// stands: a pilot in goal by then gets no line and no circle.
TEST(Cylinder, TheClosestLineIsDrawnOnlyForAPilotOutOfGoal) {
    Scoring_Shell s;
    s.Load();
    s.Score("00003TRK.csv");
    ASSERT_FALSE(s.state.Current_Pilot.In_Goal);
    auto* w = qobject_cast<Cylinder*>(s.host.Window("Cylinder"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(s.Map(), nullptr);
    const auto drawn = [&] { return s.Map()->Picture().Primitives().size(); };
    const size_t before = drawn();
    w->Draw_Closest_Line_to_next_TP();
    ASSERT_EQ(drawn(), before + 2); // the circle and the exclusive-or line
    EXPECT_TRUE(s.Map()->Picture().Primitives().back().Xor);

    s.state.Current_Pilot.In_Goal = True_Flag;
    w->Draw_Closest_Line_to_next_TP();
    EXPECT_EQ(drawn(), before + 2);
}

// A batch run with Auto Score: during each pause the window's buttons and
// boxes are disabled while the pause slider stays usable; afterwards they
// are as the run left them.
TEST(Cylinder, ABatchRunKeepsTheButtonsDisabledWhileItPauses) {
    Scoring_Shell s;
    s.Load();
    s.state.Pause_Time = 2.5;
    ASSERT_NE(s.Open_Cylinder(), nullptr);
    s.Control<QCheckBox>("Cylinder", "EnableAutoRedo")->click();
    s.Control<QCheckBox>("Cylinder", "aredo")->click();
    s.Control<QCheckBox>("Cylinder", "ascore")->click();
    EXPECT_EQ(s.state.Auto_Redo, "Y");
    EXPECT_EQ(s.state.Auto_Score, "Y");
    EXPECT_FALSE(s.Control<QPushButton>("Cylinder", "Accept")->isEnabled());
    s.Select("00001TRK.csv");

    int pauses = 0;
    std::vector<std::string> enabled_during_pause;
    s.clock.During_Pause = [&] {
        ++pauses;
        for (const char* name : {"filPilot", "option3", "Accept", "problem", "aredo", "ascore",
                                 "EnableAutoRedo", "multitrack", "cft", "Check1", "tocheck"}) {
            QWidget* c = s.Control("Cylinder", name);
            if (c && c->isEnabled()) enabled_during_pause.push_back(name);
        }
        EXPECT_TRUE(s.Control("Cylinder", "Slider1")->isEnabled());
        // A click on a disabled button starts nothing.
        s.Click("Cylinder", "option3");
    };
    s.Click("Cylinder", "option3");
    EXPECT_EQ(pauses, 6);
    EXPECT_EQ(s.clock.Pauses, std::vector<double>(6, 2.5));
    EXPECT_TRUE(enabled_during_pause.empty()) << enabled_during_pause.front();
    const auto pins = Read_File(Join(s.Task(), Pinfile_CSV_Name));
    ASSERT_TRUE(pins);
    EXPECT_EQ(std::count(pins->begin(), pins->end(), '\n'), 6);
    EXPECT_TRUE(s.Control("Cylinder", "option3")->isEnabled());
    EXPECT_TRUE(s.Control("Cylinder", "filPilot")->isEnabled());
    // Auto Score is still ticked: Accept stays disabled.
    EXPECT_FALSE(s.Control("Cylinder", "Accept")->isEnabled());
    // No best pilot from a batch run.
    EXPECT_FALSE(std::filesystem::exists(Join(s.Task(), "bestpilot.csv")));
}

// The pause lets the other windows work; closing the scoring window then
// (a task load does) waits for the run to end.
TEST(Cylinder, ClosingTheWindowDuringARunWaitsForItsEnd) {
    Scoring_Shell s;
    s.Load();
    ASSERT_NE(s.Open_Cylinder(), nullptr);
    s.Control<QCheckBox>("Cylinder", "EnableAutoRedo")->click();
    s.Control<QCheckBox>("Cylinder", "aredo")->click();
    s.Control<QCheckBox>("Cylinder", "ascore")->click();
    s.Select("00001TRK.csv");
    QPointer<QWidget> window = s.host.Window("Cylinder");
    s.clock.During_Pause = [&] {
        if (s.clock.Pauses.size() != 1) return;
        s.host.Unload_Window("Cylinder");
        test::Flush_Events();
        EXPECT_FALSE(window.isNull());
    };
    s.Click("Cylinder", "option3");
    EXPECT_EQ(s.clock.Pauses.size(), 6u);
    test::Flush_Events();
    EXPECT_TRUE(window.isNull());
}

TEST(Cylinder, TheBoxesRulesSetTheProgramValues) {
    Scoring_Shell s;
    s.Load();
    s.state.Max_Non_Move = 180;
    ASSERT_NE(s.Open_Cylinder(), nullptr);
    auto* slider = s.Control<QSlider>("Cylinder", "Slider1");
    auto* pt = s.Control<QLineEdit>("Cylinder", "pt");
    EXPECT_EQ(From_Q(pt->text()), "1");
    EXPECT_EQ(slider->value(), 10);
    EXPECT_TRUE(s.Control("Cylinder", "ptfr")->isHidden());

    slider->setValue(25);
    EXPECT_EQ(From_Q(pt->text()), "2.5");
    EXPECT_DOUBLE_EQ(s.state.Pause_Time, 2.5);
    pt->setText("4");
    EXPECT_EQ(slider->value(), 40);
    pt->setText("9"); // beyond the slider: the slider stops at its end
    EXPECT_DOUBLE_EQ(s.state.Pause_Time, 9.0);
    EXPECT_EQ(slider->value(), 50);
    pt->setText("soon");
    EXPECT_DOUBLE_EQ(s.state.Pause_Time, 9.0);

    s.Control<QLineEdit>("Cylinder", "zoomval")->setText("2");
    EXPECT_DOUBLE_EQ(s.state.Zoom_Factor, 2.0);
    s.Control<QLineEdit>("Cylinder", "zoomval")->setText("0");
    EXPECT_DOUBLE_EQ(s.state.Zoom_Factor, 2.0);

    auto* stationary = s.Control<QCheckBox>("Cylinder", "Check1");
    EXPECT_TRUE(stationary->isChecked());
    stationary->click();
    EXPECT_EQ(s.state.Max_Non_Move, 0);
    stationary->click();
    EXPECT_EQ(s.state.Max_Non_Move, 180);

    s.Control<QCheckBox>("Cylinder", "cft")->click();
    EXPECT_EQ(s.state.Check_For_Takeoff, "N");

    // Auto Score ties the tracks together and takes Accept away; unticking
    // Check2 gives both back (Accept with a score on screen).
    auto* accept = s.Control("Cylinder", "Accept");
    EXPECT_FALSE(accept->isEnabled()); // nothing scored yet
    s.Score("00001TRK.csv");
    ASSERT_TRUE(accept->isEnabled());
    auto* multitrack = s.Control<QCheckBox>("Cylinder", "multitrack");
    EXPECT_FALSE(s.Control("Cylinder", "aredo")->isEnabled());
    s.Control<QCheckBox>("Cylinder", "EnableAutoRedo")->click();
    s.Control<QCheckBox>("Cylinder", "aredo")->click();
    s.Control<QCheckBox>("Cylinder", "ascore")->click();
    EXPECT_TRUE(multitrack->isChecked());
    EXPECT_FALSE(multitrack->isEnabled());
    EXPECT_FALSE(accept->isEnabled());
    EXPECT_FALSE(s.Control("Cylinder", "ptfr")->isHidden());
    s.Control<QCheckBox>("Cylinder", "EnableAutoRedo")->click();
    EXPECT_EQ(s.state.Auto_Redo, "N");
    EXPECT_EQ(s.state.Auto_Score, "N");
    EXPECT_TRUE(accept->isEnabled());
    EXPECT_TRUE(multitrack->isEnabled());
    EXPECT_FALSE(s.Control("Cylinder", "ascore")->isEnabled());
}

struct Button_Case {
    const char* task_type;
    const char* button;
    const char* caption;
};

class Scoring_Buttons : public ::testing::TestWithParam<Button_Case> {};

INSTANTIATE_TEST_SUITE_P(Types, Scoring_Buttons,
                         ::testing::Values(Button_Case{"G", "option3", "Score Goal based Task"},
                                           Button_Case{"O", "opnxc", "Open XC + SS + TPs"},
                                           Button_Case{"H", "opnxc", "Heading"},
                                           Button_Case{"A", "opnxc", "Axis+SS"},
                                           Button_Case{"F", "opnxc", "Free "}));

TEST_P(Scoring_Buttons, TheTaskTypeChoosesTheButton) {
    Scoring_Shell s;
    s.Load();
    s.state.Task_Type = GetParam().task_type;
    ASSERT_NE(s.Open_Cylinder(), nullptr);
    const std::string other = std::string(GetParam().button) == "option3" ? "opnxc" : "option3";
    auto* used = s.Control<QPushButton>("Cylinder", GetParam().button);
    EXPECT_TRUE(used->isVisible() && used->isEnabled());
    EXPECT_EQ(From_Q(used->text()), GetParam().caption);
    EXPECT_FALSE(s.Control("Cylinder", other)->isEnabled());

    // Without a file selected the button only points at the list.
    used->click();
    EXPECT_EQ(From_Q(s.Control("Cylinder", "filPilot")->toolTip()),
              " Please Select a Pilot Track ");
    EXPECT_EQ(s.Control<QListWidget>("Cylinder", "Cyl_List1")->count(), 0);
}

TEST(Cylinder, OpeningWithoutPilotDataOrTaskTellsTheOperator) {
    {
        Scoring_Shell s;
        s.Load();
        std::filesystem::remove_all(s.Pilotdata());
        EXPECT_EQ(s.Open_Cylinder(), nullptr);
        EXPECT_EQ(s.host.Window("Cylinder"), nullptr);
        ASSERT_EQ(s.prompter.Log.size(), 1u);
        EXPECT_EQ(s.prompter.Log[0].Title, "No Pilotdata");
    }
    {
        Scoring_Shell s;
        s.Load();
        s.state.Task_Loaded = False_Flag;
        ASSERT_NE(s.Open_Cylinder(), nullptr);
        ASSERT_EQ(s.prompter.Log.size(), 1u);
        EXPECT_EQ(s.prompter.Log[0].Text,
                  "No Task has been loaded to analyze a pilot track\r\n Use Menu SETUP/TASK/LOAD");
        EXPECT_FALSE(s.Control("Cylinder", "option3")->isEnabled());
    }
}

// Opened for the pilot just downloaded in auto mode: the list holds his
// file alone, which has been scored by the time the window shows.
TEST(Cylinder, AutoModeScoresTheCurrentPilotOnOpening) {
    Scoring_Shell s;
    s.Load();
    s.state.Auto_Mode = "Y";
    s.state.Auto_Redo = "Y";
    s.state.Current_Pilot.Pilot_Number = 3;
    ASSERT_NE(s.Open_Cylinder(), nullptr);
    EXPECT_EQ(s.state.Auto_Redo, "N");
    EXPECT_EQ(test::List_Lines(s.Control<QListWidget>("Cylinder", "filPilot")),
              std::vector<std::string>{"00003TRK.csv"});
    const auto lines = test::List_Lines(s.Control<QListWidget>("Cylinder", "Cyl_List1"));
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), " Pilot 3 scores 38.031 kms ") != lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_EQ(From_Q(s.host.Window("Cylinder")->windowTitle()),
              "  file count 1 Pilot 3 " + std::string(20, ' '));
    // The operator accepts the score by hand: the load step's click on the
    // one file listed is that same file, which keeps the score acceptable.
    auto* accept = s.Control<QPushButton>("Cylinder", "Accept");
    EXPECT_TRUE(accept->isEnabled());
    accept->click();
    const auto pins = Read_File(Join(s.Task(), Pinfile_CSV_Name));
    ASSERT_TRUE(pins);
    EXPECT_EQ(pins->substr(0, 2), "3,");
}

// For review, not compared: the scoring window and the task map after a
// pilot's score, as PNG files beside the test executables.
TEST(Cylinder, ReviewPicturesOfTheWindowAndTheMap) {
    Scoring_Shell s;
    s.Load();
    s.Score("00002TRK.csv");
    ASSERT_NE(s.Map(), nullptr);
    const std::string folder = test::Review_Folder();
    EXPECT_TRUE(s.host.Window("Cylinder")->grab().save(To_Q(folder + "/Cylinder.png")));
    EXPECT_TRUE(s.Map()->grab().save(To_Q(folder + "/Task_Draw.png")));
    EXPECT_TRUE(s.Map()->Picture().Save_Png(folder + "/Task_Draw_picture.png"));
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
