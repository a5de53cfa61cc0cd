// The old scoring methods in the scoring window, offscreen, driven through
// the named controls over the fixture competition: the two buttons appear
// for a goal task once "Problem?" is pressed, score the selected track and
// show the old result display; method 2 redoes it after an override; a
// batch run scores every file with the method.
#include "scoring_ui_fixture.h"

#include "scoring/old_methods.h"
#include "scoring/score_file.h"
#include "support/qt_app.h"

#include <QPushButton>

namespace qv {
namespace {

using test::Scoring_Shell;

// What the engine gives for a track file, from the state as the window has
// it before scoring.
struct Engine_Result {
    Program_State state;
    std::vector<std::string> analist;
    Old_Score_Display display;
};

Engine_Result Engine_Score(const Program_State& before, Scoring_Method method,
                           const std::string& folder, const std::string& file) {
    Engine_Result r{before, {}, {}};
    test::Test_Services seams;
    Memory_Message_List analist;
    No_Drawing map;
    Scan_Context ctx{r.state, analist, seams.services, map};
    if (method == Scoring_Method::Fixed_Order)
        Scan_Track_Fixed_Order(ctx, folder, file);
    else
        Scan_Track_Any_Order(ctx, folder, file);
    r.display = Show_Old_Score(r.state, nullptr);
    r.analist = analist.Lines;
    return r;
}

// The verdict boxes shown, as the engine's display gives them.
void Expect_Boxes_As_Engine(QWidget* window, const Walk_Display& display) {
    std::vector<const Verdict_Box*> expected;
    for (const Verdict_Box& box : display.Boxes)
        if (box.Visible) expected.push_back(&box);
    const auto shown = test::Shown_Boxes(window);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].Name);
        EXPECT_EQ(shown[i].Name, test::Control_Name(*expected[i]));
        if (!expected[i]->Caption.empty()) {
            EXPECT_EQ(shown[i].Caption, expected[i]->Caption);
        }
        EXPECT_EQ(shown[i].Ticked, expected[i]->Ticked);
        if (expected[i]->Colour) {
            EXPECT_EQ(shown[i].Colour, Colour_Of(*expected[i]->Colour));
        }
    }
}

struct Old_Button {
    const char* Name;
    Scoring_Method Method;
};

void PrintTo(const Old_Button& b, std::ostream* os) {
    *os << b.Name;
}

class Old_Method_Button : public ::testing::TestWithParam<Old_Button> {};

INSTANTIATE_TEST_SUITE_P(Buttons, Old_Method_Button,
                         ::testing::Values(Old_Button{"Cyl_Score", Scoring_Method::Fixed_Order},
                                           Old_Button{"CylScore2", Scoring_Method::Any_Order}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(Old_Method_Button, AppearsForAGoalTaskAfterProblemAndShowsTheOldScore) {
    Scoring_Shell s;
    s.Load();
    Cylinder* w = s.Open_Cylinder();
    ASSERT_NE(w, nullptr);
    auto* button = s.Control<QPushButton>("Cylinder", GetParam().Name);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(button->isEnabled());

    s.Select("00003TRK.csv");
    s.Click("Cylinder", "problem");
    EXPECT_NE(s.host.Window("AddaProblem"), nullptr);
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(button->isEnabled());

    const Engine_Result engine =
        Engine_Score(s.state, GetParam().Method, s.Pilotdata(), "00003TRK.csv");
    button->click();
    EXPECT_EQ(w->Method(), GetParam().Method);
    EXPECT_EQ(test::List_Lines(s.Control<QListWidget>("Cylinder", "analist")), engine.analist);
    EXPECT_EQ(test::List_Lines(s.Control<QListWidget>("Cylinder", "Cyl_List1")),
              engine.display.Lines);
    Expect_Boxes_As_Engine(w, engine.display);
    EXPECT_EQ(s.state.Current_Pilot, engine.state.Current_Pilot);
    EXPECT_EQ(From_Q(w->windowTitle()), "Cylinder based Score of Pilot 3");
    auto* accept = s.Control<QPushButton>("Cylinder", "Accept");
    EXPECT_EQ(From_Q(accept->text()), engine.display.Accept_Caption);
    // Green, as the button's face or behind it.
    const QPalette& face = accept->palette();
    EXPECT_TRUE(face.color(QPalette::Button) == Colour_Of(Walk_Green) ||
                face.color(QPalette::Window) == Colour_Of(Walk_Green));
    EXPECT_FALSE(accept->isEnabled());
    // The scan's caption stays on the task map.
    ASSERT_NE(s.Map(), nullptr);
    EXPECT_EQ(From_Q(s.Map()->windowTitle()),
              (GetParam().Method == Scoring_Method::Any_Order ? " " : "") +
                  std::string("RACE_TASK_ID 101 TASK 1 PILOT 3"));
    // Only method 2's score can be redone.
    auto* redo = s.Control<QPushButton>("Cylinder", "Redo");
    EXPECT_EQ(!redo->isHidden() && redo->isEnabled(),
              GetParam().Method == Scoring_Method::Any_Order);

    // Choosing another file puts the buttons out of use again.
    s.Select("00001TRK.csv");
    EXPECT_FALSE(button->isEnabled());
}

TEST(Old_Methods_Window, NoOldMethodsForADistanceTask) {
    Scoring_Shell s;
    s.Load(test::Race_Competition, 2);
    ASSERT_NE(s.Open_Cylinder(), nullptr);
    s.Click("Cylinder", "problem");
    for (const char* name : {"Cyl_Score", "CylScore2"}) {
        auto* button = s.Control<QPushButton>("Cylinder", name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isHidden()) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
}

TEST(Old_Methods_Window, AnyOrderScoreIsRedoneAfterAnOverride) {
    Scoring_Shell s;
    s.Load();
    ASSERT_NE(s.Open_Cylinder(), nullptr);
    s.Select("00001TRK.csv");
    s.Click("Cylinder", "problem");
    s.Click("Cylinder", "CylScore2");
    ASSERT_TRUE(s.state.Current_Pilot.In_Goal);
    const double whole = s.state.Current_Pilot.Distance;

    // Turnpoint box 2 judges turnpoint 2 of the turnpoint table.
    auto* tp2 = s.Control<QCheckBox>("Cylinder", "tpcheck(2)");
    ASSERT_TRUE(tp2 && tp2->isVisible() && tp2->isChecked());
    tp2->click();
    EXPECT_EQ(s.state.Current_Pilot.Turnpoint_Accepted[2], False_Flag);
    EXPECT_EQ(s.state.Current_Pilot.Turnpoint_Accepted[1], True_Flag);
    Program_State expected = s.state;
    const Old_Score_Display redone = Show_Old_Score(expected, nullptr);
    s.Click("Cylinder", "Redo");
    const auto lines = test::List_Lines(s.Control<QListWidget>("Cylinder", "Cyl_List1"));
    EXPECT_EQ(lines, redone.Lines);
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Missed TP 2") != lines.end());
    EXPECT_LT(s.state.Current_Pilot.Distance, whole);
}

TEST(Old_Methods_Window, BatchRunScoresEveryFileWithTheMethod) {
    Scoring_Shell s;
    s.Load();
    Cylinder* w = s.Open_Cylinder();
    ASSERT_NE(w, nullptr);
    s.Click("Cylinder", "EnableAutoRedo");
    s.Click("Cylinder", "aredo");
    ASSERT_EQ(s.state.Auto_Redo, "Y");
    s.Select("00001TRK.csv");
    s.Click("Cylinder", "problem");
    for (int i = 0; i < 6; ++i)
        s.prompter.Answer_Message(Answer::No); // each score shown, none accepted
    s.Click("Cylinder", "CylScore2");
    EXPECT_TRUE(s.prompter.Script_Empty());
    int asked = 0;
    for (const auto& q : s.prompter.Log)
        if (q.Text == " Accept the Score?") {
            ++asked;
            EXPECT_EQ(q.Title, "Accept?");
        }
    EXPECT_EQ(asked, 6);
    // The last file's old score is on screen, its pilot from the file name.
    const Engine_Result engine =
        Engine_Score(s.state, Scoring_Method::Any_Order, s.Pilotdata(), "00006TRK.csv");
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 6);
    EXPECT_EQ(test::List_Lines(s.Control<QListWidget>("Cylinder", "Cyl_List1")),
              engine.display.Lines);
    EXPECT_TRUE(s.Control<QPushButton>("Cylinder", "Redo")->isHidden());
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
