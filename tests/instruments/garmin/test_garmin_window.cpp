// The Garmin window from the main menu, with simulated receivers on
// pseudo-terminals through the real serial layer: "SCORE a Pilot" from the
// receiver to the pilot-file store, the export fan-out and the scoring
// window; "SEND Turnpoints" and the pilot-identification waypoint into the
// receiver; several windows at once; a receiver unplugged mid-download.
#include "core/track_file.h"
#include "garmin_window_fixture.h"
#include "support/qt_app.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace qv::test {
namespace {

using garmin::GARMIN;

// The host's bytes of one "SCORE a Pilot" from its end: the waypoint
// transfer's last ACK, then (when set) the power-off command.
bool Ends_With(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(GarminWindow, ScoreAPilotFilesTheTrackUnderItsPilotAndRunsTheExports) {
    Garmin_Shell s({"eTrex"}, "Y");
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    ASSERT_TRUE(s.state.Task_Loaded);
    s.Load_Receiver(0, 42, "ANNA", 12);
    s.state.Use_Waypoints = "Y";
    s.Start_Ptys();
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    // Opened on its own port, named whole (COM 11), and identified.
    EXPECT_EQ(From_Q(w->windowTitle()), "Using for Garmin GPS Comport 11");
    EXPECT_EQ(w->Protocols().TRACK_POINT_TYPE, 301);
    EXPECT_EQ(s.state.Garmin_Product_ID, 130);
    EXPECT_EQ(s.Label_Text(w, "curwpt"), " Using " + s.state.Work_Directory +
                                             "/WAYPOINT0.csv and " + s.state.Work_Directory +
                                             "/trk0.csv");
    EXPECT_TRUE(s.Child<QCheckBox>(w, "swogps")->isChecked());

    s.Child<QPushButton>(w, "GetData")->click();
    EXPECT_TRUE(w->Busy());
    EXPECT_FALSE(s.Child<QPushButton>(w, "GetData")->isEnabled());
    s.Run_Until_Idle();
    EXPECT_TRUE(s.Child<QPushButton>(w, "GetData")->isEnabled());

    EXPECT_EQ(From_Q(w->windowTitle()), "Found Pilot 42 " + Fixed("ANNA", 20));
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 42);
    // Filed byte for byte under the pilot.
    const std::string download = Read_File(w->Files().Track_File_Name).value_or("");
    EXPECT_EQ(std::count(download.begin(), download.end(), '\n'), 12);
    EXPECT_EQ(Read_File(s.Task_File("PILOTDATA/00042TRK.csv")).value_or("?"), download);
    EXPECT_EQ(Read_File(s.Task_File("PILOTDATA/00042WPT.csv")).value_or("?"),
              Read_File(w->Files().Waypoint_File_Name).value_or(""));
    // The scoring window was asked for, and the fan-out left its files.
    EXPECT_NE(s.host.Window("Cylinder"), nullptr);
    const std::string name = s.Pilot_Name_Of(42);
    for (const std::string& file :
         {"IGC/" + name + ".IGC", "KML/" + name + ".kml", "GPX/" + name + ".gpx"})
        EXPECT_FALSE(s.Task_File(file).empty()) << file;
    // The receiver was switched off after the waypoints, before the close.
    // (The simulator is read once its line has stopped: its thread writes it.)
    s.receivers[0]->pty->Stop();
    const std::string& host_bytes = s.receivers[0]->sim.Host_Bytes;
    EXPECT_TRUE(Ends_With(host_bytes, std::string(garmin::Ack_Transfer_Complete) +
                                          std::string(garmin::Command_Turn_Off)))
        << Hex(host_bytes);
    EXPECT_TRUE(s.receivers[0]->sim.Host_Errors.empty());
    EXPECT_TRUE(s.prompter.Log.empty()) << s.prompter.Texts().front();
}

TEST(GarminWindow, AD300TrackIsFiledWithoutIGCExportAndTheReceiverStaysOn) {
    Garmin_Shell s({"GPS 12"}, "N");
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.Load_Receiver(0, 7, "BEN", 5);
    s.Start_Ptys();
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    s.Child<QPushButton>(w, "GetData")->click();
    s.Run_Until_Idle();
    EXPECT_FALSE(s.Task_File("PILOTDATA/00007TRK.csv").empty());
    EXPECT_TRUE(s.Task_File("IGC/" + s.Pilot_Name_Of(7) + ".IGC").empty());
    s.receivers[0]->pty->Stop();
    EXPECT_EQ(s.receivers[0]->sim.Host_Bytes.find(garmin::Command_Turn_Off), std::string::npos);
}

TEST(GarminWindow, WithoutATaskTheDownloadStaysInTheWorkDirectory) {
    Garmin_Shell s({"eTrex"});
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.Load_Receiver(0, 3, "CARL", 4);
    s.Start_Ptys();
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    s.state.Task_Loaded = False_Flag;
    s.Child<QPushButton>(w, "GetData")->click();
    s.Run_Until_Idle();
    EXPECT_FALSE(Read_File(w->Files().Track_File_Name).value_or("").empty());
    EXPECT_TRUE(s.Task_File("PILOTDATA/00003TRK.csv").empty());
    EXPECT_EQ(s.host.Window("Cylinder"), nullptr);
    // The waypoints are listed; the turnpoint file can now be made.
    const std::vector<std::string> waypoints = s.Lines(w, "lstGPSWpt");
    EXPECT_EQ(std::count_if(waypoints.begin(), waypoints.end(),
                            [](const std::string& l) { return l.find("TP01") != l.npos; }),
              1);
    EXPECT_TRUE(s.Child<QPushButton>(w, "cp2upl")->isEnabled() || s.state.Auto_Mode == "Y");
}

TEST(GarminWindow, AutoScoreModeLeavesOnlyScoreAPilot) {
    Garmin_Shell s({"eTrex"});
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.Load_Receiver(0, 6, "FRED", 3);
    s.Start_Ptys();
    s.state.Auto_Mode = "N";
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    const char* const others[] = {"UPLOAD", "cp2upl", "cmdCrpilid", "getwpt"};
    EXPECT_TRUE(s.Child<QPushButton>(w, "getwpt")->isEnabled());
    EXPECT_FALSE(s.Child<QPushButton>(w, "cp2upl")->isEnabled()); // nothing downloaded yet
    s.Child<QCheckBox>(w, "asm")->click();
    EXPECT_EQ(s.state.Auto_Mode, "Y");
    for (const char* name : others)
        EXPECT_FALSE(s.Child<QPushButton>(w, name)->isEnabled()) << name;
    EXPECT_TRUE(s.Child<QPushButton>(w, "GetData")->isEnabled());
    s.Child<QCheckBox>(w, "asm")->click();
    EXPECT_EQ(s.state.Auto_Mode, "N");
    for (const char* name : others)
        EXPECT_TRUE(s.Child<QPushButton>(w, name)->isEnabled()) << name;

    // "Get WPT": the waypoints listed and the pilot recognised; nothing filed.
    s.Child<QPushButton>(w, "getwpt")->click();
    s.Run_Until_Idle();
    const std::vector<std::string> waypoints = s.Lines(w, "lstGPSWpt");
    EXPECT_EQ(std::count_if(waypoints.begin(), waypoints.end(),
                            [](const std::string& l) { return l.find("TP01") != l.npos; }),
              1);
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 6);
    EXPECT_TRUE(s.Task_File("PILOTDATA/00006TRK.csv").empty());
    EXPECT_TRUE(s.Child<QPushButton>(w, "cp2upl")->isEnabled());
    s.receivers[0]->pty->Stop();
    EXPECT_TRUE(s.receivers[0]->sim.Host_Bytes.find(garmin::Command_Transfer_Track) ==
                std::string::npos);
}

// "SEND Turnpoints": the turnpoint file and then, on Yes, the pilot's
// identification waypoint go in, as the receiver's own decoder reads them.
TEST(GarminWindow, SendTurnpointsUploadsTheTurnpointFileAndTheIdentificationWaypoint) {
    Garmin_Shell s({"eTrex"}); // declares D108
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.Load_Receiver(0, 6, "FRED", 3);
    s.Start_Ptys();
    s.state.Auto_Mode = "N";
    s.state.Turnpoint_File = s.state.Comp_Directory + "/upload.csv";
    ASSERT_TRUE(Write_File_Atomic(s.state.Turnpoint_File,
                                  "\"tp01\",46.5,7.25,1500,\"Start\"\r\n"
                                  "\"GOAL\",-25.5,-70.25,0,\"Goal field\"\r\n"));
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    // A waypoint download lets a click on the list add to the turnpoint file.
    s.Child<QPushButton>(w, "getwpt")->click();
    s.Run_Until_Idle();
    EXPECT_TRUE(s.Child<QListWidget>(w, "lstGPSWpt")->isEnabled());

    s.state.Garmin_Product_ID = 0;
    s.state.Current_Pilot.Pilot_Number = 0;
    s.prompter.Log.clear();
    s.prompter.Answer_Message(Answer::Yes).Answer_Input("42").Answer_Input("Jane Doe");
    s.Child<QPushButton>(w, "UPLOAD")->click();
    EXPECT_TRUE(w->Busy());
    for (const char* name : {"UPLOAD", "cmdCrpilid", "GetData", "getwpt"})
        EXPECT_FALSE(s.Child<QPushButton>(w, name)->isEnabled()) << name;
    s.Run_Until_Idle();
    EXPECT_FALSE(w->Busy());
    for (const char* name : {"UPLOAD", "cmdCrpilid", "GetData", "getwpt"})
        EXPECT_TRUE(s.Child<QPushButton>(w, name)->isEnabled()) << name;
    // The list now holds the upload, not a download.
    EXPECT_FALSE(s.Child<QListWidget>(w, "lstGPSWpt")->isEnabled());

    s.receivers[0]->pty->Stop();
    const Garmin_Simulator& sim = s.receivers[0]->sim;
    EXPECT_TRUE(sim.Host_Errors.empty()) << sim.Host_Errors.front();
    EXPECT_EQ(sim.Upload_Undecodable, 0);
    ASSERT_EQ(sim.Uploaded.size(), 3u);
    const struct {
        const char* Ident;
        double Lat, Lon;
        float Altitude;
        const char* Comment;
    } expected[] = {{"TP01", 46.5, 7.25, 1500.0f, "START"},
                    {"GOAL", -25.5, -70.25, 1.0e25f, "GOAL FIELD"}}; // altitude unknown
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].Ident);
        const Sim_Uploaded_Waypoint& u = sim.Uploaded[i];
        EXPECT_EQ(u.Size, 100u);
        EXPECT_EQ(Trim_Right(u.Ident), expected[i].Ident);
        EXPECT_NEAR(u.Lat, expected[i].Lat, 1e-6);
        EXPECT_NEAR(u.Lon, expected[i].Lon, 1e-6);
        EXPECT_EQ(u.Altitude, expected[i].Altitude);
        EXPECT_EQ(Trim_Right(u.Comment), expected[i].Comment);
    }
    EXPECT_EQ(sim.Uploaded[2].Ident, Fixed(s.state.Comp_ID, 6));
    EXPECT_EQ(Trim_Right(sim.Uploaded[2].Comment), "00042 JANE DOE");
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 42);
    const std::vector<std::string> lines = s.Lines(w, "lstGPSWpt");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2 of 2 Waypoints uploaded"), lines.end());
    // The receiver the upload identified is recorded once the job ends.
    EXPECT_EQ(s.state.Garmin_Product_ID, 130);
}

// "Create a Waypoint with encrypted Pilot ID" on its own, into a D100
// receiver; No to the question after "SEND Turnpoints" sends no pilot.
TEST(GarminWindow, TheIdentificationWaypointGoesInFromItsButtonAndOnlyOnYes) {
    Garmin_Shell s({"GPS 12"});
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.Load_Receiver(0, 7, "BEN", 2);
    s.Start_Ptys();
    s.state.Auto_Mode = "N";
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    s.prompter.Answer_Input("17").Answer_Input("Smith");
    s.Child<QPushButton>(w, "cmdCrpilid")->click();
    EXPECT_FALSE(s.Child<QPushButton>(w, "cmdCrpilid")->isEnabled());
    s.Run_Until_Idle();
    EXPECT_TRUE(s.Child<QPushButton>(w, "cmdCrpilid")->isEnabled());
    s.receivers[0]->pty->Stop();
    const Garmin_Simulator& sim = s.receivers[0]->sim;
    ASSERT_EQ(sim.Uploaded.size(), 1u);
    EXPECT_EQ(sim.Uploaded[0].Size, 58u);
    EXPECT_EQ(sim.Uploaded[0].Ident, Fixed(s.state.Comp_ID, 6));
    EXPECT_EQ(Trim_Right(sim.Uploaded[0].Comment), "00017 SMITH");
    EXPECT_NE(s.Label_Text(w, "lblGPS").find(sim.Uploaded[0].Comment), std::string::npos);
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 17);

    // An empty turnpoint file, and No: nothing more goes in.
    s.state.Turnpoint_File = s.state.Comp_Directory + "/empty.csv";
    ASSERT_TRUE(Write_File_Atomic(s.state.Turnpoint_File, ""));
    s.prompter.Answer_Message(Answer::No);
    s.receivers[0]->pty->Start();
    s.Child<QPushButton>(w, "UPLOAD")->click();
    s.Run_Until_Idle();
    s.receivers[0]->pty->Stop();
    EXPECT_EQ(sim.Uploaded.size(), 1u);
    EXPECT_EQ(s.Label_Text(w, "lblGPS"), "0 of 0 Waypoints uploaded");
}

// Nine receivers, each with its own pilot and track, downloading at once:
// every track is filed whole under its own pilot, none crossed with
// another. (How nine at once compare with one alone is measured in
// bench/bench_serial.)
TEST(GarminWindow, NineWindowsAtOnceFileEveryTrackUnderItsOwnPilot) {
    const std::vector<std::string> models(9, "eTrex");
    Garmin_Shell s(models);
    for (auto& r : s.receivers)
        ASSERT_FALSE(r->pty->Device().empty()) << "no pseudo-terminal";
    const auto pilot = [](size_t i) { return static_cast<Integer>(101 + 11 * i); };
    const auto points = [](size_t i) { return 30 + 2 * static_cast<int>(i); };
    for (size_t i = 0; i < models.size(); ++i)
        s.Load_Receiver(i, pilot(i), "PILOT" + std::to_string(i), points(i));
    s.Start_Ptys();
    std::vector<GARMIN*> windows;
    for (size_t i = 0; i < models.size(); ++i) {
        windows.push_back(s.Open(i));
        ASSERT_NE(windows.back(), nullptr) << i;
    }
    EXPECT_EQ(s.host.Windows("GARMIN").size(), 9u);
    for (GARMIN* w : windows)
        s.Child<QPushButton>(w, "GetData")->click();
    for (GARMIN* w : windows)
        EXPECT_TRUE(w->Busy());
    s.Run_Until_Idle();
    for (size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string trk = "PILOTDATA/" + Five_Digit_Number(pilot(i)) + "TRK.csv";
        const std::string download = Read_File(windows[i]->Files().Track_File_Name).value_or("");
        EXPECT_EQ(std::count(download.begin(), download.end(), '\n'), points(i));
        EXPECT_EQ(Read_File(s.Task_File(trk)).value_or("?"), download) << trk;
        // Each receiver's track lies 0.01 degrees of latitude from the
        // next: a track filed under another pilot would show it.
        const std::optional<Track_Line> first =
            Parse_Track_Line(Split_Lines(download).empty() ? "" : Split_Lines(download).front());
        ASSERT_TRUE(first.has_value());
        EXPECT_NEAR(first->Lat, 46.0 + 0.01 * static_cast<double>(i), 1e-6);
        EXPECT_FALSE(s.Task_File("IGC/" + s.Pilot_Name_Of(pilot(i)) + ".IGC").empty());
        EXPECT_EQ(From_Q(windows[i]->windowTitle()), "Found Pilot " + std::to_string(pilot(i)) +
                                                         " " +
                                                         Fixed("PILOT" + std::to_string(i), 20));
    }
    EXPECT_TRUE(s.prompter.Log.empty()) << s.prompter.Texts().front();
}

TEST(GarminWindow, AReceiverUnpluggedMidDownloadFilesNothingAndTheWindowCanTryAgain) {
    Garmin_Shell s({"eTrex"}, "N", 9600); // a transfer long enough to cut
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.Load_Receiver(0, 5, "DORA", 40);
    s.Start_Ptys();
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    s.Child<QPushButton>(w, "GetData")->click();
    // Unplugged once some points have come: the pty's far end goes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s.Label_Text(w, "lblGPS").find(" NS ") != std::string::npos; }, 20000));
    const std::string device = s.receivers[0]->pty->Device();
    s.receivers[0]->pty.reset();
    s.Run_Until_Idle();
    EXPECT_TRUE(
        Has_Line(s.lstTask.Lines, "Lost the connection to the GPS on COM 11 (" + device + ")"))
        << s.lstTask.Lines.back();
    EXPECT_TRUE(s.Task_File("PILOTDATA/00005TRK.csv").empty());
    EXPECT_EQ(s.host.Window("Cylinder"), nullptr);
    const std::vector<std::string> lines = s.Lines(w, "lstGPSTrk");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(": nothing was filed. Press SCORE a Pilot to try again "),
              std::string::npos)
        << lines.back();
    EXPECT_EQ(s.Label_Text(w, "lblGPS"), lines.back());
    EXPECT_TRUE(s.Child<QPushButton>(w, "GetData")->isEnabled());

    // Plugged in again (a new line), the same window files the track.
    s.receivers[0] = std::make_unique<Pty_Receiver>("eTrex");
    s.Load_Receiver(0, 5, "DORA", 40);
    s.Write_Serial_Ini();
    s.receivers[0]->pty->Start();
    s.prompter.Log.clear();
    s.Child<QPushButton>(w, "GetData")->click();
    s.Run_Until_Idle();
    EXPECT_EQ(Read_File(s.Task_File("PILOTDATA/00005TRK.csv")).value_or("?"),
              Read_File(w->Files().Track_File_Name).value_or(""))
        << s.Lines(w, "lstGPSTrk").back();
}

TEST(GarminWindow, AWindowClosedDuringATransferGoesOnceTheTransferHasEnded) {
    Garmin_Shell s({"eTrex"}, "N", 9600); // a transfer long enough to close it during
    ASSERT_FALSE(s.receivers[0]->pty->Device().empty()) << "no pseudo-terminal";
    s.Load_Receiver(0, 8, "EVA", 10);
    s.Start_Ptys();
    GARMIN* w = s.Open(0);
    ASSERT_NE(w, nullptr);
    const std::string track_file = w->Files().Track_File_Name;
    s.Child<QPushButton>(w, "GetData")->click();
    ASSERT_TRUE(w->Busy());
    w->close();
    // The window goes from the screen at once; the program does not wait
    // for the transfer, which goes on behind it.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->Busy());
    s.Run_Until_Idle();
    Flush_Events();
    EXPECT_TRUE(s.host.Windows("GARMIN").empty());
    // The transfer ran to its end and filed the track.
    EXPECT_EQ(Read_File(s.Task_File("PILOTDATA/00008TRK.csv")).value_or("?"),
              Read_File(track_file).value_or(""));
    s.receivers[0]->pty->Stop();
    EXPECT_TRUE(s.receivers[0]->sim.Transfer_Acked);

    // Closed, then the program shuts down before the transfer has ended:
    // the shut-down waits for it, and the track is still filed.
    std::filesystem::remove(s.Task_File("PILOTDATA/00008TRK.csv"));
    s.receivers[0]->pty->Start();
    w = s.Open(0);
    ASSERT_NE(w, nullptr);
    s.Child<QPushButton>(w, "GetData")->click();
    w->close();
    s.host.Unload_All_Windows({"GARMIN"});
    Flush_Events();
    EXPECT_TRUE(s.host.Windows("GARMIN").empty());
    EXPECT_EQ(Read_File(s.Task_File("PILOTDATA/00008TRK.csv")).value_or("?"),
              Read_File(track_file).value_or(""));
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests(argc, argv);
}
