// Score up to the cursor, as the operator meets it: a pilot scored in the
// scoring window, the full-screen zoom in distance mode, a Shift click on
// the map. The questions in order, the activity-log and problem-log
// records written only after the last Yes, the changed result of the
// scoring window's walk (the flight up to the chosen row kept, that row
// missed by the cursor's distance), its scoring and Accept buttons off, and
// Accept refusing the pilot afterwards.
#include "display_fixture.h"

#include "core/files.h"
#include "core/geodesy.h"
#include "core/records.h"
#include "display/cursor_score.h"
#include "display/full_screen_zoom.h"
#include "display/ui/full_screen_zoom_window.h"
#include "scoring/accept.h"
#include "scoring/score_file.h"
#include "support/qt_app.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

namespace qv {
namespace {

using test::Display_Shell;

struct Cursor_Score_Test : ::testing::Test {
    Display_Shell s;

    void SetUp() override {
        s.Load();
        s.state.Use_Race = "N";
    }
    // Scores the first pilot file whose pilot reaches goal (or not).
    std::string Score_Pilot(bool in_goal) {
        for (int n = 1; n <= 6; ++n) {
            const std::string file = "0000" + std::to_string(n) + "TRK.csv";
            s.Score(file);
            if (static_cast<bool>(s.state.Current_Pilot.In_Goal) == in_goal) return file;
        }
        ADD_FAILURE() << "no pilot " << (in_goal ? "in" : "out of") << " goal";
        return {};
    }
    FullScreenZoom* Open_Zoom() {
        const Lat_Lon c = s.state.Task_Row_Table[2].Position;
        test::Box_Around(s.state, s.Offset(c, -6, -6), s.Offset(c, 6, 6));
        s.host.Show_Window("FullScreenZoom");
        s.Click("FullScreenZoom", "dist");
        s.Control<QListWidget>("FullScreenZoom", "List1")->setCurrentRow(2);
        return qobject_cast<FullScreenZoom*>(s.host.Window("FullScreenZoom"));
    }
    // A Shift click 1.5 km south of the chosen row's point.
    void Shift_Click(FullScreenZoom* w) {
        const Map_Point q =
            Local_Km_Point(s.state, s.Offset(s.state.Task_Row_Table[2].Position, -1.5, 0));
        Canvas& c = w->Picture();
        const QPointF at = c.To_Pixel(q.X, q.Y);
        QMouseEvent move(QEvent::MouseMove, at, c.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::ShiftModifier);
        QCoreApplication::sendEvent(&c, &move);
        QMouseEvent press(QEvent::MouseButtonPress, at, c.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&c, &press);
    }
    std::string Question(double km) const {
        return Cursor_Score_Question(km, s.state.Task_Row_Table[2].Waypoint_Name);
    }
    bool Logged() const {
        const auto log = Read_File(s.dir.File("comp/qvlog.csv"));
        return log && log->find("CURSORSCORE") != std::string::npos;
    }
    bool Problem_Logged() const { return File_Exists(s.dir.File("comp/TASK01/problem.csv")); }
    std::vector<std::string> Result_Lines() {
        return test::List_Lines(s.Control<QListWidget>("Cylinder", "Cyl_List1"));
    }
};

TEST_F(Cursor_Score_Test, ANoLeavesNoRecordTheScoreAndThePictureAsTheyWere) {
    Score_Pilot(false);
    const auto lines_before = Result_Lines();
    FullScreenZoom* w = Open_Zoom();
    ASSERT_NE(w, nullptr);
    const Pilot_State before = s.state.Current_Pilot;
    const QImage picture = w->Picture().Image();
    s.prompter.Log.clear();
    s.prompter.Answer_Message(Answer::No);
    Shift_Click(w);
    ASSERT_EQ(s.prompter.Texts(), std::vector<std::string>{Question(w->Cursor_Distance())});
    EXPECT_EQ(s.prompter.Log[0].Buttons_Shown, Buttons::Yes_No);
    EXPECT_NEAR(w->Cursor_Distance(), 1.5, 0.02);
    EXPECT_FALSE(Logged());
    EXPECT_FALSE(Problem_Logged());
    EXPECT_EQ(s.state.Current_Pilot, before);
    EXPECT_EQ(Result_Lines(), lines_before);
    // Closest line and cursor line were each drawn twice with the
    // exclusive-or pen: the picture is exactly as before.
    EXPECT_EQ(w->Picture().Image(), picture);
    EXPECT_TRUE(s.Control<QPushButton>("Cylinder", "option3")->isEnabled());
}

TEST_F(Cursor_Score_Test, AYesRecordsTheEventRescoresThePilotAndAcceptRefusesHim) {
    Score_Pilot(false);
    const Integer pilot = s.state.Current_Pilot.Pilot_Number;
    const auto lines_before = Result_Lines();
    FullScreenZoom* w = Open_Zoom();
    ASSERT_NE(w, nullptr);
    s.prompter.Log.clear();
    s.prompter.Answer_Message(Answer::Yes);
    Shift_Click(w);
    const double km = w->Cursor_Distance();
    ASSERT_EQ(s.prompter.Texts(), std::vector<std::string>{Question(km)});

    // The score state: put at the cursor, short of row 2.
    const Pilot_State& p = s.state.Current_Pilot;
    const std::string text = Cursor_Score_Text(km, s.state.Task_Row_Table[2].Waypoint_Name);
    EXPECT_EQ(text.substr(0, 46), " Scoring pilot up to cursor position 001.500 k");
    EXPECT_EQ(p.Target_Index, 2);
    EXPECT_DOUBLE_EQ(p.Missed_By, km);
    EXPECT_DOUBLE_EQ(p.Closest_Distance[2], km);
    EXPECT_EQ(p.SS_State, 1);
    EXPECT_TRUE(p.Airborne);
    EXPECT_LT(Get_Distance(p.Cursor_Point, s.Offset(s.state.Task_Row_Table[2].Position, -1.5, 0)),
              0.02);

    // The records.
    EXPECT_TRUE(Logged());
    const auto problem = Read_Lines(s.dir.File("comp/TASK01/problem.csv"));
    ASSERT_TRUE(problem);
    ASSERT_EQ(problem->size(), 1u);
    const auto fields = Read_Record(problem->front());
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_TRUE(fields[0].Date());
    EXPECT_EQ(fields[2].Number(), pilot);
    EXPECT_EQ(fields[3].Text.size(), 20u);
    EXPECT_EQ(fields[4].Text, text);

    // The walk shows the changed result; scoring and Accept are off.
    // The walk shows the changed result: the flight kept up to the chosen
    // row, which is now missed by the cursor's distance.
    const auto after = Result_Lines();
    auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(lines_before, " Accepted Turnpoint 1"));
    EXPECT_FALSE(has(after, " Accepted Turnpoint 1"));
    EXPECT_TRUE(has(after, " Missed TP 1"));
    EXPECT_TRUE(has(after, " BY 1.500 KMS "));
    EXPECT_EQ(after.front(), lines_before.front()); // the take-off as scored
    EXPECT_LT(s.state.Current_Pilot.Distance, 38.031);
    EXPECT_GT(s.state.Current_Pilot.Distance, 10.0);
    EXPECT_FALSE(s.Control<QPushButton>("Cylinder", "option3")->isEnabled());
    auto* accept = s.Control<QPushButton>("Cylinder", "Accept");
    EXPECT_FALSE(accept->isEnabled());
    // Given back, Accept refuses the pilot and asks for scoring by hand.
    accept->setEnabled(true);
    s.prompter.Log.clear();
    accept->click();
    ASSERT_FALSE(s.prompter.Texts().empty());
    EXPECT_EQ(s.prompter.Texts().front(), Problem_Pilot_Message(s.state));
    EXPECT_FALSE(File_Exists(s.dir.File("comp/TASK01/Pinfile.csv")));
}

// The buttons stay off for the pilot scored up to the cursor only: the
// next pilot chosen is scored and accepted as usual.
TEST_F(Cursor_Score_Test, AfterACursorScoreTheNextPilotIsScoredAndAccepted) {
    const std::string cursor_file = Score_Pilot(false);
    FullScreenZoom* w = Open_Zoom();
    ASSERT_NE(w, nullptr);
    s.prompter.Answer_Message(Answer::Yes);
    Shift_Click(w);
    auto* option3 = s.Control<QPushButton>("Cylinder", "option3");
    auto* accept = s.Control<QPushButton>("Cylinder", "Accept");
    ASSERT_FALSE(option3->isEnabled());
    // Auto Score ticked and unticked gives Accept back only for a pilot
    // whose score may be accepted.
    s.Click("Cylinder", "EnableAutoRedo");
    s.Click("Cylinder", "aredo");
    s.Click("Cylinder", "ascore");
    s.Click("Cylinder", "ascore");
    s.Click("Cylinder", "EnableAutoRedo");
    EXPECT_FALSE(accept->isEnabled());

    const std::string next = cursor_file == "00001TRK.csv" ? "00005TRK.csv" : "00001TRK.csv";
    s.Select(next);
    EXPECT_TRUE(option3->isEnabled());
    EXPECT_FALSE(accept->isEnabled()); // nothing of this pilot scored yet
    s.prompter.Log.clear();
    s.Click("Cylinder", "option3");
    const Integer pilot = s.state.Current_Pilot.Pilot_Number;
    EXPECT_EQ(pilot, Pilot_Number_From_File(next));
    ASSERT_TRUE(accept->isEnabled());
    accept->click();
    EXPECT_TRUE(s.prompter.Texts().empty()) << s.prompter.Texts().front();
    const auto pins = Read_Lines(s.dir.File("comp/TASK01/Pinfile.csv"));
    ASSERT_TRUE(pins);
    ASSERT_EQ(pins->size(), 1u);
    EXPECT_EQ(Read_Record(pins->front()).at(0).Number(), pilot);
}

TEST_F(Cursor_Score_Test, APilotInGoalIsAskedAgainAndANoThenWritesNothing) {
    Score_Pilot(true);
    FullScreenZoom* w = Open_Zoom();
    ASSERT_NE(w, nullptr);
    // Drawing the track updates the pilot's extremes; the question changes nothing.
    const Pilot_State before = s.state.Current_Pilot;
    s.prompter.Log.clear();
    s.prompter.Answer_Message(Answer::Yes).Answer_Message(Answer::No);
    Shift_Click(w);
    EXPECT_EQ(s.prompter.Texts(), (std::vector<std::string>{Question(w->Cursor_Distance()),
                                                            Cursor_Score_Goal_Question}));
    EXPECT_FALSE(Logged());
    EXPECT_FALSE(Problem_Logged());
    EXPECT_EQ(s.state.Current_Pilot, before);

    // Yes to both: recorded and no longer in goal.
    s.prompter.Log.clear();
    s.prompter.Answer_Message(Answer::Yes).Answer_Message(Answer::Yes);
    Shift_Click(w);
    EXPECT_EQ(s.prompter.Texts().size(), 2u);
    EXPECT_TRUE(Logged());
    EXPECT_TRUE(Problem_Logged());
    EXPECT_FALSE(s.state.Current_Pilot.In_Goal);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
