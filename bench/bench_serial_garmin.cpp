// Garmin transfers against their wire time, through the real serial layer:
// a simulated receiver on the far end of a pseudo-terminal that paces its
// bytes at the baud rate, as a real line does. A transfer that keeps up
// with the line has "wire_ratio" close to 1 (the time it took over the time
// its bytes need on the wire); one that waits needlessly between packets
// shows a ratio well above 1.
//   garmin_identify an eTrex identified at 9600 baud (product data and
//                   protocol array)
//   garmin_track    a track log at 9600 baud (QV_SERIAL_BENCH_POINTS points,
//                   2,000 by default: about a minute; 10,000 is five)
//   garmin_upload   200 turnpoints into a receiver at 9600 baud, each
//                   waiting for its acknowledgement
//   garmin_nine     nine Garmin windows downloading at once against the
//                   slowest of them alone: "nine_vs_one" near 1 means the
//                   transfers run side by side; "longest_gap_ms" is the
//                   longest the event loop went without turning meanwhile.
#include "instruments/garmin/garmin_download.h"
#include "instruments/garmin/garmin_identify.h"
#include "instruments/garmin/garmin_pty_link.h"
#include "instruments/garmin/garmin_upload.h"
#include "instruments/garmin/garmin_window_fixture.h"
#include "instruments/serial/serial_job.h"

#include "core/files.h"
#include "core/text.h"
#include "support/doubles.h"
#include "support/garmin_simulator.h"
#include "support/pty_instrument.h"

#include "bench_qt_main.h"

#include <QElapsedTimer>
#include <QPushButton>

#include <filesystem>

namespace {

using namespace qv;
using namespace qv::test;

void Garmin_Identify(benchmark::State& st) {
    for (auto _ : st) {
        Garmin_Simulator sim(Receiver("eTrex"));
        Pty_Instrument pty(sim, 9600);
        if (pty.Device().empty()) {
            st.SkipWithError("no pseudo-terminal");
            return;
        }
        Pty_Link_Seams seams;
        garmin::Garmin_Protocols protocols;
        int64_t took_us = 0;
        Run_Garmin_Job(seams, pty, [&](garmin::Garmin_Link& link) {
            QElapsedTimer t;
            t.start();
            garmin::Identify_Garmin(link, protocols);
            took_us = t.nsecsElapsed() / 1000;
        });
        // The last ACK is still crossing the line as the call returns.
        const int64_t waited_for =
            pty.Bytes_Exchanged() - static_cast<int64_t>(garmin::Ack_Protocol_Array.size());
        const double wire_us = static_cast<double>(waited_for) * pty.Byte_Time_Us();
        st.SetIterationTime(static_cast<double>(took_us) / 1e6);
        st.counters["wire_ratio"] = static_cast<double>(took_us) / wire_us;
        st.counters["wire_ms"] = wire_us / 1e3;
    }
}

void Garmin_Track(benchmark::State& st) {
    const int points = qv::bench::From_Env("QV_SERIAL_BENCH_POINTS", 2000);
    for (auto _ : st) {
        Garmin_Simulator sim(Receiver("GPS 12 XL v4"));
        Load_Long_Track_Log(sim, points);
        Pty_Instrument pty(sim, 9600);
        if (pty.Device().empty()) {
            st.SkipWithError("no pseudo-terminal");
            return;
        }
        Temp_Dir work;
        Pty_Link_Seams seams;
        garmin::Track_Download d;
        int64_t took_us = 0;
        garmin::Garmin_Protocols protocols;
        protocols.TRACK_TRANSFER_PROTOCOL = 300;
        protocols.TRACK_POINT_TYPE = 300;
        Run_Garmin_Job(seams, pty, [&](garmin::Garmin_Link& link) {
            QElapsedTimer t;
            t.start();
            d = garmin::Download_Garmin_Track(link, protocols, work.File("trk0.csv"));
            took_us = t.nsecsElapsed() / 1000;
        });
        if (d.Points_Written != points) {
            st.SkipWithError("the track log did not arrive whole");
            return;
        }
        // The last ACK is still crossing the line as the call returns.
        const int64_t waited_for =
            pty.Bytes_Exchanged() - static_cast<int64_t>(garmin::Ack_Transfer_Complete.size());
        const double wire_us = static_cast<double>(waited_for) * pty.Byte_Time_Us();
        st.SetIterationTime(static_cast<double>(took_us) / 1e6);
        st.counters["wire_ratio"] = static_cast<double>(took_us) / wire_us;
        st.counters["wire_s"] = wire_us / 1e6;
        st.counters["points"] = points;
    }
}

void Garmin_Upload(benchmark::State& st) {
    constexpr int Turnpoints = 200;
    for (auto _ : st) {
        Garmin_Simulator sim(Receiver("GPS 12 XL v4")); // D103
        const std::vector<Waypoint_Record> turnpoints = Numbered_Turnpoints(Turnpoints);
        Pty_Instrument pty(sim, 9600);
        if (pty.Device().empty()) {
            st.SkipWithError("no pseudo-terminal");
            return;
        }
        Pty_Link_Seams seams;
        garmin::Upload_Result r;
        int64_t took_us = 0;
        Run_Garmin_Job(seams, pty, [&](garmin::Garmin_Link& link) {
            QElapsedTimer t;
            t.start();
            r = garmin::Upload_Garmin_Waypoints(link, 103, turnpoints);
            took_us = t.nsecsElapsed() / 1000;
        });
        if (!r.Complete || r.Sent != Turnpoints) {
            st.SkipWithError("the upload did not go in whole");
            return;
        }
        // Every byte was waited for: the last one in is the receiver's ACK.
        const double wire_us = static_cast<double>(pty.Bytes_Exchanged()) * pty.Byte_Time_Us();
        st.SetIterationTime(static_cast<double>(took_us) / 1e6);
        st.counters["wire_ratio"] = static_cast<double>(took_us) / wire_us;
        st.counters["wire_s"] = wire_us / 1e6;
        st.counters["turnpoints"] = Turnpoints;
    }
}

void Garmin_Nine(benchmark::State& st) {
    for (auto _ : st) {
        const std::vector<std::string> models(9, "eTrex");
        Garmin_Shell s(models, "N", 9600); // at a real line's pace
        const auto pilot = [](size_t i) { return static_cast<Integer>(101 + 11 * i); };
        const auto points = [](size_t i) { return 30 + 2 * static_cast<int>(i); };
        for (size_t i = 0; i < models.size(); ++i)
            s.Load_Receiver(i, pilot(i), "PILOT" + std::to_string(i), points(i));
        s.Start_Ptys();
        std::vector<garmin::GARMIN*> windows;
        for (size_t i = 0; i < models.size(); ++i) {
            windows.push_back(s.Open(i));
            if (!windows.back()) {
                st.SkipWithError("a Garmin window did not open");
                return;
            }
        }
        // Each time is the better of two runs: a shared machine may slow one.
        auto score = [&](const std::vector<size_t>& which) {
            int64_t best = 0;
            for (int run = 0; run < 2; ++run) {
                std::filesystem::remove_all(s.state.Task_Directory + "/PILOTDATA");
                std::filesystem::create_directories(s.state.Task_Directory + "/PILOTDATA");
                QElapsedTimer t;
                t.start();
                for (size_t i : which)
                    Garmin_Shell::Child<QPushButton>(windows[i], "GetData")->click();
                s.Run_Until_Idle();
                best = run == 0 ? t.elapsed() : std::min<int64_t>(best, t.elapsed());
            }
            return best;
        };
        const int64_t single = score({8}); // the longest track alone
        s.longest_gap_ms = 0;
        std::vector<size_t> all(models.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        const int64_t together = score(all);
        st.SetIterationTime(static_cast<double>(together) / 1000);
        st.counters["nine_vs_one"] = static_cast<double>(together) / static_cast<double>(single);
        st.counters["one_ms"] = static_cast<double>(single);
        st.counters["nine_ms"] = static_cast<double>(together);
        st.counters["longest_gap_ms"] = static_cast<double>(s.longest_gap_ms);
    }
}

BENCHMARK(Garmin_Identify)->Name("garmin_identify")->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Garmin_Track)->Name("garmin_track")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Garmin_Upload)->Name("garmin_upload")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Garmin_Nine)->Name("garmin_nine")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return qv::bench::Run_Qt_Benchmarks(argc, argv);
}
