// The Garmin window as a scorer meets it, from the main menu on a laptop's
// 1366x768 screen, with simulated receivers on pseudo-terminals through the
// real serial layer: it fits with its captions whole, says when no GARMIN
// receiver answered and comes back in front after its question, and leaves
// the current pilot that the last waypoint download named, or none.
#include "garmin_window_fixture.h"
#include "support/qt_app.h"
#include "support/screen_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace qv::test {
namespace {

using garmin::GARMIN;

bool Has_Text(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The controls whose caption is cut, and the pairs of controls that overlap.
std::vector<std::string> Layout_Faults(QWidget* window) {
    std::vector<std::string> out;
    std::vector<QWidget*> controls;
    for (QObject* o : window->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(window)) controls.push_back(w);
    for (QWidget* c : controls) {
        const auto* label = qobject_cast<QLabel*>(c);
        const bool captioned = label || qobject_cast<QAbstractButton*>(c);
        const QSize need = c->sizeHint();
        const bool cut = label && label->wordWrap()
                             ? c->height() < c->heightForWidth(c->width())
                             : c->width() < need.width() || c->height() < need.height();
        if (captioned && cut) out.push_back(From_Q(c->objectName()) + " cut");
        for (QWidget* d : controls)
            if (c < d && c->geometry().intersects(d->geometry()))
                out.push_back(From_Q(c->objectName()) + " over " + From_Q(d->objectName()));
    }
    return out;
}

TEST(GarminWindowOnALaptop, FitsTheScreenAtItsTopRightWithEveryCaptionWhole) {
    Garmin_Shell s({"eTrex"});
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.Start_Ptys();
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    Flush_Events();
    const QRect screen = w->screen()->availableGeometry();
    ASSERT_EQ(screen.width(), 1366);
    // At the top right corner, its frame included.
    EXPECT_EQ(w->frameGeometry().right(), screen.right());
    EXPECT_EQ(w->frameGeometry().top(), screen.top());
    EXPECT_TRUE(screen.contains(w->frameGeometry()));
    EXPECT_EQ(Unreachable_Controls(w), std::vector<std::string>{});
    EXPECT_EQ(Layout_Faults(w), std::vector<std::string>{});
}

// A receiver set to NMEA answers nothing a GARMIN host can read: the window
// asks its question, comes back in front of the main window, and says that
// no GPS answered rather than naming record layouts of nobody.
TEST(GarminWindowOnALaptop, WithoutAGarminReceiverItSaysSoAndComesBackInFront) {
    Garmin_Shell s({"eTrex"});
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.receivers[0]->sim.Set_To_Nmea = true;
    s.state.Auto_Mode = "N";
    s.Start_Ptys();
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(s.prompter.Texts(),
              std::vector<std::string>{" Is the GPS connected, switched on, set to GARMIN?"});
    const std::string port = "COM 11 (" + s.receivers[0]->pty->Device() + ")";
    for (const char* button : {"GetData", "getwpt"}) {
        SCOPED_TRACE(button);
        // The operator turned to the main window meanwhile.
        s.main->activateWindow();
        Flush_Events();
        ASSERT_EQ(QApplication::activeWindow(), s.main.get());
        s.prompter.Log.clear();
        s.Child<QPushButton>(w, button)->click();
        s.Run_Until_Idle();
        Flush_Events();
        EXPECT_EQ(s.prompter.Texts(),
                  std::vector<std::string>{" Is the GPS connected, switched on, set to GARMIN?"});
        EXPECT_EQ(QApplication::activeWindow(), w);
        const std::vector<std::string> wpt = s.Lines(w, "lstGPSWpt");
        EXPECT_TRUE(
            Has_Line(wpt, " No GPS answered on " + port + ": no waypoints were downloaded "))
            << (wpt.empty() ? "" : wpt.back());
        for (const char* list : {"lstGPSTrk", "lstGPSWpt"})
            EXPECT_FALSE(Has_Text(s.Lines(w, list), "not yet supported")) << list;
    }
    const std::vector<std::string> trk = s.Lines(w, "lstGPSTrk");
    EXPECT_TRUE(Has_Line(trk, " No GPS answered on " + port + ": no track was downloaded "));
    // Only the product request went out each time: nothing more was asked.
    const std::string& host = s.receivers[0]->sim.Host_Bytes;
    EXPECT_EQ(host.find(garmin::Command_Transfer_Track), std::string::npos);
    EXPECT_EQ(host.find(garmin::Command_Transfer_Waypoints), std::string::npos);
    EXPECT_TRUE(s.Task_File("PILOTDATA/00000TRK.csv").empty());
}

// After a download that named its pilot, a download from a receiver without
// the identification waypoint leaves no pilot: through "Get WPT" and through
// "SCORE a Pilot" without a task alike.
TEST(GarminWindowOnALaptop, ADownloadWithoutTheIdentificationWaypointLeavesNoPilot) {
    Garmin_Shell s({"eTrex"});
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.state.Auto_Mode = "N";
    s.state.Task_Loaded = False_Flag;
    s.Start_Ptys();
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    Pty_Receiver& r = *s.receivers[0];
    for (const char* button : {"getwpt", "GetData"}) {
        SCOPED_TRACE(button);
        r.pty->Stop();
        s.Load_Receiver(0, 6, "FRED", 3);
        r.pty->Start();
        s.Child<QPushButton>(w, button)->click();
        s.Run_Until_Idle();
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 6);
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Name, Fixed("FRED", 20));

        r.pty->Stop();
        r.sim.Waypoints.pop_back(); // the identification waypoint
        r.pty->Start();
        s.Child<QPushButton>(w, button)->click();
        s.Run_Until_Idle();
        EXPECT_TRUE(Has_Text(s.Lines(w, "lstGPSWpt"), "TP01"));
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 0);
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Name, std::string(20, ' '));
    }
    EXPECT_TRUE(s.prompter.Log.empty()) << s.prompter.Texts().front();
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests_On_Screen(argc, argv, 1366, 768);
}
