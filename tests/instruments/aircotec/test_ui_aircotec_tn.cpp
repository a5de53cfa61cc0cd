// The AircotecTN and CSV2WPT windows driven offscreen through their named
// controls: settings, hints, downloads that end in the export fan-out, the
// waypoint exchange against the simulated instrument on the fake port, the
// waypoint files, and once end to end over a pseudo-terminal through the
// real serial port.
#include "core/files.h"
#include "core/ini_file.h"
#include "core/numbers.h"
#include "core/ui/qt_seams.h"
#include "core/ui/qv_main.h"
#include "core/ui/window_host.h"
#include "core/ui_shell_fixture.h"
#include "formats/ui/csv2igc.h"
#include "formats/ui/formats_windows.h"
#include "instruments/aircotec/ui/aircotec_tn.h"
#include "instruments/aircotec/ui/aircotec_windows.h"
#include "instruments/aircotec/ui/csv2wpt.h"
#include "support/list_lines.h"
#include "support/pty_instrument.h"
#include "support/qt_app.h"
#include "topnav_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

namespace qv::test {
namespace {

using aircotec::Aircotec_TN;
using aircotec::CSV2WPT;

// Apart from the menu test, each test builds a TN_Shell: a temporary folder tree, program state,
// scripted answers and a window host, with fake ports unless real ones are asked for. A test opens
// a window, clicks its buttons, waits for the transfer and then checks files, labels, list and
// prompts. Order matters: settings are read when the window opens, answers have to be queued
// before the click that asks for them, and on fake ports sim has to be chosen before a transfer
// starts. These turnpoints are the competition file the shell writes.
const char* const Turnpoints = "\"b02   \",-33.925,-18.4,12.9,\"\"\r\n"
                               "\"A01   \",-25.5,28.25,1234,\"LAUNCH\"\r\n"
                               "\"T05   \",46.5,108.5,0,\"GOAL\"\r\n";

// Members are built in the order they are declared, and later ones refer to earlier ones: services
// holds the addresses of the prompter, list, clock and launcher, host is given state and services,
// and exports is given the host's context. The pointers back from services to host and exports can
// therefore only be filled in the constructor body.
struct TN_Shell {
    Temp_Dir dir;
    Program_State state;
    Scripted_Prompter prompter;
    Memory_Message_List lstTask;
    Fake_Clock fake_clock;
    System_Clock system_clock;
    Recording_Launcher launcher;
    Services services{&prompter, &lstTask, &fake_clock, &launcher, nullptr, nullptr};
    Qt_Window_Host host{state, services};
    CSV2IGC_Exports exports{host.Context()};
    Simulated_Instrument* sim = nullptr; // behind the next port a transfer makes

    // real: the window's own serial ports and the computer's clock.
    explicit TN_Shell(bool real = false) {
        services.host = &host;
        services.exports = &exports;
        if (real) {
            services.clock = &system_clock;
            Register_Aircotec_Windows(host);
        } else {
            // The factory reads sim when a port is made, not here, so a test can change the
            // instrument between two transfers. By then sim must not be null.
            Register_Aircotec_Windows(host, [this] {
                return std::unique_ptr<Comm_Port>(new Fake_Port(*sim, fake_clock));
            });
        }
        Register_Formats_Windows(host);
        ::setenv("ComputerName", "SCORER1", 1);
        for (const char* d : {"prog/inifiles", "work", "comp/TASK03/PILOTDATA"})
            std::filesystem::create_directories(dir.Path() / d);
        state.Program_Directory = dir.File("prog");
        state.Program_Ini_File = dir.File("prog/qv.ini");
        state.Work_Directory = dir.File("work");
        state.Comp_Directory = dir.File("comp");
        state.Comp_ID = "TEST12";
        state.Turnpoint_File = dir.File("comp/TEST12.csv");
        state.Task_Directory = dir.File("comp/TASK03");
        state.Pilotdata_Directory = dir.File("comp/TASK03/PILOTDATA");
        state.Task_Number = 3;
        state.Task_Loaded = True_Flag;
        state.Auto_Mode = "Y";
        state.Comp_Type = "N";
        state.Time_Zone = 2;
        // This becomes the window's port number when the ini file gives no ATN_COMPORT.
        state.Garmin_Comports[0] = 1;
        fake_clock.Current = Make_Date(2004, 6, 5, 19, 0, 0);
        dir.Write("comp/TEST12.csv", Turnpoints);
    }
    // The windows are unloaded in the destructor body, while state, prompter and services still
    // exist; members are destroyed only after the body has ended.
    ~TN_Shell() {
        host.Unload_All_Windows({});
        QCoreApplication::processEvents();
    }
    // Gives null when the opened window is not an Aircotec_TN.
    Aircotec_TN* Open() { return qobject_cast<Aircotec_TN*>(host.Open_Window("AircotecTN")); }
    // EXPECT records a missing control by its name but does not stop the test, so the null pointer
    // goes back to the caller.
    template <class T> static T* Find(QWidget* w, const char* name) {
        auto* c = w->findChild<T*>(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
    // A disabled button would swallow the click without a trace, so that is checked first. The
    // ASSERT macros return from Click alone; the calling test goes on.
    static void Click(QWidget* w, const char* button) {
        auto* b = w->findChild<QAbstractButton*>(button);
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // setText emits textChanged but not textEdited, so the settings follow only if the window
    // listens to the former.
    static void Type(QWidget* w, const char* box, const char* text) {
        Find<QLineEdit>(w, box)->setText(text);
    }
    static std::string Label(QWidget* w, const char* name) {
        return Shown_Text(Find<QLabel>(w, name)->text());
    }
};

TEST(AircotecMenu, TheEntriesSetTheInstrumentColourAndShowTheOneWindow) {
    Shell s;
    Register_Aircotec_Windows(s.host);
    s.Start();
    s.Click("mnuTopNav");
    QWidget* w = s.host.Window("AircotecTN");
    ASSERT_TRUE(qobject_cast<Aircotec_TN*>(w));
    EXPECT_TRUE(w->isVisible());
    // Red and blue are equal in 0x80FF80, so it is the same colour whichever of the two comes
    // first in the number.
    EXPECT_EQ(s.state.Instrument_Colour, 0x80FF80);
    EXPECT_EQ(s.main->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0x80));
    s.Click("mnuTopNav");
    EXPECT_EQ(s.host.Window("AircotecTN"), w);
    s.Click("mnuWPTCSVTNC");
    EXPECT_TRUE(qobject_cast<CSV2WPT*>(s.host.Window("CSV2WPT")));
    // A double-click on the background unloads it.
    QTest::mouseDClick(w, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

// Values are adjusted on loading: DEU is cut to DE, and the marker + is kept in Settings while the
// Text2 box shows TPT. Typing changes Settings at once, and saving writes what Settings holds, not
// the raw text of the boxes.
TEST(AircotecTN, LoadsItsSettingsShowsTheHintsAndKeepsWhatTheBoxesSay) {
    TN_Shell s;
    s.dir.Write("prog/qv.ini", "[TOPNAV]\r\nATN_COMPORT=3\r\nATN_CC=DEU\r\nATN_TPT=+\r\n"
                               "ATN_BAUDRATE=9600\r\nATN_GPSUTC=13\r\nATN_BUFFER_SIZE=4096\r\n");
    Aircotec_TN* w = s.Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(From_Q(w->windowTitle()), "Aircotec Top Navigator and XC-Trainer");
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0x80));
    const std::vector<std::string> list = List_Lines(TN_Shell::Find<QListWidget>(w, "List1"));
    const std::vector<std::string> head{" Reading for TOPNAV  " + s.state.Program_Ini_File,
                                        " ATN_COMPORT is 3",
                                        " ATN_CC is DE",
                                        " ATN_TPT is +",
                                        " ATN_BAUDRATE is 9600",
                                        " ATN_GPS_UTC Offset is 13",
                                        " ATN_BUFFER_SIZE is 4096",
                                        " XCT has to be in COM WIRE ( Default is IRDA)"};
    // Keeps the indexing below in range: eight setting lines are followed by 3 and 12 others, so
    // the next text checked is at index 23.
    ASSERT_GE(list.size(), head.size() + 3 + 12 + 20);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 8), head);
    EXPECT_EQ(list[8 + 3 + 12], "pwc2002 Datenschnittstelle");
    EXPECT_EQ(From_Q(TN_Shell::Find<QLineEdit>(w, "serialport")->text()), "3");
    EXPECT_EQ(From_Q(TN_Shell::Find<QLineEdit>(w, "cctext")->text()), "DE");
    EXPECT_EQ(From_Q(TN_Shell::Find<QLineEdit>(w, "Text2")->text()), "TPT");
    EXPECT_EQ(From_Q(TN_Shell::Find<QLineEdit>(w, "GPSUTCOffset")->text()), "13");
    EXPECT_EQ(From_Q(TN_Shell::Find<QLineEdit>(w, "Buftext")->text()), "4096");
    // 9600 is no option of its own: none is selected.
    for (const char* option : {"b96", "b192", "b576", "b115"})
        EXPECT_FALSE(TN_Shell::Find<QRadioButton>(w, option)->isChecked()) << option;
    EXPECT_EQ(w->Settings.Turnpoint_Marker, "+");

    struct Typed {
        const char* Text;
        const char* Country;
    };
    // The country code always has two characters: longer input is cut, shorter input is filled up
    // with dashes, and an empty box gives two dashes.
    for (const Typed& t : {Typed{"D", "D-"}, Typed{"ZAF", "ZA"}, Typed{"", "--"}}) {
        TN_Shell::Type(w, "cctext", t.Text);
        EXPECT_EQ(w->Settings.Country_Code, t.Country) << t.Text;
    }
    // Neither text is a whole number, so the last valid values, 3 and 13, stay in force.
    TN_Shell::Type(w, "serialport", "x");
    TN_Shell::Type(w, "GPSUTCOffset", "1.5");
    EXPECT_EQ(w->Settings.Port_Number, 3);
    EXPECT_EQ(w->Settings.Gps_Utc_Offset, 13);
    TN_Shell::Click(w, "b96");
    EXPECT_EQ(w->Settings.Baud_Rate, 9600);
    TN_Shell::Click(w, "b576");
    EXPECT_EQ(w->Settings.Baud_Rate, 57600);
    TN_Shell::Find<QCheckBox>(w, "UseTMZTick")->setChecked(true);
    EXPECT_TRUE(w->Use_Tmz);

    TN_Shell::Type(w, "cctext", "CH");
    TN_Shell::Type(w, "Text2", "TP");
    // One click writes both the program's ini file and the one named after the competition id. The
    // baud rate comes from the button clicked last, and 3 and 13 are saved although their boxes
    // now hold x and 1.5.
    TN_Shell::Click(w, "savesettings");
    for (const std::string& ini :
         {s.state.Program_Ini_File, s.dir.File("prog/inifiles/TEST12.ini")}) {
        SCOPED_TRACE(ini);
        const auto doc = Load_Ini_File(ini);
        ASSERT_TRUE(doc);
        for (const auto& [key, value] :
             std::vector<std::pair<const char*, const char*>>{{"ATN_COMPORT", "3"},
                                                              {"ATN_CC", "CH"},
                                                              {"ATN_TPT", "TP"},
                                                              {"ATN_BAUDRATE", "57600"},
                                                              {"ATN_GPSUTC", "13"},
                                                              {"ATN_BUFFER_SIZE", "4096"}})
            EXPECT_EQ(doc->Find_Value("TOPNAV", key), value) << key;
    }
}

// Without an ini file the port number comes from Garmin_Comports[0], which is why it is changed
// before the window opens. The other values checked are the defaults: 19200 baud, offset 00 and
// country ZA.
TEST(AircotecTN, StartsFromTheFirstGarminPortWithoutSettings) {
    TN_Shell s;
    s.state.Garmin_Comports[0] = 7;
    Aircotec_TN* w = s.Open();
    EXPECT_EQ(w->Settings.Port_Number, 7);
    EXPECT_EQ(w->Settings.Baud_Rate, 19200);
    EXPECT_TRUE(TN_Shell::Find<QRadioButton>(w, "b192")->isChecked());
    EXPECT_EQ(From_Q(TN_Shell::Find<QLineEdit>(w, "GPSUTCOffset")->text()), "00");
    EXPECT_EQ(w->Settings.Country_Code, "ZA");
}

// The IGC file is expected in both passes. KML, KMZ and GPX files are expected only in the second,
// and the check also fails if one of them appears while its switch is N.
TEST(AircotecTN, ADownloadFiledThroughTheWindowRunsTheWholeExportFanOut) {
    for (const bool kml_gpx : {false, true}) {
        SCOPED_TRACE(kml_gpx ? "with KML and GPX" : "IGC only");
        TN_Shell s;
        s.state.Create_KML = kml_gpx ? "Y" : "N";
        s.state.Create_GPX = kml_gpx ? "Y" : "N";
        const Sim_Flight flight = Make_Flight("PWC", 46.5, 8.05, 40, 10, At(11, 15, 0));
        Topnav_Simulator sim(Sim_Pwc(flight), 19200);
        s.sim = &sim;
        Aircotec_TN* w = s.Open();
        // The download asks first for the pilot number and then for the name, so the answers are
        // queued in that order. Number 17 becomes 00017 in the file names.
        s.prompter.Answer_Input("17");
        s.prompter.Answer_Input("SMITH JOHN");
        TN_Shell::Click(w, "getpwc");
        // The click returns while the transfer is still running, and the window keeps sndwpt
        // disabled meanwhile. Wait has to come before any result is read.
        EXPECT_FALSE(TN_Shell::Find<QPushButton>(w, "sndwpt")->isEnabled());
        w->Wait();
        EXPECT_EQ(w->Settings.Baud_Rate, 19200);
        // The expected track takes Pwc_Serial_Shift here; the mxp download in the end-to-end test
        // is compared without it.
        EXPECT_EQ(s.dir.Read("comp/TASK03/PILOTDATA/00017TRK.csv"),
                  Expected_Track(flight, flight.Fixes.size(), {}, Pwc_Serial_Shift));
        EXPECT_TRUE(s.prompter.Script_Empty());
        const std::string task = s.dir.File("comp/TASK03/");
        EXPECT_TRUE(std::filesystem::exists(task + "IGC/00017TASK03.IGC"));
        for (const char* file :
             {"KML/00017TASK03.kml", "KMZ/00017TASK03.kmz", "GPX/00017TASK03.gpx"})
            EXPECT_EQ(std::filesystem::exists(task + file), kml_gpx) << file;
        EXPECT_TRUE(TN_Shell::Find<QPushButton>(w, "getpwc")->isEnabled());
    }
}

TEST(AircotecTN, WaypointsGoOutAndComeInThroughTheButtons) {
    TN_Shell s;
    Aircotec_TN* w = s.Open();
    Topnav_Waypoint_Simulator receiver;
    s.sim = &receiver;
    TN_Shell::Type(w, "cctext", "D");
    // Waypoint transfers run at 9600 whatever is selected. Another speed is clicked first so that
    // the change shows.
    TN_Shell::Click(w, "b115");
    TN_Shell::Click(w, "sndwpt");
    w->Wait();
    EXPECT_EQ(w->Settings.Baud_Rate, 9600);
    ASSERT_EQ(receiver.Received.size(), 3u);
    // Waypoints go out in file order, not sorted, so A01 is the second. -25.5 times 6000 is
    // -153000, and 28.25 times 6000 is 169500.
    EXPECT_EQ(receiver.Received[1],
              (Sim_Topnav_Waypoint{"A01        ", "D-", -153000, 169500, 1234}));
    EXPECT_EQ(TN_Shell::Label(w, "Label1"), "003 Waypoints sent");
    EXPECT_TRUE(s.prompter.Log.empty());

    Topnav_Waypoint_Simulator sender;
    sender.To_Send = {Sim_Wpt_Record({"TP01", "ZA", -201000, 109500, 1500})};
    sender.End_Record = "@@EN\r\n";
    s.sim = &sender;
    TN_Shell::Click(w, "rcvwpt");
    w->Wait();
    EXPECT_EQ(s.dir.Read("work/tnwpt.csv"),
              "\"TP01  \",-33.5,18.25,1500,\"TP01                                    \"\r\n");
    const auto list = List_Lines(TN_Shell::Find<QListWidget>(w, "List1"));
    EXPECT_EQ(list.front(), " Assuming baudrate is 9600");
    // The line is the name padded to six characters, a blank and the latitude.
    EXPECT_EQ(list.back(), "TP01   -33.5");
    EXPECT_EQ(sender.Acks, 1);
    EXPECT_EQ(s.prompter.Texts(),
              std::vector<std::string>{" TNC Record byte count not 31 for a WPT "});
}

// The window takes its country code and type from the TOPNAV settings, with TPTX cut to three
// characters. Command2 and prep2 each ask for a CSV file and prepare its lines for one instrument;
// Command1 then writes whatever was prepared last.
TEST(CSV2WPT, PreparesAndSavesTheWaypointFileForEitherInstrument) {
    TN_Shell s;
    s.dir.Write("prog/qv.ini", "[TOPNAV]\r\nATN_CC=CH\r\nATN_TPT=TPTX\r\n");
    Aircotec_TN* tn = s.Open();
    TN_Shell::Click(tn, "crwpt");
    auto* w = qobject_cast<CSV2WPT*>(s.host.Window("CSV2WPT"));
    ASSERT_TRUE(w);
    EXPECT_EQ(From_Q(w->windowTitle()), "Waypoint csv to AIRCOTEC  TNC wpt Format ");
    EXPECT_EQ(From_Q(TN_Shell::Find<QLineEdit>(w, "Text1")->text()), "CH");
    EXPECT_EQ(From_Q(TN_Shell::Find<QLineEdit>(w, "Text2")->text()), "TPT");
    EXPECT_EQ(List_Lines(TN_Shell::Find<QListWidget>(w, "list1")).at(5), s.state.Turnpoint_File);

    struct Case {
        const char* Button;
        const char* Output;
        const char* Title;
        const char* File;
    };
    // The order follows the converted names, so T05 is last as T05_ but first as 05__, since
    // digits sort before letters. Altitude 12.9 is cut to 12 and, padded to 0012, gives the code
    // 001. With altitude 0 the XC-Trainer code comes from the id's characters 4 to 6, which for
    // T05 are blanks and stay blanks.
    const Case cases[] = {
        {"Command2", "comp/TEST12.wpt",
         " Choose the turnpoint data .csv file to convert to TN format",
         "A01_123____\tCH\tTPT\tS\t253000\tE\t281500\t1234\tM\r\n"
         "b02_001____\tCH\tTPT\tS\t335530\tW\t182400\t12\tM\r\n"
         "T05________\tCH\tTPT\tN\t463000\tE\t1083000\t0\tM\r\n"},
        {"prep2", "comp/TEST12_xct.wpt",
         " Choose the turnpoint data .csv file to convert to XC-Trainer format",
         "05__   ____\tCH\tTPT\tN\t463000\tE\t1083000\t0000\tM\r\n"
         "A0__123____\tCH\tTPT\tS\t253000\tE\t281500\t1234\tM\r\n"
         "b0__001____\tCH\tTPT\tS\t335530\tW\t182400\t0012\tM\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        s.prompter.Answer_File(s.state.Turnpoint_File);
        TN_Shell::Click(w, c.Button);
        // back() on an empty log would be undefined, so the test stops here if no dialog was asked
        // for.
        ASSERT_FALSE(s.prompter.Log.empty());
        EXPECT_EQ(s.prompter.Log.back().Text, c.Title);
        EXPECT_EQ(s.prompter.Log.back().Title, "WAYPOINT csv Files|*.csv");
        EXPECT_EQ(s.prompter.Log.back().Default_Text, s.state.Comp_Directory);
        const std::string out = s.dir.File(c.Output);
        EXPECT_EQ(test::Shown_Text(w->windowTitle()),
                  "Preparing to create from " + s.state.Turnpoint_File + " a wpt " + out);
        TN_Shell::Click(w, "Command1");
        EXPECT_EQ(s.dir.Read(c.Output), c.File);
        EXPECT_EQ(List_Lines(TN_Shell::Find<QListWidget>(w, "list1")).at(2), out);
    }
    // Cancelling the dialog prepares the file chosen last once more.
    s.dir.Write("comp/TEST12.csv", "\"Z09   \",1,1,10,\"\"\r\n");
    // The file was rewritten just before, so a single Z09 line proves that it is read again; lines
    // merely kept from the loop would still show three turnpoints.
    s.prompter.Answer_File(std::nullopt);
    TN_Shell::Click(w, "Command2");
    EXPECT_EQ(List_Lines(TN_Shell::Find<QListWidget>(w, "List2")),
              std::vector<std::string>{"Z09_001____\tCH\tTPT\tN\t010000\tE\t010000\t10\tM"});
}

// One window runs a download, a send and a receive in real time. No ini file exists when it opens,
// so the port number is 1 from Garmin_Comports[0], and the COM1 entry written for each transfer
// maps that number to the pseudo-terminal.
TEST(AircotecTN, EndToEndOverAPseudoTerminal) {
    TN_Shell s(true);
    s.state.Create_KML = "Y";
    s.state.Create_GPX = "Y";
    Aircotec_TN* w = s.Open();
    // Five seconds for the first byte leaves ample room for the 300000 microseconds of
    // Press_Delay_Us set on the track simulator below.
    w->Link_Setup = [](aircotec::Topnav_Link& link) { link.First_Byte_Timeout_Ms = 5000; };
    // Each call makes a new pseudo-terminal, so COM1 is written again every time. The instrument
    // has to be running before the click and is stopped only after Wait, when the transfer is
    // over. A failed ASSERT leaves this lambda alone, not the test.
    auto on_pty = [&](Simulated_Instrument& sim, int baud, const char* button) {
        Pty_Instrument pty(sim, baud);
        ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal";
        s.dir.Write("prog/qv.ini", "[SERIAL]\r\nCOM1=" + pty.Device() + "\r\n");
        pty.Start();
        TN_Shell::Click(w, button);
        w->Wait();
        pty.Stop();
    };

    const Sim_Flight flight = Make_Flight("MXP", -33.5, -70.6, 30, 2, At(14, 0, 0));
    Topnav_Simulator track(Sim_Mxp(flight), 19200);
    track.Press_Delay_Us = 300000;
    s.prompter.Answer_Input("17");
    s.prompter.Answer_Input("SMITH JOHN");
    on_pty(track, 19200, "mxp");
    EXPECT_EQ(s.dir.Read("comp/TASK03/PILOTDATA/00017TRK.csv"),
              Expected_Track(flight, flight.Fixes.size(), {}));
    for (const char* file : {"IGC/00017TASK03.IGC", "KML/00017TASK03.kml", "GPX/00017TASK03.gpx"})
        EXPECT_TRUE(std::filesystem::exists(s.dir.File("comp/TASK03/") + file)) << file;

    Topnav_Waypoint_Simulator receiver;
    on_pty(receiver, 9600, "sndwpt");
    EXPECT_EQ(receiver.Received.size(), 3u);
    EXPECT_EQ(TN_Shell::Label(w, "Label1"), "003 Waypoints sent");

    Topnav_Waypoint_Simulator sender;
    // The second record has CR and LF in its name and CR, LF, XON and XOFF in its binary fields. A
    // terminal in its usual mode would translate or swallow such bytes, so two acknowledgements
    // show that the line passes them through unchanged.
    sender.To_Send = {Sim_Wpt_Record({"TP01", "ZA", -201000, 109500, 1500}),
                      Sim_Wpt_Record({"LF\r\n", "ZA", 0x0A0D11, 0x13110D, 0x0D0A})};
    sender.End_Record = "@@EN\r\n";
    on_pty(sender, 9600, "rcvwpt");
    EXPECT_EQ(sender.Acks, 2);
    // The CR and LF inside the second name must not split its CSV line, so two records give
    // exactly two lines.
    EXPECT_EQ(Read_Lines(s.dir.File("work/tnwpt.csv"))->size(), 2u);
    // The log covers all three transfers: two questions from the download, nothing from the send,
    // and the closing record of the receive.
    EXPECT_EQ(s.prompter.Texts(),
              (std::vector<std::string>{" Enter Pilot Number or nothing, empty, blank to quit",
                                        "Enter Pilot Name ",
                                        " TNC Record byte count not 31 for a WPT "}));
}

} // namespace
} // namespace qv::test

// Qt widgets need an application object before the first one is created, so the tests are started
// through Run_Qt_Tests and not through gtest's stock main.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
