// The scoring windows on a laptop's 1366x768 screen, on the demo
// competition: each fits and every control can be reached.
#include "scoring_ui_fixture.h"

#include "support/qt_app.h"
#include "support/screen_fit.h"

#include <QScreen>

namespace qv {
namespace {

using test::Scoring_Shell;

TEST(Laptop_Screen, EveryScoringWindowFitsAndItsControlsCanBeReached) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    Scoring_Shell s;
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA) / ".." / ".." / "demo",
                          s.dir.Path() / "comp", std::filesystem::copy_options::recursive);
    s.Load_Copied("comp/TASK01");
    s.state.Current_Pilot.Pilot_Number = 2;
    test::Expect_Windows_Fit(s.host, {"Cylinder", "Task_Draw", "AddaProblem"});
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests_On_Screen(argc, argv, 1366, 768);
}
