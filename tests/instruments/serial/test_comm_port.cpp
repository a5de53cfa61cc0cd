// The serial layer: settings, the port's device, bounded reads on the
// virtual clock, the Qt port over a pseudo-terminal, and jobs that reach
// the GUI thread.
#include "instruments/serial/qt_serial_port.h"
#include "instruments/serial/serial_job.h"

#include "support/doubles.h"
#include "support/fake_port.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"

#include <QEventLoop>
#include <QThread>

namespace qv::test {
namespace {

// Checks the serial layer from its plain text rules up to live threads. Settings, configuration
// and event texts need no device. Byte reads run against Echo through a fake port on a virtual
// clock, and the Qt port then talks to another Echo over a pseudo-terminal in real time. The last
// two tests run jobs on a worker thread whose lines must reach the GUI thread's list, once under
// an event loop and once under Wait().
TEST(PortSettings, TheSettingsTextIsReadOrRefused) {
    struct Case {
        std::string Text;
        std::optional<Port_Settings> Expected;
    };
    // The fields are baud, parity, data bits and stop bits. A lower-case parity comes back in
    // upper case and blanks around a field are dropped, but a field too few or too many refuses
    // the whole text.
    const Case cases[] = {
        {"9600,N,8,1", Port_Settings{9600, 'N', 8, 1}},
        {"57600,n,8,1", Port_Settings{57600, 'N', 8, 1}},
        {"4800,E,7,2", Port_Settings{4800, 'E', 7, 2}},
        {"115200,O,8,1.5", Port_Settings{115200, 'O', 8, 1.5}},
        {" 19200 , N , 8 , 1 ", Port_Settings{19200, 'N', 8, 1}},
        {"9601,N,8,1", std::nullopt},
        {"9600,X,8,1", std::nullopt},
        {"9600,N,9,1", std::nullopt},
        {"9600,N,8,3", std::nullopt},
        {"9600,N,8", std::nullopt},
        {"9600,N,8,1,1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse_Port_Settings(c.Text), c.Expected) << c.Text;
    // One start bit, 8 data bits, no parity bit and 1 stop bit make 10 bits, and 10 / 9600 s is
    // 1.0417 ms.
    EXPECT_NEAR(Byte_Time_Ms(Port_Settings{9600, 'N', 8, 1}), 1.0417, 1e-4);
}

TEST(CommPort, ConfigurationKeepsWhatIsValid) {
    Qt_Serial_Port port;
    EXPECT_FALSE(port.Set_Comm_Port(0, "/dev/ttyS0"));
    EXPECT_TRUE(port.Set_Comm_Port(3, "/dev/ttyUSB0"));
    EXPECT_EQ(port.Port_Name(), "COM 3 (/dev/ttyUSB0)");
    EXPECT_TRUE(port.Set_Settings("57600,N,8,1"));
    // A refused text changes nothing: the 57600 set just before must still be there.
    EXPECT_FALSE(port.Set_Settings("fast"));
    EXPECT_EQ(port.Settings().Baud, 57600);
    // 0 and -5 read back as 1024, while 1 and 4096 are kept as given.
    for (const auto& [given, kept] : {std::pair{0, 1024}, {-5, 1024}, {1, 1}, {4096, 4096}}) {
        port.Set_In_Buffer_Size(given);
        EXPECT_EQ(port.In_Buffer_Size(), kept) << given;
    }
    EXPECT_FALSE(port.Is_Open());
    EXPECT_EQ(port.In_Buffer_Count(), 0);
    EXPECT_EQ(port.Input(), "");
    EXPECT_FALSE(port.Output("x"));
    port.Close(); // harmless when closed
}

TEST(CommPort, ComNMapsToTheSystemsDeviceUnlessTheSettingsSayOtherwise) {
    Temp_Dir dir;
    // Only COM3 is listed, so COM1 falls back to the system's own name. Outside Windows port n
    // becomes ttyS(n-1), and a missing ini file gives the same fallback: 4 yields /dev/ttyS3.
    dir.Write("qv.ini", "[SERIAL]\r\nCOM3=/dev/ttyUSB0\r\n");
    const std::string ini = dir.File("qv.ini");
#ifdef _WIN32
    EXPECT_EQ(Comm_Port_Device(ini, 1), "COM1");
#else
    EXPECT_EQ(Comm_Port_Device(ini, 1), "/dev/ttyS0");
    EXPECT_EQ(Comm_Port_Device(dir.File("missing.ini"), 4), "/dev/ttyS3");
#endif
    EXPECT_EQ(Comm_Port_Device(ini, 3), "/dev/ttyUSB0");
}

TEST(CommPort, EventTextsAreTheWindowsOwn) {
    const std::pair<int, std::string_view> cases[] = {
        {Comm_Event::Receive, ""},
        {1001, "Break received"},
        {1004, "Framing error"},
        {1006, "Overrun error"},
        {1008, "Receive Buffer overflow"},
        {1009, "Parity Error"},
        {1010, "Transmit Buffer full"},
        {1011, "DCB error"},
        {5, "Carrier Detect changed state"},
        {3, "Clear To Send (CTS) changed state"},
        {4, "Data Set Ready (DSR) changed state"},
        {6, "Ring Indicator (RI) changed state"},
        {7, "EOF received"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(Comm_Event_Text(code), text) << code;
}

// Answers each byte with itself once the host's bytes have arrived.
class Echo : public Simulated_Instrument {
  public:
    int64_t Delay_Us = 0;
    // A later call moves the due time of everything still queued, so bytes sent in a burst come
    // back together, Delay_Us after the last of them.
    void Receive(std::string_view bytes, int64_t now_us) override {
        out_ += bytes;
        due_ = now_us + Delay_Us;
    }
    std::string Take_Due(int64_t now_us) override {
        // The exchange empties the queue as it hands it over, so no byte is answered twice and
        // Next_Due() goes back to nullopt.
        return now_us >= due_ ? std::exchange(out_, {}) : std::string();
    }
    std::optional<int64_t> Next_Due() const override {
        return out_.empty() ? std::nullopt : std::optional<int64_t>(due_);
    }

  private:
    std::string out_;
    int64_t due_ = 0;
};

TEST(ReadByte, WaitsOnTheClockAndNoLongerThanItsTimeout) {
    Echo echo;
    echo.Delay_Us = 700'000;
    Fake_Clock clock;
    Fake_Port port(echo, clock);
    port.Set_Comm_Port(1, "/dev/simulated");
    ASSERT_FALSE(port.Open().has_value());
    EXPECT_FALSE(Read_Byte(port, clock, 250).has_value());
    EXPECT_EQ(clock.Ms, 250);
    port.Output("A");
    // Sent at 250 ms with a 700 ms delay, the echo is due at 950. The read may wait until 1250 but
    // must return as soon as the byte is there.
    EXPECT_EQ(Read_Byte(port, clock, 1000), 'A');
    EXPECT_EQ(clock.Ms, 950);
    port.Close();
    EXPECT_FALSE(Read_Byte(port, clock, 1000).has_value());
    EXPECT_EQ(clock.Ms, 950); // a closed port does not wait
}

TEST(QtSerialPort, TalksThroughAPseudoTerminal) {
    Echo echo;
    Pty_Instrument pty(echo, 115200);
    ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
    pty.Start();
    Qt_Serial_Port port;
    port.Set_Comm_Port(2, pty.Device());
    ASSERT_TRUE(port.Set_Settings("115200,N,8,1"));
    port.Set_Handshaking(Handshaking::XOn_XOff);
    int received_events = 0;
    // The comparison adds 1 for a receive event and 0 for another. How many events five bytes
    // raise depends on how they arrive, hence the later check for at least one.
    port.Set_On_Comm([&](int code) { received_events += code == Comm_Event::Receive; });
    ASSERT_EQ(port.Open(), std::nullopt);
    EXPECT_TRUE(port.Is_Open());
    // Waits until n bytes wait (or a wait runs out).
    auto wait_for = [&port](int n) {
        // Bytes may trickle in, so one successful wait is not enough. The 2000 ms limit holds for
        // each wait, not for the whole loop.
        while (port.In_Buffer_Count() < n)
            if (!port.Wait_For_Input(2000)) return false;
        return true;
    };
    ASSERT_TRUE(port.Output("hello"));
    ASSERT_TRUE(wait_for(5));
    port.Set_Input_Len(1);
    std::string got;
    while (port.In_Buffer_Count() > 0) {
        const std::string one = port.Input();
        ASSERT_EQ(one.size(), 1u);
        got += one;
    }
    EXPECT_EQ(got, "hello");
    EXPECT_GE(received_events, 1);
    // Input_Len 0 takes everything waiting; a discard throws it away.
    ASSERT_TRUE(port.Output("abc"));
    ASSERT_TRUE(wait_for(3));
    port.Set_Input_Len(0);
    EXPECT_EQ(port.Input(), "abc");
    ASSERT_TRUE(port.Output("xyz"));
    ASSERT_TRUE(wait_for(3));
    port.Discard_Input();
    EXPECT_EQ(port.In_Buffer_Count(), 0);
    port.Close();
    EXPECT_FALSE(port.Is_Open());
    pty.Stop();
}

TEST(QtSerialPort, ALineThatGoesClosesThePortAtOnce) {
    Echo echo;
    auto pty = std::make_unique<Pty_Instrument>(echo, 115200);
    ASSERT_FALSE(pty->Device().empty()) << "no pseudo-terminal";
    Qt_Serial_Port port;
    port.Set_Comm_Port(4, pty->Device());
    ASSERT_EQ(port.Open(), std::nullopt);
    pty.reset(); // the far end hangs up, as an adapter pulled out does
    // A plain timeout would return false too, so the Is_Open() check that follows is what shows
    // the hang-up was noticed.
    EXPECT_FALSE(port.Wait_For_Input(5000));
    // Closed, so that no later wait of the transfer sits out its deadline.
    EXPECT_FALSE(port.Is_Open());
    EXPECT_FALSE(port.Wait_For_Input(5000));
    EXPECT_FALSE(port.Output("x"));
}

TEST(SerialJob, AJobsLinesAndQuestionsReachTheGuiThreadInOrder) {
    Memory_Message_List gui_list;
    Scripted_Prompter gui_prompter;
    gui_prompter.Answer_Message(Answer::Yes);
    Gui_Thread_Message_List job_list(gui_list);
    Gui_Thread_Prompter job_prompter(gui_prompter);
    std::vector<bool> on_gui;
    // Starts as Cancel, so the final Yes must have come back from gui_prompter to the worker.
    Answer answer = Answer::Cancel;
    QThread* worker = nullptr;
    Serial_Job job([&] {
        worker = QThread::currentThread();
        job_list.Add("one");
        answer = job_prompter.Message_Box("Go on?", Buttons::Yes_No, "QV");
        job_list.Add("two");
    });
    QEventLoop loop;
    bool done = false;
    job.Start([&] {
        done = true;
        // on_gui must end as a single true: the finish call came once, and on the GUI thread.
        on_gui.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
        loop.quit();
    });
    EXPECT_TRUE(job.Running() || done);
    loop.exec();
    EXPECT_TRUE(done);
    EXPECT_NE(worker, QCoreApplication::instance()->thread());
    EXPECT_EQ(gui_list.Lines, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(gui_prompter.Texts(), std::vector<std::string>{"Go on?"});
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(on_gui, std::vector<bool>{true});
}

TEST(SerialJob, WaitingForAJobRunsTheCallsItHandsTheGuiThread) {
    Memory_Message_List gui_list;
    Gui_Thread_Message_List job_list(gui_list);
    Serial_Job job([&] {
        for (int i = 0; i < 3; ++i)
            job_list.Add(std::to_string(i));
    });
    job.Start();
    // A Wait() that merely blocked this thread would leave the handed-over Add() calls unrun; all
    // three lines must be in gui_list once it has returned.
    job.Wait(); // no event loop runs, and yet the job ends
    EXPECT_FALSE(job.Running());
    EXPECT_EQ(gui_list.Lines, (std::vector<std::string>{"0", "1", "2"}));
}

} // namespace
} // namespace qv::test

// The job tests need an application object before their bodies run, for
// QCoreApplication::instance() and the event loop.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
