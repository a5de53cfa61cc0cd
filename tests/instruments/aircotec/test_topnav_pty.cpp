// End to end: the simulated Top Navigator on the far end of a
// pseudo-terminal, one download per format through the real serial layer
// (QSerialPort) on a worker thread, then filed on the GUI thread.
#include "instruments/aircotec/topnav_downloads.h"
#include "instruments/serial/qt_serial_port.h"
#include "instruments/serial/serial_job.h"

#include "core/ui/qt_seams.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"
#include "topnav_fixture.h"
#include <QWidget>

namespace qv::test {
namespace {

using aircotec::Topnav_Format;

TEST(TopnavPty, EachFormatDownloadsThroughTheRealSerialPortAndIsFiled) {
    struct Case {
        Topnav_Format Format;
        Sim_Flight Flight;
        int Baud;
        const char* Work_File;
    };
    const Case cases[] = {
        {Topnav_Format::PWC, Make_Flight("PWC", 46.5, 8.05, 40, 10, At(11, 15, 0)), 19200,
         "work/tntrk.csv"},
        {Topnav_Format::TNC, Make_Flight("TNC", 21.3, -157.8, 35, 1, At(23, 59, 50)), 9600,
         "work/tntrk.csv"},
        {Topnav_Format::MXP, Make_Flight("MXP", -33.5, -70.6, 30, 2, At(14, 0, 0)), 57600,
         "work/mxptrk.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Flight.Name);
        Topnav_Competition comp;
        const std::string stream = c.Format == Topnav_Format::PWC   ? Sim_Pwc(c.Flight)
                                   : c.Format == Topnav_Format::TNC ? Sim_Tnc(c.Flight)
                                                                    : Sim_Mxp(c.Flight);
        Topnav_Simulator sim(stream, c.Baud);
        sim.Press_Delay_Us = 300000; // the host's port is open by then
        Pty_Instrument pty(sim, c.Baud);
        ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";

        Scripted_Prompter job_prompter;
        Memory_Message_List List1;
        System_Clock clock;
        aircotec::Topnav_Download result;
        const aircotec::Topnav_Download_Settings settings{0, false, 2, comp.state.Work_Directory};
        Serial_Job job([&] {
            Qt_Serial_Port port;
            aircotec::Topnav_Services services;
            services.prompter = &job_prompter;
            services.List1 = &List1;
            services.clock = &clock;
            aircotec::Topnav_Link link(port, services);
            link.Port_Number = 4;
            link.Device = pty.Device();
            link.Baud_Rate = c.Baud;
            link.First_Byte_Timeout_Ms = 5000;
            result = aircotec::Run_Topnav_Download(c.Format, link, settings);
        });
        pty.Start();
        job.Start();
        job.Wait();
        pty.Stop();

        EXPECT_TRUE(job_prompter.Log.empty()) << job_prompter.Texts().front();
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

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
