// End to end: simulated receivers on the far ends of pseudo-terminals,
// identified through the real serial layer (QSerialPort) on worker threads.
#include "instruments/garmin/garmin_download.h"
#include "instruments/garmin/garmin_identify.h"
#include "instruments/serial/serial_job.h"

#include "garmin_pty_link.h"

#include "core/files.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/ui/qt_seams.h"
#include "support/doubles.h"
#include "support/garmin_simulator.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace qv::test {
namespace {

// One window's identification, run as a job on its own thread.
struct Pty_Identification : Pty_Link_Seams {
    // The pty is given a reference to sim, so sim must be declared, and so built, before it.
    explicit Pty_Identification(const Simulated_Receiver& r) : sim(r), pty(sim, 9600) {}

    Garmin_Simulator sim;
    Pty_Instrument pty;
    garmin::Garmin_Protocols protocols;
    // Written on the job's thread; read it only after the job's Wait has returned.
    bool opened = false;

    garmin::Track_Download track;
    garmin::Waypoint_Download waypoints;
    // Identification, track log and waypoints on a job, as "SCORE a Pilot".
    void Download(const garmin::Garmin_Download_Files& files,
                  garmin::Pilot_Identification& pilots) {
        pty.Start();
        Serial_Job job([&] {
            Run_Garmin_Link(*this, pty.Device(), [&](garmin::Garmin_Link& link) {
                garmin::Identify_Garmin(link, protocols);
                track = garmin::Download_Garmin_Track(link, protocols, files.Track_File_Name);
                waypoints =
                    garmin::Get_Garmin_Waypoints(link, protocols, files.Waypoint_File_Name, pilots);
            });
        });
        job.Start();
        job.Wait();
        pty.Stop();
    }

    // Returns the work without running it, so a test can start several jobs before waiting for
    // one. The function keeps a pointer to this object, which must stay in place until the job has
    // ended. Starting and stopping the pty is left to the caller.
    std::function<void()> Work() {
        return [this] {
            opened = Run_Garmin_Link(*this, pty.Device(), [this](garmin::Garmin_Link& link) {
                garmin::Identify_Garmin(link, protocols);
            });
        };
    }
};

TEST(GarminPty, IdentifiesThroughTheRealSerialPort) {
    Pty_Identification id(Receiver("eTrex"));
    ASSERT_FALSE(id.pty.Device().empty()) << "no pseudo-terminal";
    id.pty.Start();
    Serial_Job job(id.Work());
    job.Start();
    job.Wait();
    id.pty.Stop();
    ASSERT_TRUE(id.opened) << id.prompter.Texts().front();
    EXPECT_EQ(id.protocols,
              (garmin::Garmin_Protocols{301, 301, 310, 100, 108, 201, 202, 130, 215}));
    // The same bytes as on the fake port: the real serial layer adds nothing and loses nothing.
    EXPECT_EQ(Hex(id.sim.Host_Bytes),
              Hex(std::string(garmin::Product_Request) + std::string(garmin::Ack_Product_Data) +
                  std::string(garmin::Ack_Protocol_Array)));
    EXPECT_TRUE(id.prompter.Log.empty());
}

TEST(GarminPty, TwoLinksOnTwoThreadsEachIdentifyTheirOwnReceiver) {
    Pty_Identification a(Receiver("eTrex"));
    Pty_Identification b(Receiver("GPS 12"));
    // One line is noisy: its product data comes with a bad checksum once.
    b.sim.Inject(Garmin_Simulator::Fault::Corrupt_Checksum, 1);
    ASSERT_FALSE(a.pty.Device().empty() || b.pty.Device().empty()) << "no pseudo-terminal";
    a.pty.Start();
    b.pty.Start();
    // Both jobs are started before either is waited for, so the two identifications can overlap
    // and anything shared between the links would show up in the results.
    Serial_Job job_a(a.Work()), job_b(b.Work());
    job_a.Start();
    job_b.Start();
    job_a.Wait();
    job_b.Wait();
    a.pty.Stop();
    b.pty.Stop();
    EXPECT_EQ(a.protocols, (garmin::Garmin_Protocols{301, 301, 310, 100, 108, 201, 202, 130, 215}));
    EXPECT_EQ(b.protocols, (garmin::Garmin_Protocols{300, 300, 0, 100, 100, 200, 201, 77, 350}));
    EXPECT_EQ(Hex(a.sim.Host_Bytes),
              Hex(std::string(garmin::Product_Request) + std::string(garmin::Ack_Product_Data) +
                  std::string(garmin::Ack_Protocol_Array)));
    // The NAK stands between the request and the ACK, since the product data is acknowledged only
    // once its repeat has come in good. There is no ACK of an array, as the GPS 12 sends none.
    EXPECT_EQ(Hex(b.sim.Host_Bytes),
              Hex(std::string(garmin::Product_Request) + garmin::Nak_Of(255) +
                  std::string(garmin::Ack_Product_Data)));
    EXPECT_EQ(b.prompter.Texts(),
              std::vector<std::string>{" Xfer error, 2 complements does not match "});
    // The box caused by the noisy line appears only in its own window.
    EXPECT_TRUE(a.prompter.Log.empty());
    EXPECT_TRUE(a.sim.Host_Errors.empty());
    EXPECT_TRUE(b.sim.Host_Errors.empty());
    EXPECT_EQ(a.lstTask.Lines.front(), "GPS ID is 130 Software Level 215");
    EXPECT_EQ(b.lstTask.Lines.front(), "GPS ID is 77 Software Level 350");
}

// The whole road of "SCORE a Pilot" on a worker thread: identification,
// track log and waypoints, the pilot set on the GUI thread.
TEST(GarminPty, DownloadsOnAWorkerThreadSetTheCurrentPilot) {
    Pty_Identification id(Receiver("eTrex"));
    ASSERT_FALSE(id.pty.Device().empty()) << "no pseudo-terminal";
    Temp_Dir work;
    Program_State state;
    Init_QV(state, work.Str(), work.Str(), Date_Time{});
    // The index 3 goes into both file names, so each window writes files of its own.
    const auto files = garmin::Garmin_Download_Files_For(state, 3);
    EXPECT_EQ(files.Track_File_Name, work.File("trk3.csv"));
    EXPECT_EQ(files.Waypoint_File_Name, work.File("WAYPOINT3.csv"));
    Test_Services gui;
    garmin::State_Pilot_Identification pilots(state, gui.services);
    // 2^24 semicircles are 180 / 128 = 1.40625 degrees and 2^25 are 2.8125, numbers that are
    // written out exactly. The last field is true for the first point only and becomes the 1 in
    // the fourth column of the file.
    for (uint32_t t = 0; t < 3; ++t)
        id.sim.Track_Log.push_back({34, Sim_D301({1 << 24, 1 << 25, 600000000 + t,
                                                  1000.0f + static_cast<float>(t), t == 0})});
    // COMPID's identification waypoint of pilot 9: 41 N 91 E.
    id.sim.Waypoints = {
        {35, Sim_Waypoint_Data(108, {"COMPID", 489149053, 1085672289, 9.0f, "00009 ANNA"})}};
    id.Download(files, pilots);
    EXPECT_TRUE(id.track.Ready_For_Scoring());
    EXPECT_EQ(Read_File(files.Track_File_Name).value_or(""),
              "1.40625,2.8125,600000000,1,1000\r\n1.40625,2.8125,600000001,0,1001\r\n"
              "1.40625,2.8125,600000002,0,1002\r\n");
    EXPECT_EQ(id.waypoints.Status, garmin::Download_Status::Complete);
    // The number and the name both come from the comment of the COMPID waypoint: 00009 gives 9,
    // and ANNA is filled up to 20 characters.
    EXPECT_EQ(state.Current_Pilot.Pilot_Number, 9);
    EXPECT_EQ(state.Current_Pilot.Pilot_Name, Fixed("ANNA", 20));
    EXPECT_EQ(id.lstTask.Lines.back(), "Found Pilot 9 " + Fixed("ANNA", 20));
    EXPECT_TRUE(id.prompter.Log.empty());
    EXPECT_TRUE(id.sim.Host_Errors.empty());
}

// A newer receiver, strict about every ACK: two Extended Product Data
// packets before its array, then a track log with a header before each
// segment, every record acknowledged by its own id.
TEST(GarminPty, AReceiverWithExtendedProductDataDownloadsInStep) {
    Pty_Identification id(Receiver("GPSMAP 60"));
    ASSERT_FALSE(id.pty.Device().empty()) << "no pseudo-terminal";
    Temp_Dir work;
    // Five records give three lines in the file: the two headers, id 99, write nothing. The third
    // point begins the second segment, so its line has a 1 in the fourth column again.
    id.sim.Track_Log = {{99, Sim_D310("ACTIVE LOG")},
                        {34, Sim_D301({1 << 24, 1 << 25, 600000000, 1000.0f, true})},
                        {34, Sim_D301({1 << 24, 1 << 25, 600000001, 1001.0f, false})},
                        {99, Sim_D310("SEG 2")},
                        {34, Sim_D301({1 << 24, 1 << 25, 600000002, 1002.0f, true})}};
    id.sim.Waypoints = {{35, Sim_Waypoint_Data(108, {"TP01", 1 << 24, 1 << 25, 500.0f, "FIRST"})}};
    Program_State state;
    Test_Services gui;
    garmin::State_Pilot_Identification pilots(state, gui.services);
    // The file names are a temporary, which lives until Download returns, and Download waits for
    // its job.
    id.Download({work.File("trk0.csv"), work.File("WAYPOINT0.csv")}, pilots);
    EXPECT_EQ(id.protocols,
              (garmin::Garmin_Protocols{301, 301, 310, 100, 108, 201, 202, 291, 350}));
    EXPECT_TRUE(id.track.Ready_For_Scoring());
    EXPECT_EQ(Read_File(work.File("trk0.csv")).value_or(""),
              "1.40625,2.8125,600000000,1,1000\r\n1.40625,2.8125,600000001,0,1001\r\n"
              "1.40625,2.8125,600000002,1,1002\r\n");
    EXPECT_EQ(id.waypoints.Status, garmin::Download_Status::Complete);
    EXPECT_EQ(id.waypoints.Waypoints_Written, 1);
    EXPECT_TRUE(id.sim.Transfer_Acked);
    // The simulator notes what it objects to in the host's answers, so an empty list means that
    // every ACK was accepted. The message is evaluated only on failure, so front() does not meet
    // an empty list.
    EXPECT_TRUE(id.sim.Host_Errors.empty()) << id.sim.Host_Errors.front();
    EXPECT_TRUE(id.prompter.Log.empty()) << id.prompter.Texts().front();
}

TEST(GarminPty, ABusyPortIsSaidWithItsName) {
    Pty_Identification first(Receiver("GPS 12"));
    ASSERT_FALSE(first.pty.Device().empty()) << "no pseudo-terminal";
    // Takes the device first and keeps it open while the second port tries. The pty is not
    // started, because nothing is read here.
    Qt_Serial_Port holder;
    holder.Set_Comm_Port(4, first.pty.Device());
    // Open returns the reason for a failure, and no value when the port is open.
    ASSERT_FALSE(holder.Open().has_value());
    Qt_Serial_Port second;
    second.Set_Comm_Port(4, first.pty.Device());
    const auto why = second.Open();
    ASSERT_TRUE(why.has_value());
    // rfind from position 0 finds the text only at the start, so this checks the prefix; the
    // system's reason after the colon is left free.
    EXPECT_EQ(why->rfind("COM 4 (" + first.pty.Device() + "): ", 0), 0u) << *why;
    Qt_Serial_Port missing;
    missing.Set_Comm_Port(9, "/dev/qv-no-such-port");
    // A missing device has a fixed wording, so here the whole message is compared.
    EXPECT_EQ(missing.Open().value_or(""), "COM 9 (/dev/qv-no-such-port): no such port");
}

} // namespace
} // namespace qv::test

// The ports and jobs rest on Qt, so the tests are started through Run_Qt_Tests instead of the
// usual test main.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
