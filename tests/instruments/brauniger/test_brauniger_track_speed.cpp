// A long flight (36,000 fixes, ten hours at one fix a second) from the
// Compeo2 window over a pseudo-terminal at 57600 baud through the real
// serial port: the download keeps pace with the line, ending within 5% of
// the time its bytes take on the wire.
#include "brauniger_flight.h"
#include "brauniger_window_fixture.h"
#include "formats/igc_reader.h"
#include "instruments/brauniger/ui/brauniger_track_window.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QElapsedTimer>

namespace qv::test {
namespace {

TEST(BraunigerTrackSpeed, LongFlightWithinFivePercentOfItsWireTime) {
    Window_Shell shell(true);
    shell.sim.Igc_Flight = Brauniger_Flight(36000);
    shell.sim.Igc_Chunk = 256;
    Pty_Instrument pty(shell.sim, 57600);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    shell.dir.Write("prog/qv.ini", "[SERIAL]\r\nCOM1=" + pty.Device() + "\r\n");
    pty.Start();
    auto* w = qobject_cast<brauniger::Brauniger_Track_Window*>(shell.host.Open_Window("Compeo2"));
    ASSERT_TRUE(w);
    auto* score = w->findChild<QPushButton*>("score");
    const double wire_ms = static_cast<double>(shell.sim.Igc_Flight.size()) * 10 * 1000 / 57600 +
                           static_cast<double>(shell.sim.Reply_Delay_Us) / 1000;
    QElapsedTimer timer;
    timer.start();
    Window_Shell::Click(w, "GETTRK");
    while (!score->isEnabled() && timer.elapsed() < 2 * wire_ms)
        QTest::qWait(20);
    const auto elapsed = static_cast<double>(timer.elapsed());
    ASSERT_TRUE(score->isEnabled());
    EXPECT_LE(elapsed, 1.05 * wire_ms) << "wire time " << wire_ms << " ms";
    w->close();
    pty.Stop();
    EXPECT_EQ(shell.dir.Read("work/COMPEO.igc"), shell.sim.Igc_Flight);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
