// A Compeo2 flight from its window against its wire time, through the real
// serial port: a simulated instrument on the far end of a pseudo-terminal
// that paces its bytes at 57,600 baud, as a real line does. "wire_ratio"
// is the time from the click to the flight offered for scoring over the
// time its bytes need on the wire (close to 1 when the download keeps pace).
// QV_SERIAL_BENCH_FIXES sets the flight's length (6,000 fixes by default;
// 36,000 is a ten-hour flight and about four minutes).
#include "instruments/brauniger/brauniger_flight.h"
#include "instruments/brauniger/brauniger_window_fixture.h"
#include "instruments/brauniger/ui/brauniger_track_window.h"
#include "support/pty_instrument.h"

#include "bench_qt_main.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

namespace {

using namespace qv;
using namespace qv::test;

void Brauniger_Track(benchmark::State& st) {
    const int fixes = qv::bench::From_Env("QV_SERIAL_BENCH_FIXES", 6000);
    for (auto _ : st) {
        Window_Shell shell(true);
        shell.sim.Igc_Flight = Brauniger_Flight(fixes);
        shell.sim.Igc_Chunk = 256;
        Pty_Instrument pty(shell.sim, 57600);
        if (pty.Device().empty()) {
            st.SkipWithError("no pseudo-terminal");
            return;
        }
        shell.dir.Write("prog/qv.ini", "[SERIAL]\r\nCOM1=" + pty.Device() + "\r\n");
        pty.Start();
        auto* w =
            qobject_cast<brauniger::Brauniger_Track_Window*>(shell.host.Open_Window("Compeo2"));
        auto* score = w ? w->findChild<QPushButton*>("score") : nullptr;
        if (!score) {
            st.SkipWithError("no Compeo2 window");
            return;
        }
        const double wire_ms = static_cast<double>(shell.sim.Igc_Flight.size()) * 10 * 1000 /
                                   57600 +
                               static_cast<double>(shell.sim.Reply_Delay_Us) / 1000;
        QElapsedTimer timer;
        timer.start();
        Window_Shell::Click(w, "GETTRK");
        while (!score->isEnabled() && timer.elapsed() < 4 * wire_ms + 10000)
            QTest::qWait(5);
        const auto elapsed = static_cast<double>(timer.elapsed());
        w->close();
        pty.Stop();
        if (shell.dir.Read("work/COMPEO.igc") != shell.sim.Igc_Flight) {
            st.SkipWithError("the flight did not arrive whole");
            return;
        }
        st.SetIterationTime(elapsed / 1000);
        st.counters["wire_ratio"] = elapsed / wire_ms;
        st.counters["wire_s"] = wire_ms / 1000;
        st.counters["fixes"] = fixes;
    }
}

BENCHMARK(Brauniger_Track)->Name("brauniger_track")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return qv::bench::Run_Qt_Benchmarks(argc, argv);
}
