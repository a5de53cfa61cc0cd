// The display windows on a laptop's 1366x768 screen: each fits and every
// control can be reached.
#include "display_fixture.h"

#include "display/hand_tow.h"
#include "support/qt_app.h"
#include "support/screen_fit.h"

#include <QScreen>

namespace qv {
namespace {

using test::Display_Shell;

// Loads and scores a track, then sets a 5 km box, a 0.4 km zoom target and the display options, so
// that the six windows have something to show when the last call checks them. The state must be
// complete before that call.
TEST(Laptop_Screen, EveryDisplayWindowFitsAndItsControlsCanBeReached) {
    // Confirms the size asked for in main; on a larger screen the fit would prove nothing.
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    Display_Shell s;
    s.Load();
    s.state.Comp_Loaded = True_Flag;
    s.Score("00001TRK.csv");
    const Lat_Lon c = s.state.Task_Row_Table[1].Position;
    test::Box_Around(s.state, s.Offset(c, -5, -5), s.Offset(c, 5, 5));
    s.state.Zoom_Target.Centre = c;
    s.state.Zoom_Target.Radius = 0.4;
    s.state.Zoom_Target.Name = "TURNPOINT 1";
    s.state.Distance_Mode = True_Flag;
    s.state.Show_Turns = "Y";
    test::Expect_Windows_Fit(s.host, {"FullScreenZoom", "FixedZoom", "PinChart", "HandTowScore",
                                      "HandTowTrack", "HTMLForm"});
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests_On_Screen(argc, argv, 1366, 768);
}
