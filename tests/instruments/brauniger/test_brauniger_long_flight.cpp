// A long flight (36,000 fixes, ten hours at one fix a second) from the
// Compeo2 window over a pseudo-terminal through the real serial port, with
// the line at full speed: it arrives byte for byte and is offered for
// scoring. (How it keeps pace with a real 57,600-baud line is measured in
// bench/bench_serial.)
#include "brauniger_flight.h"
#include "brauniger_window_fixture.h"
#include "formats/igc_reader.h"
#include "instruments/brauniger/ui/brauniger_track_window.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

namespace qv::test {
namespace {

TEST(BraunigerLongFlight, TenHoursArriveWholeAndAreOfferedForScoring) {
    Window_Shell shell(true);
    shell.sim.Igc_Flight = Brauniger_Flight(36000);
    shell.sim.Igc_Chunk = 256;
    shell.sim.Igc_Paced = false;
    Pty_Instrument pty(shell.sim, Pty_Instrument::Full_Speed);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    shell.dir.Write("prog/qv.ini", "[SERIAL]\r\nCOM1=" + pty.Device() + "\r\n");
    pty.Start();
    auto* w = qobject_cast<brauniger::Brauniger_Track_Window*>(shell.host.Open_Window("Compeo2"));
    ASSERT_TRUE(w);
    auto* score = w->findChild<QPushButton*>("score");
    Window_Shell::Click(w, "GETTRK");
    // Bounded only so that a hung transfer fails instead of stalling the
    // suite; the transfer itself takes well under a second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return score->isEnabled(); }, 60000))
        << shell.dir.Read("work/COMPEO.igc").size() << " of " << shell.sim.Igc_Flight.size()
        << " bytes arrived";
    w->close();
    pty.Stop();
    EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), shell.sim.Igc_Flight);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
