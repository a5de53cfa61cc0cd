// A long track log end to end: a simulated receiver on the far end of a
// pseudo-terminal at 9600 baud, downloaded through the real serial layer on
// a worker thread. The download must keep up with the line.
#include "instruments/garmin/garmin_download.h"
#include "instruments/serial/serial_job.h"

#include "garmin_pty_link.h"

#include "core/files.h"
#include "core/ui/qt_seams.h"
#include "support/doubles.h"
#include "support/garmin_simulator.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

namespace qv::test {
namespace {

TEST(GarminSpeed, TenThousandPointsTakeTheirWireTimeAt9600Baud) {
    constexpr int Points = 10000;
    Garmin_Simulator sim(Receiver("GPS 12 XL v4"));
    for (int i = 0; i < Points; ++i)
        sim.Track_Log.push_back(
            {34, Sim_D300({static_cast<int32_t>(554000000 + 37 * i),
                           static_cast<int32_t>(-90000000 - 29 * i),
                           static_cast<uint32_t>(700000000 + 2 * i), 0.0f, i == 0})});
    Pty_Instrument pty(sim, 9600);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    Temp_Dir work;
    Pty_Link_Seams seams;
    garmin::Track_Download d;
    int64_t took_us = 0;
    bool opened = false;
    garmin::Garmin_Protocols protocols;
    protocols.TRACK_TRANSFER_PROTOCOL = 300;
    protocols.TRACK_POINT_TYPE = 300;
    pty.Start();
    Serial_Job job([&] {
        opened = Run_Garmin_Link(seams, pty.Device(), [&](garmin::Garmin_Link& link) {
            QElapsedTimer t;
            t.start();
            d = garmin::Download_Garmin_Track(link, protocols, work.File("trk0.csv"));
            took_us = t.nsecsElapsed() / 1000;
        });
    });
    job.Start();
    job.Wait();
    pty.Stop();
    ASSERT_TRUE(opened) << seams.prompter.Texts().front();
    EXPECT_TRUE(d.Ready_For_Scoring());
    EXPECT_EQ(d.Points_Written, Points);
    EXPECT_EQ(Split_Lines(Read_File(work.File("trk0.csv")).value_or("")).size(),
              static_cast<size_t>(Points));
    EXPECT_TRUE(seams.prompter.Log.empty());
    EXPECT_TRUE(sim.Host_Errors.empty());
    // The last ACK is still crossing the line as the call returns.
    const int64_t waited_for =
        pty.Bytes_Exchanged() - static_cast<int64_t>(garmin::Ack_Transfer_Complete.size());
    const double wire_us = static_cast<double>(waited_for) * pty.Byte_Time_Us();
    const double ratio = static_cast<double>(took_us) / wire_us;
    std::printf("track log: %d points, %lld bytes, wire %.1f s, took %.1f s, ratio %.4f\n", Points,
                static_cast<long long>(waited_for), wire_us / 1e6,
                static_cast<double>(took_us) / 1e6, ratio);
    EXPECT_GE(ratio, 0.95); // the simulated line really runs at 9600 baud
    EXPECT_LE(ratio, 1.05);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
