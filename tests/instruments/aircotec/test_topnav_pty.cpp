// End to end: the simulated Top Navigator on the far end of a
// pseudo-terminal, one download per format through the real serial layer
// (QSerialPort) on a worker thread, then filed on the GUI thread.
#include "instruments/aircotec/topnav_downloads.h"
#include "instruments/aircotec/topnav_waypoints.h"
#include "instruments/serial/qt_serial_port.h"
#include "instruments/serial/serial_job.h"

#include "core/ui/qt_seams.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"
#include "topnav_fixture.h"
#include <QWidget>

#include <functional>

namespace qv::test {
namespace {

using aircotec::Topnav_Format;

// Runs work on a link through the real serial layer, on a job's thread,
// to the instrument on the far end of a pseudo-terminal; the texts of the
// boxes the job showed.
std::vector<std::string> Run_On_Pty(Simulated_Instrument& instrument, int baud,
                                    const std::function<void(aircotec::Topnav_Link&)>& work) {
    Pty_Instrument pty(instrument, baud);
    if (pty.Device().empty()) {
        ADD_FAILURE() << "no pseudo-terminal";
        return {};
    }
    Scripted_Prompter job_prompter;
    Memory_Message_List List1;
    System_Clock clock;
    Serial_Job job([&] {
        Qt_Serial_Port port;
        aircotec::Topnav_Services services;
        services.prompter = &job_prompter;
        services.List1 = &List1;
        services.clock = &clock;
        aircotec::Topnav_Link link(port, services);
        link.Port_Number = 4;
        link.Device = pty.Device();
        link.Baud_Rate = baud;
        work(link);
    });
    pty.Start();
    job.Start();
    job.Wait();
    pty.Stop();
    return job_prompter.Texts();
}

TEST(TopnavPty, EachFormatDownloadsThroughTheRealSerialPortAndIsFiled) {
    struct Case {
        Topnav_Format Format;
        Sim_Flight Flight;
        int Baud;
        const char* Work_File;
        bool Flow; // the instrument's own XOFF and XON on the line
    };
    const Case cases[] = {
        {Topnav_Format::PWC, Make_Flight("PWC", 46.5, 8.05, 40, 10, At(11, 15, 0)), 19200,
         "work/tntrk.csv", false},
        {Topnav_Format::TNC, Make_Flight("TNC", 21.3, -157.8, 35, 1, At(23, 59, 50)), 9600,
         "work/tntrk.csv", false},
        {Topnav_Format::MXP, Make_Flight("MXP", -33.5, -70.6, 30, 2, At(14, 0, 0)), 57600,
         "work/mxptrk.csv", false},
        {Topnav_Format::PWC, Make_Flight("PWC, XON XOFF", -21.2, -175.2, 12, 10, At(10, 0, 0)),
         19200, "work/tntrk.csv", true},
        {Topnav_Format::TNC, Make_Flight("TNC, XON XOFF", 21.3, -157.8, 35, 1, At(9, 0, 0)), 9600,
         "work/tntrk.csv", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flight.Name);
        Topnav_Competition comp;
        const std::string stream = c.Format == Topnav_Format::PWC   ? Sim_Pwc(c.Flight, c.Flow)
                                   : c.Format == Topnav_Format::TNC ? Sim_Tnc(c.Flight, 30, c.Flow)
                                                                    : Sim_Mxp(c.Flight, c.Flow);
        Topnav_Simulator sim(stream, c.Baud);
        sim.Press_Delay_Us = 300000; // the host's port is open by then
        aircotec::Topnav_Download result;
        const aircotec::Topnav_Download_Settings settings{0, false, 2, comp.state.Work_Directory};
        const auto boxes = Run_On_Pty(sim, c.Baud, [&](aircotec::Topnav_Link& link) {
            link.First_Byte_Timeout_Ms = 5000;
            result = aircotec::Run_Topnav_Download(c.Format, link, settings);
        });
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_TRUE(result.Complete) << result.Problem;
        const std::string expected =
            Expected_Track(c.Flight, c.Flight.Fixes.size(), {},
                           c.Format == Topnav_Format::PWC ? Pwc_Serial_Shift : 0);
        EXPECT_EQ(comp.dir.Read(c.Work_File), expected);
        EXPECT_TRUE(sim.Host_Bytes.empty());

        comp.Answer_Pilot_17();
        EXPECT_TRUE(aircotec::File_Topnav_Download(comp.state, comp.t.services, result));
        EXPECT_EQ(comp.Filed_Track(), expected);
    }
}

// The send to an instrument that answers in its whole reply buffer with
// its own XOFF and XON, and leaves the second of three unconfirmed.
TEST(TopnavPty, TheWaypointSendGoesOnPastAnUnconfirmedWaypointAndNamesIt) {
    Topnav_Competition comp;
    comp.dir.Write("tp.csv", "\"A01   \",45.5,6.25,1234,\"LAUNCH\"\r\n"
                             "\"B02   \",-45.75,-6.5,0,\"\"\r\n"
                             "\"C03   \",0,179.99,65535,\"GOAL\"\r\n");
    Topnav_Waypoint_Simulator sim;
    sim.Padded_Replies = true;
    sim.Flow_Control = true;
    sim.Replies = {Topnav_Waypoint_Simulator::Reply::Ok, Topnav_Waypoint_Simulator::Reply::None};
    aircotec::Wpt_Send result;
    const auto boxes = Run_On_Pty(sim, 9600, [&](aircotec::Topnav_Link& link) {
        link.Reply_Timeout_Ms = 400; // the unconfirmed one's wait, in real time
        result = aircotec::Send_Topnav_Waypoints(link, comp.dir.File("tp.csv"), "ZA");
    });
    ASSERT_EQ(sim.Received.size(), 3u);
    EXPECT_TRUE(sim.Bad_Packets.empty());
    EXPECT_EQ(sim.Received[2].Name, "C03        ");
    EXPECT_EQ(result.Sent, 2);
    EXPECT_EQ(result.Unconfirmed, std::vector<std::string>{"B02"});
    EXPECT_EQ(boxes, std::vector<std::string>{
                         " The instrument did not confirm B02\r\n 002 Waypoints sent"});
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
