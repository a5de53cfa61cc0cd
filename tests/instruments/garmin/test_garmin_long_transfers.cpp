// Long transfers end to end: a simulated receiver on the far end of a
// pseudo-terminal, reached through the real serial layer on a worker
// thread, with the line at full speed. Every point of a long track log is
// filed and every turnpoint of a long upload goes in, in order. (How they
// keep up with a real line's wire time is measured in bench/bench_serial.)
#include "instruments/garmin/garmin_download.h"
#include "instruments/garmin/garmin_upload.h"
#include "instruments/serial/serial_job.h"

#include "garmin_pty_link.h"

#include "core/files.h"
#include "core/text.h"
#include "core/track_file.h"
#include "core/ui/qt_seams.h"
#include "support/doubles.h"
#include "support/garmin_simulator.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QWidget>

#include <cmath>

namespace qv::test {
namespace {

TEST(GarminLongTransfers, EveryPointOfALongTrackLogIsFiledInOrder) {
    constexpr int Points = 3000;
    Garmin_Simulator sim(Receiver("GPS 12 XL v4"));
    Load_Long_Track_Log(sim, Points);
    Pty_Instrument pty(sim, Pty_Instrument::Full_Speed);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    Temp_Dir work;
    Pty_Link_Seams seams;
    garmin::Track_Download d;
    garmin::Garmin_Protocols protocols;
    protocols.TRACK_TRANSFER_PROTOCOL = 300;
    protocols.TRACK_POINT_TYPE = 300;
    const bool opened = Run_Garmin_Job(seams, pty, [&](garmin::Garmin_Link& link) {
        d = garmin::Download_Garmin_Track(link, protocols, work.File("trk0.csv"));
    });
    ASSERT_TRUE(opened) << seams.prompter.Texts().front();
    EXPECT_TRUE(d.Ready_For_Scoring());
    EXPECT_EQ(d.Points_Written, Points);
    const std::vector<std::string> lines =
        Split_Lines(Read_File(work.File("trk0.csv")).value_or(""));
    ASSERT_EQ(lines.size(), static_cast<size_t>(Points));
    // The first and the last point are the receiver's, in its order: the
    // longitudes fall by 29 semicircles a point.
    const auto lon = [](const std::string& line) {
        const std::optional<Track_Line> fix = Parse_Track_Line(line);
        return fix ? fix->Lon : 0.0;
    };
    EXPECT_NEAR(lon(lines.front()), -90000000 * (180.0 / 2147483648.0), 1e-5);
    EXPECT_NEAR(lon(lines.back()), (-90000000 - 29.0 * (Points - 1)) * (180.0 / 2147483648.0),
                1e-5);
    EXPECT_TRUE(seams.prompter.Log.empty());
    EXPECT_TRUE(sim.Host_Errors.empty());
}

TEST(GarminLongTransfers, EveryTurnpointOfALongUploadGoesIn) {
    constexpr int Turnpoints = 200;
    Garmin_Simulator sim(Receiver("GPS 12 XL v4")); // D103
    const std::vector<Waypoint_Record> turnpoints = Numbered_Turnpoints(Turnpoints);
    Pty_Instrument pty(sim, Pty_Instrument::Full_Speed);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    Pty_Link_Seams seams;
    garmin::Upload_Result r;
    const bool opened = Run_Garmin_Job(seams, pty, [&](garmin::Garmin_Link& link) {
        r = garmin::Upload_Garmin_Waypoints(link, 103, turnpoints);
    });
    ASSERT_TRUE(opened) << seams.prompter.Texts().front();
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Sent, Turnpoints);
    EXPECT_TRUE(seams.prompter.Log.empty());
    EXPECT_TRUE(sim.Host_Errors.empty());
    ASSERT_EQ(sim.Uploaded.size(), static_cast<size_t>(Turnpoints));
    for (int i : {0, 99, Turnpoints - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Trim_Right(sim.Uploaded[i].Ident), "T" + std::to_string(i));
        EXPECT_NEAR(sim.Uploaded[i].Lon, 6.0 - i * 0.002, 1e-6);
        EXPECT_EQ(Trim_Right(sim.Uploaded[i].Comment), "TURNPOINT " + std::to_string(i));
    }
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
