// The scoring window over long tracks and many pilots, offscreen, through
// its named controls: a track that writes thousands of analysis lines shows
// every one of them, in order, with the last in view; a batch run keeps no
// task map of the pilots it has done.
#include "scoring_ui_fixture.h"

#include "core/pilot_files.h"
#include "core/track_file.h"
#include "scoring/score_file.h"
#include "support/qt_app.h"

#include <QApplication>
#include <QPushButton>

#include <cmath>

namespace qv {
namespace {

using test::Scoring_Shell;

// Pilot 7 takes off from the fixture task's take-off at 11:10 and flies a
// straight line north-east for `fixes` seconds, 8 m a second for two fixes
// and 30 m (108 km/h, above the task's MAX_SPEED of 80) for the third.
void Write_Fast_Track(Scoring_Shell& s, int fixes) {
    std::string text;
    double km = 0;
    for (int k = 0; k < fixes; ++k) {
        if (k > 0) km += (k % 3 == 2) ? 0.030 : 0.008;
        const double north = km * 0.6, east = km * 0.8;
        Append_Track_Line(text, Track_Line{-25.705 + north / 111.2,
                                           28.189 + east / (111.2 * std::cos(25.705 / 57.2958)),
                                           506254800 + 600 + k, k == 0, 1500.0f});
    }
    s.dir.Write("comp/TASK01/PILOTDATA/" + Five_Digit_Number(7) + "TRK.csv", text);
}

TEST(Cylinder_Long_Track, EveryAnalysisLineIsShownInOrderWithTheLastInView) {
    Scoring_Shell s;
    s.Load();
    Write_Fast_Track(s, 9000);
    const Program_State before = s.state;
    s.Score("00007TRK.csv");
    QApplication::processEvents();

    // The engine's own lines for the same file, kept in memory.
    Program_State engine_state = before;
    engine_state.Current_Pilot.Pilot_Number = 7;
    test::Test_Services seams;
    Memory_Message_List engine_lines;
    No_Drawing no_map;
    Scan_Context ctx{engine_state, engine_lines, seams.services, no_map};
    Score_Track_File(ctx, s.Pilotdata(), "00007TRK.csv", nullptr);
    const auto speed_lines = std::count_if(
        engine_lines.Lines.begin(), engine_lines.Lines.end(),
        [](const std::string& l) { return l.rfind("SPEED is ", 0) == 0; });
    ASSERT_GT(speed_lines, 2500);

    // Read as the box holds it after the event loop's turn.
    auto* analist = s.Control<QListWidget>("Cylinder", "analist");
    ASSERT_NE(analist, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < analist->count(); ++i)
        shown.push_back(From_Q(analist->item(i)->text()));
    EXPECT_EQ(shown, engine_lines.Lines);
    const QRect last = analist->visualItemRect(analist->item(analist->count() - 1));
    EXPECT_TRUE(analist->viewport()->rect().contains(last.center()));

    // Scored again, the list holds this score's lines only.
    s.Click("Cylinder", "option3");
    EXPECT_EQ(test::List_Lines(analist), engine_lines.Lines);
}

// Each pilot of a run closes the task map: the closed map (its picture and
// every line drawn on it) goes at once, not when the run ends.
TEST(Cylinder_Long_Track, ABatchRunKeepsNoTaskMapOfThePilotsDone) {
    Scoring_Shell s;
    s.Load();
    s.state.Auto_Redo = "Y";
    s.state.Auto_Score = "Y";
    s.state.Pause_Time = 0;
    ASSERT_NE(s.Open_Cylinder(), nullptr);
    s.Select("00001TRK.csv");
    std::vector<int> maps_at_pause;
    s.clock.During_Pause = [&] {
        int maps = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Task_Draw") ++maps;
        maps_at_pause.push_back(maps);
    };
    s.Click("Cylinder", "option3");
    // Six pilots, and only the one being shown has its map.
    EXPECT_EQ(maps_at_pause, std::vector<int>(6, 1));
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
