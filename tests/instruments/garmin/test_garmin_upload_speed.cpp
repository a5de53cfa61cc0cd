// A full turnpoint upload end to end: a simulated receiver on the far end
// of a pseudo-terminal at 9600 baud, loaded through the real serial layer
// on a worker thread. Each waypoint waits for its acknowledgement, and the
// whole upload must still keep up with the line.
#include "instruments/garmin/garmin_upload.h"
#include "instruments/serial/serial_job.h"

#include "garmin_pty_link.h"

#include "core/text.h"
#include "core/ui/qt_seams.h"
#include "support/doubles.h"
#include "support/garmin_simulator.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>

namespace qv::test {
namespace {

TEST(GarminUploadSpeed, TwoHundredTurnpointsTakeTheirWireTimeAt9600Baud) {
    constexpr int Turnpoints = 200;
    Garmin_Simulator sim(Receiver("GPS 12 XL v4")); // D103
    std::vector<Waypoint_Record> turnpoints;
    for (int i = 0; i < Turnpoints; ++i) {
        Waypoint_Record w;
        w.Name = Fixed("T" + std::to_string(i), 6);
        w.Position = {45.0 + i * 0.001, 6.0 - i * 0.002};
        w.Comment = Fixed("TURNPOINT " + std::to_string(i), 40);
        w.Altitude = static_cast<float>(1000 + i);
        turnpoints.push_back(w);
    }
    Pty_Instrument pty(sim, 9600);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    Pty_Link_Seams seams;
    garmin::Upload_Result r;
    int64_t took_us = 0;
    bool opened = false;
    pty.Start();
    Serial_Job job([&] {
        opened = Run_Garmin_Link(seams, pty.Device(), [&](garmin::Garmin_Link& link) {
            QElapsedTimer t;
            t.start();
            r = garmin::Upload_Garmin_Waypoints(link, 103, turnpoints);
            took_us = t.nsecsElapsed() / 1000;
        });
    });
    job.Start();
    job.Wait();
    pty.Stop();
    ASSERT_TRUE(opened) << seams.prompter.Texts().front();
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Sent, Turnpoints);
    EXPECT_TRUE(seams.prompter.Log.empty());
    EXPECT_TRUE(sim.Host_Errors.empty());
    ASSERT_EQ(sim.Uploaded.size(), static_cast<size_t>(Turnpoints));
    EXPECT_NEAR(sim.Uploaded.back().Lon, 6.0 - 199 * 0.002, 1e-6);
    // Every byte was waited for: the last one in is the receiver's ACK of
    // the transfer-complete packet.
    const double wire_us = static_cast<double>(pty.Bytes_Exchanged()) * pty.Byte_Time_Us();
    const double ratio = static_cast<double>(took_us) / wire_us;
    std::printf(
        "waypoint upload: %d turnpoints, %lld bytes, wire %.1f s, took %.1f s, ratio %.4f\n",
        Turnpoints, static_cast<long long>(pty.Bytes_Exchanged()), wire_us / 1e6,
        static_cast<double>(took_us) / 1e6, ratio);
    EXPECT_GE(ratio, 0.95); // the simulated line really runs at 9600 baud
    EXPECT_LE(ratio, 1.05);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
