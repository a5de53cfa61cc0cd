// The display windows as windows, on a laptop's 1366x768 screen: each fits
// and every control can be reached; a double click on the form or on the
// picture closes the views and the hand-tow scoring.
#include "display_fixture.h"

#include "support/qt_app.h"
#include "support/screen_fit.h"

#include <QMouseEvent>
#include <QScreen>

namespace qv {
namespace {

using test::Display_Shell;

// A shell with a pilot scored and a zoom box and target set, so that every
// display window opens with something to show.
struct Display_Windows : ::testing::Test {
    Display_Shell s;
    void SetUp() override;
};

constexpr std::initializer_list<const char*> Windows = {
    "FullScreenZoom", "FixedZoom", "PinChart", "HandTowScore", "HandTowTrack", "HTMLForm"};

void Display_Windows::SetUp() {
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
}

TEST_F(Display_Windows, EachFitsALaptopScreenAndItsControlsCanBeReached) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    test::Expect_Windows_Fit(s.host, Windows);
}

TEST_F(Display_Windows, ADoubleClickClosesEachButTheWebSiteWindow) {
    for (const bool on_picture : {false, true}) {
        for (const char* name : Windows) {
            if (std::string(name) == "HTMLForm") continue;
            SCOPED_TRACE(std::string(name) + (on_picture ? " picture" : " form"));
            QWidget* w = s.host.Open_Window(name);
            ASSERT_NE(w, nullptr);
            QWidget* target = w;
            if (on_picture) {
                target = w->findChild<QWidget*>("picture");
                if (!target) continue; // HandTowScore has no picture
            }
            const QPointF at(3, 3);
            QMouseEvent click(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &click);
            test::Flush_Events();
            EXPECT_EQ(s.host.Window(name), nullptr);
        }
    }
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests_On_Screen(argc, argv, 1366, 768);
}
