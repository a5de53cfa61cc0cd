// Track log and waypoint downloads from the simulated receivers on the fake
// port, checked against the files they write.
#include "garmin_fixture.h"
#include "instruments/garmin/garmin_download.h"
#include "instruments/garmin/garmin_session.h"

#include "core/files.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/track_file.h"
#include "support/full_disk.h"

#include <cmath>

namespace qv::test {
namespace {

using garmin::Download_Status;
using garmin::Garmin_Protocols;
using Fault = Garmin_Simulator::Fault;

// Semicircles split the circle into 2^32 parts, so 180 degrees is 2^31 and 90 degrees comes out as
// 1073741824. The result must fit int32_t: -180 does, +180 is one too many.
int32_t Semicircles(double degrees) {
    return static_cast<int32_t>(std::lround(degrees * 2147483648.0 / 180.0));
}

// Builds by hand what an identification would have filled in, so a test can pair a receiver with
// any layout. Only 301 brings the 301 transfer and a 310 header; any other type gets transfer 300
// and no header but keeps its own point type, so 302 still reaches the download as 302.
Garmin_Protocols Protocols(Integer track_type, Integer waypoint_type) {
    Garmin_Protocols p;
    p.TRACK_TRANSFER_PROTOCOL = track_type == 301 ? 301 : 300;
    p.TRACK_POINT_TYPE = track_type;
    p.TRACK_HEADER_TYPE = track_type == 301 ? 310 : 0;
    p.WAYPOINT_TRANSFER_PROTOCOL = 100;
    p.WAYPOINT_DATA_TYPE = waypoint_type;
    return p;
}

// A receiver on the fake port, its link open.
struct Receiver_On_Port {
    // Declared before the link fixture, which is constructed over it; members are destroyed in
    // reverse, so the simulator also outlives the link.
    Garmin_Simulator sim;
    Link_Fixture f;
    explicit Receiver_On_Port(const std::string& name = "eTrex") : sim(Receiver(name)), f(sim) {
        // A constructor can not use ASSERT, which returns. A link that fails to open is recorded
        // here and the test still runs on.
        EXPECT_TRUE(f.Open());
    }
    std::string Track_File() const { return f.comp.File("trk0.csv"); }
    std::string Waypoint_File() const { return f.comp.File("WAYPOINT0.csv"); }
    garmin::Track_Download Track(Integer type) {
        return garmin::Download_Garmin_Track(*f.link, Protocols(type, 108), Track_File());
    }
    // The marker keeps a file that can not be read apart from an empty one: a test that expects ""
    // also proves the file is there.
    std::string Track_Text() const { return Read_File(Track_File()).value_or("<none>"); }
    size_t Count(const std::vector<std::string>& lines, const std::string& line) const {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

// Two segments of a D301 log, each after its D310 header; positions whose
// degrees are short decimals, one altitude unknown.
std::vector<Sim_Record> Two_Segment_Log(bool d301) {
    // Powers of two keep the degrees exact: 2^24 * 180 / 2^31 = 1.40625, 25165824 is one and a
    // half times that and gives 2.109375, and 2^30 gives 90. The altitude 1.0e25 is the unknown
    // one, expected in the file as -32768.
    const Sim_Point points[] = {
        {1 << 24, -(1 << 25), 600000000, 512.5f, true},
        {25165824, -(1 << 25), 600000010, 1.0e25f, false},
        {-(1 << 30), 1 << 30, 600000020, 0.25f, true},
    };
    const auto point = [&](const Sim_Point& p) {
        return Sim_Record{34, d301 ? Sim_D301(p) : Sim_D300(p)};
    };
    // The D300 log has no headers, so it is 3 records for 3 points, while the D301 log is 5
    // records for the same points.
    if (!d301) return {point(points[0]), point(points[1]), point(points[2])};
    return {{99, Sim_D310("ACTIVE LOG")},
            point(points[0]),
            point(points[1]),
            {99, Sim_D310("SEG 2")},
            point(points[2])};
}

// Each line is latitude, longitude, time, a 1 where a segment starts, and altitude. The headers
// leave no line of their own; the segment shows only in the flag.
const std::string D301_File = "1.40625,-2.8125,600000000,1,512.5\r\n"
                              "2.109375,-2.8125,600000010,0,-32768\r\n"
                              "-90,90,600000020,1,0.25\r\n";
// The same points without their altitudes: D300 does not carry one, and the download writes 0, not
// the -32768 of an unknown altitude.
const std::string D300_File = "1.40625,-2.8125,600000000,1,0\r\n"
                              "2.109375,-2.8125,600000010,0,0\r\n"
                              "-90,90,600000020,1,0\r\n";

TEST(GarminTrack, D300AndD301LogsAreWrittenLineForLine) {
    for (const bool d301 : {false, true}) {
        Receiver_On_Port r;
        r.sim.Track_Log = Two_Segment_Log(d301);
        // An older file is put in place first, so the exact comparison below fails if the download
        // appends to it or leaves part of it standing.
        r.f.comp.Write("trk0.csv", "an older download\r\n");
        const auto d = r.Track(d301 ? 301 : 300);
        EXPECT_EQ(d.Status, Download_Status::Complete) << d301;
        EXPECT_TRUE(d.Ready_For_Scoring());
        // With A301 the announced count includes the two headers.
        EXPECT_EQ(d.Track_Point_Count, d301 ? 5 : 3);
        // Points written leave out the headers, so this is 3 for both logs although the announced
        // count differs.
        EXPECT_EQ(d.Points_Written, 3);
        EXPECT_EQ(r.Track_Text(), d301 ? D301_File : D300_File);
        EXPECT_EQ(r.sim.Records_Acked, d301 ? 5 : 3);
        EXPECT_TRUE(r.sim.Transfer_Acked);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(r.sim.Host_Errors.empty()) << r.sim.Host_Errors.front();
        EXPECT_TRUE(r.f.Boxes().empty());
        EXPECT_EQ(r.f.lstGPSTrk.Lines, std::vector<std::string>{"NUMBER OF TRACK POINTS " +
                                                                std::to_string(d301 ? 5 : 3)});
        // The label shows the point read last, the third one, with its altitude 0.25 from D301 and
        // 0 from D300.
        EXPECT_EQ(r.f.labels["lblGPS"], std::to_string(d301 ? 5 : 3) +
                                            " NS -90 EW 90 TIME 600000020 ALTITUDE " +
                                            (d301 ? "0.25" : "0") + " NEW  1");
        // What goes on the wire from the host, in order.
        std::string host =
            std::string(garmin::Command_Transfer_Track) + std::string(garmin::Ack_Records);
        // Each record by its own id: a header is no track point.
        for (const Sim_Record& record : r.sim.Track_Log)
            host += garmin::Ack_Of(record.Id);
        host += garmin::Ack_Transfer_Complete;
        // Compared as hex because the packets are binary and a mismatch would otherwise be
        // unreadable in the test output.
        EXPECT_EQ(Hex(r.sim.Host_Bytes), Hex(host));
    }
}

// 40000 does not fit a signed 16-bit number, where it would read as -25536, so it shows that the
// announced count is taken as unsigned. Zero and one are the other edges.
TEST(GarminTrack, CountsAreUnsignedAndTakenAfreshEachDownload) {
    struct Case {
        int Points;
        Download_Status Status;
    };
    for (const Case c : {Case{0, Download_Status::Empty}, Case{1, Download_Status::Complete},
                         Case{40000, Download_Status::Complete}}) {
        Receiver_On_Port r;
        for (int i = 0; i < c.Points; ++i)
            r.sim.Track_Log.push_back(
                {34, Sim_D300({Semicircles(46.5 + i * 1e-5), Semicircles(-7.25),
                               static_cast<uint32_t>(700000000 + i), 0.0f, i == 0})});
        const auto d = r.Track(300);
        EXPECT_EQ(d.Status, c.Status) << c.Points;
        EXPECT_EQ(d.Track_Point_Count, c.Points);
        EXPECT_EQ(d.Points_Written, c.Points);
        EXPECT_EQ(d.Ready_For_Scoring(), c.Points > 0);
        const auto lines = Split_Lines(r.Track_Text());
        // This must stop the test on a mismatch, because the lines are taken by front() and back()
        // further down.
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.Points));
        // An empty log is acknowledged and closed, not left hanging.
        EXPECT_TRUE(r.sim.Transfer_Acked) << c.Points;
        EXPECT_TRUE(r.sim.Host_Errors.empty());
        if (c.Points == 0) {
            EXPECT_EQ(r.f.lstGPSTrk.Lines,
                      (std::vector<std::string>{"NUMBER OF TRACK POINTS 0",
                                                " No track points, did Pilot have Record Off? "}));
            // With no points there is no first or last line to parse, so the checks below would
            // read from an empty list.
            continue;
        }
        const auto last = Parse_Track_Line(lines.back());
        ASSERT_TRUE(last);
        // Times rise by one second per point from 700000000, so the last line's time proves that
        // the whole log arrived in order: for 40000 points it is 700039999.
        EXPECT_EQ(last->Fix_Time, 700000000 + c.Points - 1);
        // One semicircle is about 8.4e-8 degrees, so rounding to the nearest one costs at most
        // half of that and stays within 1e-7.
        EXPECT_NEAR(last->Lat, 46.5 + (c.Points - 1) * 1e-5, 1e-7);
        EXPECT_NEAR(last->Lon, -7.25, 1e-7);
        EXPECT_EQ(Parse_Track_Line(lines.front())->New_Segment, 1);
    }
    // A second download on the same link hands over its own count: here a
    // receiver that no longer answers gives none.
    Receiver_On_Port r;
    r.sim.Track_Log = Two_Segment_Log(false);
    EXPECT_EQ(r.Track(300).Track_Point_Count, 3);
    // The limit is on the packets sent since the simulator was made, so setting it to the number
    // already sent silences the receiver from here on.
    r.sim.Stop_After = r.sim.Packets_Sent;
    const auto again = r.Track(300);
    EXPECT_EQ(again.Status, Download_Status::Failed);
    // The 3 of the first download must not come back as the count of the failed one.
    EXPECT_EQ(again.Track_Point_Count, 0);
    // The failed download leaves an empty file rather than the earlier track, so old points can
    // not pass for the new pilot's.
    EXPECT_EQ(r.Track_Text(), "");
    EXPECT_EQ(r.f.lstGPSTrk.Lines.back(), " Is the GPS set to GARMIN/GARMIN ? ");
}

TEST(GarminTrack, AFullDiskLeavesADownloadThatIsNotForScoring) {
    Receiver_On_Port r;
    r.sim.Track_Log = Two_Segment_Log(true);
    // Declared outside the block so that the result outlives the full disk, which must be gone
    // before the checks run.
    garmin::Track_Download d;
    {
        Full_Disk disk(40);
        d = r.Track(301);
    }
    EXPECT_EQ(d.Status, Download_Status::Incomplete);
    EXPECT_FALSE(d.Ready_For_Scoring());
    EXPECT_EQ(r.f.lstGPSTrk.Lines.back(), " Can not write " + r.Track_File() + " ");
    // The transfer is still acknowledged to its end, so a failure on the file side does not leave
    // the receiver waiting.
    EXPECT_TRUE(r.sim.Transfer_Acked);
}

TEST(GarminTrack, SemicirclesBecomeDegrees) {
    // Exact equality holds here because these values are powers of two and the scaling loses
    // nothing.
    EXPECT_EQ(garmin::Semicircles_To_Degrees(1 << 30), 90.0);
    EXPECT_EQ(garmin::Semicircles_To_Degrees(-(1 << 30)), -90.0);
    // The most negative value has no positive counterpart in int32_t, so it would go wrong in code
    // that takes the absolute value first.
    EXPECT_EQ(garmin::Semicircles_To_Degrees(INT32_MIN), -180.0);
    EXPECT_DOUBLE_EQ(garmin::Semicircles_To_Degrees(1), 180.0 / 2147483648.0);
    EXPECT_NEAR(garmin::Semicircles_To_Degrees(Semicircles(-33.8688)), -33.8688, 1e-7);
}

// Every fault the simulator can make in the middle of a download: each is
// recovered, or the download says it is incomplete and is not for scoring.
TEST(GarminTrack, FaultsMidDownloadAreRecoveredOrReportedIncomplete) {
    const auto lines = Split_Lines(D301_File);
    // Joins the first n lines of the full D301 file again with their line ends, giving the file
    // expected from a download that stopped after n points.
    const auto first = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += lines[i] + "\r\n";
        return s;
    };
    // One fault, the way to cause it, and what the download must then report, write and list.
    struct Case {
        std::string Name;
        std::function<void(Garmin_Simulator&)> Make;
        Download_Status Status;
        std::string File;
        std::string Last_Line; // of lstGPSTrk
    };
    // Used as the expected line where the damaged packet is not a record: the announced count must
    // then still be listed exactly once.
    const std::string complete = "NUMBER OF TRACK POINTS 5";
    // Records are numbered from 0 with headers included: 0 and 3 are headers, 1, 2 and 4 are
    // points, -1 is the records packet and 5 the transfer-complete packet. Losing record 2
    // therefore leaves one header and one point, "2 of 5", and one line in the file. A cut record
    // is received but refused, so it counts in "5 of 5" while its line is absent. With 4
    // announced, the second header is the last record read, and the third point never reaches the
    // file.
    const std::vector<Case> cases = {
        {"bad checksum on a point", [](auto& s) { s.Inject_Record(Fault::Corrupt_Checksum, 1); },
         Download_Status::Complete, D301_File, " Trackpoint Xfer error "},
        {"a byte lost in a point", [](auto& s) { s.Inject_Record(Fault::Drop_Byte, 2); },
         Download_Status::Complete, D301_File, " Trackpoint Xfer error "},
        {"a stray DLE before the trailer", [](auto& s) { s.Inject_Record(Fault::Double_DLE, 4); },
         Download_Status::Complete, D301_File, " Trackpoint Xfer error "},
        {"bad checksum on a header", [](auto& s) { s.Inject_Record(Fault::Corrupt_Checksum, 3); },
         Download_Status::Complete, D301_File, " Trackpoint Xfer error "},
        {"bad records packet", [](auto& s) { s.Inject_Record(Fault::Corrupt_Checksum, -1); },
         Download_Status::Complete, D301_File, complete},
        {"bad transfer-complete packet",
         [](auto& s) { s.Inject_Record(Fault::Corrupt_Checksum, 5); }, Download_Status::Complete,
         D301_File, complete},
        {"a point lost for good", [](auto& s) { s.Inject_Record(Fault::Corrupt_Always, 2); },
         Download_Status::Incomplete, first(1),
         " Track download incomplete, 2 of 5 records received "},
        {"the receiver stops", [](auto& s) { s.Stop_After = 5; }, Download_Status::Incomplete,
         first(2), " Track download incomplete, 3 of 5 records received "},
        {"a point cut short", [](auto& s) { s.Inject_Record(Fault::Cut_Record, 2); },
         Download_Status::Incomplete, lines[0] + "\r\n" + lines[2] + "\r\n",
         " Track download incomplete, 5 of 5 records received "},
        {"fewer records than announced", [](auto& s) { s.Announced_Count = 7; },
         Download_Status::Incomplete, D301_File,
         " Track download incomplete, 5 of 7 records received "},
        {"more records than announced", [](auto& s) { s.Announced_Count = 4; },
         Download_Status::Incomplete, first(2),
         " Track download incomplete, 4 of 4 records received "},
    };
    for (const auto& c : cases) {
        Receiver_On_Port r;
        // The log is filled before the fault is set up, and each case gets a new receiver, so no
        // fault carries over into the next one.
        r.sim.Track_Log = Two_Segment_Log(true);
        c.Make(r.sim);
        const auto d = r.Track(301);
        EXPECT_EQ(d.Status, c.Status) << c.Name;
        EXPECT_EQ(d.Ready_For_Scoring(), c.Status == Download_Status::Complete) << c.Name;
        EXPECT_EQ(r.Track_Text(), c.File) << c.Name;
        // Stops the test when nothing was listed, since back() below needs a line.
        ASSERT_FALSE(r.f.lstGPSTrk.Lines.empty()) << c.Name;
        const auto& list = r.f.lstGPSTrk.Lines;
        if (c.Status == Download_Status::Complete) {
            // One resend, said once, or none at all.
            EXPECT_LE(r.Count(list, " Trackpoint Xfer error "), 1u) << c.Name;
            // A recovered download goes on listing after the error, so the expected line is looked
            // for anywhere in the list, not at its end.
            EXPECT_TRUE(std::count(list.begin(), list.end(), c.Last_Line) == 1) << c.Name;
            // A resent record is acknowledged once in the end, so the total stays at 5 whatever
            // was repeated.
            EXPECT_EQ(r.sim.Records_Acked, 5) << c.Name;
        } else {
            // For an incomplete download the summary must be the final line, the one the operator
            // is left looking at.
            EXPECT_EQ(list.back(), c.Last_Line) << c.Name;
        }
    }
}

TEST(GarminTrack, ARecordOfAnotherLayoutIsRefusedNotMisread) {
    // Identification chose D301 but the receiver sends D300 points.
    Receiver_On_Port r;
    r.sim.Track_Log = Two_Segment_Log(false);
    const auto d = r.Track(301);
    EXPECT_EQ(d.Status, Download_Status::Incomplete);
    EXPECT_EQ(d.Points_Written, 0);
    EXPECT_EQ(r.Track_Text(), "");
    EXPECT_EQ(r.f.lstGPSTrk.Lines[1],
              " Record 1 refused: packet 34 of 13 bytes is no D301 track point ");
    // Refusing every record does not break off the exchange: the receiver's transfer is still
    // closed in the normal way.
    EXPECT_TRUE(r.sim.Transfer_Acked);
    // And D301 points on a receiver said to send D300.
    Receiver_On_Port s;
    s.sim.Track_Log = Two_Segment_Log(true);
    EXPECT_EQ(s.Track(300).Points_Written, 0);
    // A point layout the download does not read transfers nothing.
    Receiver_On_Port t;
    t.f.comp.Write("trk0.csv", "kept\r\n");
    EXPECT_EQ(t.Track(302).Status, Download_Status::Failed);
    EXPECT_EQ(t.f.lstGPSTrk.Lines,
              std::vector<std::string>{" TRACK_POINT_TYPE 302 not yet supported "});
    // The layout is refused before the transfer command, so not one byte has gone to the receiver.
    EXPECT_EQ(t.sim.Host_Bytes, "");
}

// The pilot identification over a program state whose competition is
// COMPID, as the GUI thread runs it.
struct Pilot_State_Fixture {
    Program_State state;
    Test_Services gui;
    // Built from the two members above it, which must therefore stay declared before it.
    garmin::State_Pilot_Identification pilots{state, gui.services};
    explicit Pilot_State_Fixture(const std::string& dir) {
        Init_QV(state, dir, dir, Date_Time{});
        // A pilot no receiver here sends, set after Init_QV. It lets a test tell three results
        // apart: 137 when a pilot was found, 0 when the download cleared him, and 99 when he was
        // left alone.
        state.Current_Pilot.Pilot_Number = 99;
        state.Current_Pilot.Pilot_Name = Fixed("LEFT OVER", 20);
    }
};

// The waypoint carries the competition's name and repeats the pilot number: in the position, as
// the altitude, and as the first five digits of the comment, with the name after them.
Sim_Waypoint Pilot_Waypoint() {
    // Pilot 137: digit sum 11, so 39 N 89 E from the reference position.
    return {"COMPID", Semicircles(39.0), Semicircles(89.0), 137.0f, "00137 MARIA SOLER"};
}

TEST(GarminWaypoints, EachLayoutIsReadIntoTheWaypointFile) {
    // The name has eight characters and is cut to six, "TAKEOF". In the comment the comma and both
    // quotes become blanks, so "TAKE-OFF" and "NORTH" end up three blanks apart.
    const Sim_Waypoint launch{"TAKEOFF1", 1 << 24, -(1 << 25), 1234.5f, "TAKE-OFF, \"NORTH\""};
    // A name shorter than six is padded, and the altitude of -5 is expected as 0 even in the
    // layouts whose altitude is written.
    const Sim_Waypoint low{"LZ", 25165824, 1 << 23, -5.0f, "landing"};
    for (const int type : {100, 101, 102, 103, 104, 107, 108, 109, 151, 152, 154, 155}) {
        // True for the two layouts whose altitude reaches the file; the others are expected to
        // give 0.
        const bool texts = type == 108 || type == 109;
        Receiver_On_Port r;
        Pilot_State_Fixture p(r.f.comp.Str());
        r.sim.Waypoints = {{35, Sim_Waypoint_Data(type, launch)},
                           {35, Sim_Waypoint_Data(type, Pilot_Waypoint())},
                           {35, Sim_Waypoint_Data(type, low)}};
        const auto d = garmin::Get_Garmin_Waypoints(
            *r.f.link, Protocols(301, static_cast<Integer>(type)), r.Waypoint_File(), p.pilots);
        EXPECT_EQ(d.Status, Download_Status::Complete) << type;
        EXPECT_EQ(d.Waypoint_Count, 3);
        // Quotes and commas from the receiver never reach the record.
        const std::string expected =
            "\"TAKEOF\",1.40625,-2.8125," + std::string(texts ? "1234.5" : "0") + ",\"" +
            Fixed("TAKE-OFF   NORTH", 40) + "\"\r\n" +
            "\"COMPID\",39.0000000223517,88.9999999757856," + (texts ? "137" : "0") + ",\"" +
            Fixed("00137 MARIA SOLER", 40) + "\"\r\n" + "\"LZ    \",2.109375,0.703125,0,\"" +
            Fixed("landing", 40) + "\"\r\n";
        // The pilot's position reads 39.0000000223517 and not 39 because it went through whole
        // semicircles. Positions given as powers of two come back exact.
        EXPECT_EQ(Read_File(r.Waypoint_File()).value_or(""), expected) << type;
        // Stops before the dereference below. The pilot is found in each of these layouts, also
        // where the altitude is written as 0.
        ASSERT_TRUE(d.Pilot) << type;
        EXPECT_EQ(*d.Pilot, (garmin::Found_Pilot{137, Fixed("MARIA SOLER", 20)}));
        EXPECT_EQ(p.state.Current_Pilot.Pilot_Number, 137);
        EXPECT_EQ(p.state.Current_Pilot.Pilot_Name, Fixed("MARIA SOLER", 20));
        EXPECT_EQ(r.f.seams.list.Lines,
                  std::vector<std::string>{"Found Pilot 137 MARIA SOLER         "});
        EXPECT_EQ(r.f.captions, std::vector<std::string>{"Found Pilot 137 MARIA SOLER         "});
        EXPECT_TRUE(r.sim.Transfer_Acked);
        EXPECT_TRUE(r.sim.Host_Errors.empty());
        // One line for the count and one for each of the three waypoints; the fixed indexes below
        // rely on it.
        ASSERT_EQ(r.f.lstGPSWpt.Lines.size(), 4u);
        EXPECT_EQ(r.f.lstGPSWpt.Lines[0], "  NUMBER OF WAYPOINTS 3");
        EXPECT_EQ(r.f.lstGPSWpt.Lines[3],
                  " ID LZ     NS 2.109375 EW 0.703125  ALTITUDE 0 " + Fixed("landing", 40));
        EXPECT_EQ(r.f.labels["curwpt"], r.Waypoint_File());
        // Holds the texts the label was given in order, so the request can be checked as well as
        // the count that replaced it.
        const std::vector<std::string>& status = r.f.label_texts["lblGPS"];
        ASSERT_GE(status.size(), 2u);
        EXPECT_EQ(status[0], " WAPOINT Data requested ");
        EXPECT_EQ(status[1], "NUMBER OF WAYPOINTS 3");
    }
}

TEST(GarminWaypoints, WithoutTheIdentificationWaypointNoPilotIsLeft) {
    Receiver_On_Port r;
    Pilot_State_Fixture p(r.f.comp.Str());
    r.sim.Waypoints = {{35, Sim_Waypoint_Data(103, {"GOAL", 1 << 24, 1 << 24, 0.0f, "x"})}};
    const auto d =
        garmin::Get_Garmin_Waypoints(*r.f.link, Protocols(300, 103), r.Waypoint_File(), p.pilots);
    EXPECT_EQ(d.Status, Download_Status::Complete);
    // A complete download does not mean a pilot was found: the status speaks of the records, and
    // this has to be asked separately.
    EXPECT_FALSE(d.Pilot);
    // The pilot left over, 99, is cleared to number 0 and a name of 20 blanks, so the track can
    // not be scored for the pilot before.
    EXPECT_EQ(p.state.Current_Pilot.Pilot_Number, 0);
    EXPECT_EQ(p.state.Current_Pilot.Pilot_Name, std::string(20, ' '));
    EXPECT_TRUE(r.f.captions.empty());
    // A layout the download does not read: no transfer, the file and the
    // pilot as they were.
    Receiver_On_Port u;
    Pilot_State_Fixture q(u.f.comp.Str());
    u.f.comp.Write("WAYPOINT0.csv", "kept\r\n");
    EXPECT_EQ(
        garmin::Get_Garmin_Waypoints(*u.f.link, Protocols(300, 110), u.Waypoint_File(), q.pilots)
            .Status,
        Download_Status::Failed);
    EXPECT_EQ(u.f.lstGPSWpt.Lines,
              std::vector<std::string>{" WAYPOINT_DATA_TYPE 110 not yet supported "});
    EXPECT_EQ(u.sim.Host_Bytes, "");
    EXPECT_EQ(Read_File(u.Waypoint_File()).value_or(""), "kept\r\n");
    // Nothing was transferred, so unlike above the earlier pilot is not cleared.
    EXPECT_EQ(q.state.Current_Pilot.Pilot_Number, 99);
}

TEST(GarminWaypoints, FaultsMidDownloadAreRecoveredOrReportedIncomplete) {
    struct Case {
        std::string Name;
        std::function<void(Garmin_Simulator&)> Make;
        Download_Status Status;
        Long Written;
        // Empty means that the last line is not checked for this case.
        std::string Last_Line;
    };
    // The same numbering from 0 as for tracks. Losing waypoint 1 ends the download with one
    // written, while a cut waypoint 1 is counted as received but skipped, so 2 are written of "3
    // of 3".
    const std::vector<Case> cases = {
        {"bad checksum", [](auto& s) { s.Inject_Record(Fault::Corrupt_Checksum, 0); },
         Download_Status::Complete, 3, ""},
        {"lost for good", [](auto& s) { s.Inject_Record(Fault::Corrupt_Always, 1); },
         Download_Status::Incomplete, 1, " Waypoint download incomplete, 1 of 3 records received "},
        {"cut short", [](auto& s) { s.Inject_Record(Fault::Cut_Record, 1); },
         Download_Status::Incomplete, 2, " Waypoint download incomplete, 3 of 3 records received "},
        {"no waypoints", [](auto& s) { s.Waypoints.clear(); }, Download_Status::Empty, 0,
         " Waypoint number le 0 "},
    };
    for (const auto& c : cases) {
        Receiver_On_Port r;
        Pilot_State_Fixture p(r.f.comp.Str());
        for (const char* id : {"ALPHA", "BRAVO", "CHARLI"})
            r.sim.Waypoints.push_back(
                {35, Sim_Waypoint_Data(108, {id, 1 << 24, 1 << 24, 100.0f, ""})});
        // Has to follow the filling above, because the case without waypoints empties the list
        // again.
        c.Make(r.sim);
        const auto d = garmin::Get_Garmin_Waypoints(*r.f.link, Protocols(301, 108),
                                                    r.Waypoint_File(), p.pilots);
        EXPECT_EQ(d.Status, c.Status) << c.Name;
        EXPECT_EQ(d.Waypoints_Written, c.Written) << c.Name;
        EXPECT_EQ(Split_Lines(Read_File(r.Waypoint_File()).value_or("")).size(),
                  static_cast<size_t>(c.Written));
        if (!c.Last_Line.empty()) {
            EXPECT_EQ(r.f.lstGPSWpt.Lines.back(), c.Last_Line) << c.Name;
        }
        // The receiver's side is closed on every exit.
        EXPECT_EQ(Hex(r.sim.Host_Bytes.substr(r.sim.Host_Bytes.size() - 9)),
                  Hex(garmin::Ack_Transfer_Complete))
            << c.Name;
    }
}

// Identification and both downloads, one after the other on one link.
TEST(GarminDownload, IdentifiedReceiverGivesTrackAndPilot) {
    Receiver_On_Port r("eTrex");
    Pilot_State_Fixture p(r.f.comp.Str());
    r.sim.Track_Log = Two_Segment_Log(true);
    r.sim.Waypoints = {{35, Sim_Waypoint_Data(108, Pilot_Waypoint())}};
    Garmin_Protocols protocols;
    // Fills the protocols that both downloads below go by, so it has to run first; here they are
    // not set by hand.
    garmin::Identify_Garmin(*r.f.link, protocols);
    const auto t = garmin::Download_Garmin_Track(*r.f.link, protocols, r.Track_File());
    const auto w = garmin::Get_Garmin_Waypoints(*r.f.link, protocols, r.Waypoint_File(), p.pilots);
    EXPECT_TRUE(t.Ready_For_Scoring());
    EXPECT_EQ(r.Track_Text(), D301_File);
    EXPECT_EQ(w.Status, Download_Status::Complete);
    EXPECT_EQ(p.state.Current_Pilot.Pilot_Number, 137);
    EXPECT_TRUE(r.f.Boxes().empty());
    EXPECT_TRUE(r.sim.Host_Errors.empty());
    // The records packet of each came at the first attempt.
    for (const auto& line : r.f.lstGPSWpt.Lines)
        EXPECT_EQ(line.find("Expected"), std::string::npos) << line;
    for (const auto& line : r.f.lstGPSTrk.Lines)
        EXPECT_EQ(line.find("Expected"), std::string::npos) << line;
}

// A receiver whose interface goes over to NMEA once it has sent so many
// packets: from then on an endless stream of sentences at 9600 baud.
class Turns_To_Nmea : public Simulated_Instrument {
  public:
    // Makes the simulator stop after the given number of packets, the same number that starts the
    // stream. Only a reference is kept, so the simulator must outlive this object.
    Turns_To_Nmea(Garmin_Simulator& sim, int packets) : sim_(sim) { sim_.Stop_After = packets; }
    void Receive(std::string_view bytes, int64_t now_us) override {
        // Comes first because the simulator's answer to these bytes may be what brings the packet
        // count up to the limit.
        sim_.Receive(bytes, now_us);
        // The start is set only once; otherwise later bytes from the host would move the stream's
        // clock.
        if (!next_us_ && sim_.Packets_Sent >= sim_.Stop_After) next_us_ = now_us;
    }
    // Gives what the simulator still has due, then one character for each 1042 microseconds
    // passed: ten bits at 9600 baud. Started at 0 and asked at 3000, it sends those of 0, 1042 and
    // 2084 and sets the next for 3126.
    std::string Take_Due(int64_t now_us) override {
        std::string out = sim_.Take_Due(now_us);
        for (; next_us_ && *next_us_ <= now_us; *next_us_ += 1042)
            out += Sentence[sent_++ % Sentence.size()];
        return out;
    }
    std::optional<int64_t> Next_Due() const override {
        // Once the stream runs there is always a next byte due, so a reader that waits only for
        // silence would never finish.
        return next_us_ ? next_us_ : sim_.Next_Due();
    }
    size_t Sent() const { return sent_; }

  private:
    static constexpr std::string_view Sentence =
        "$GPGGA,120000,4600.000,N,00730.000,E,1,08,0.9,1000.0,M,,M,,*47\r\n";
    Garmin_Simulator& sim_;
    std::optional<int64_t> next_us_;
    size_t sent_ = 0;
};

// However long the stream runs, each transfer ends: every record has its
// tries, each try its deadline on the clock.
TEST(GarminDownload, AnEndlessStreamMidTransferEndsTheDownload) {
    for (const bool waypoints : {false, true}) {
        Garmin_Simulator sim(Receiver("eTrex"));
        sim.Track_Log = Two_Segment_Log(true);
        sim.Waypoints = {{35, Sim_Waypoint_Data(108, {"TP01", 0, 0, 1.0f, ""})},
                         {35, Sim_Waypoint_Data(108, {"TP02", 0, 0, 1.0f, ""})}};
        // The ACK of the command, the records packet and the first record.
        Turns_To_Nmea line(sim, 3);
        // The link talks to the wrapper and not to the simulator itself, otherwise the stream
        // would not reach it.
        Link_Fixture f(line);
        ASSERT_TRUE(f.Open());
        Pilot_State_Fixture p(f.comp.Str());
        const Download_Status status =
            waypoints ? garmin::Get_Garmin_Waypoints(*f.link, Protocols(301, 108),
                                                     f.comp.File("WAYPOINT0.csv"), p.pilots)
                            .Status
                      : garmin::Download_Garmin_Track(*f.link, Protocols(301, 108),
                                                      f.comp.File("trk0.csv"))
                            .Status;
        EXPECT_EQ(status, Download_Status::Incomplete) << waypoints;
        const auto& lines = waypoints ? f.lstGPSWpt.Lines : f.lstGPSTrk.Lines;
        const std::string error =
            waypoints ? " Error reading Waypoint " : " Error reading Trackpoint ";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), error), 1) << waypoints;
        // The longest one try may take: the wait for a reply to begin plus the wait for a byte.
        const int64_t per_try = f.link->Reply_Timeout_Ms + f.link->Byte_Timeout_Ms;
        // Measured on the fixture's clock, so the bound of seven tries does not depend on the
        // speed of the machine.
        EXPECT_LE(f.seams.clock.Ms, 7 * per_try) << waypoints;
        // A thousand characters take just over a second at 1042 microseconds each, which proves
        // the stream was really running while the download tried.
        EXPECT_GT(line.Sent(), 1000u) << waypoints;
    }
}

// No receiver on the line: after the identification's wait nothing more
// is asked of it, and the lists say so; the pilot of an earlier download
// goes.
TEST(GarminDownload, ASilentLineIsSaidOnceAndAskedNothingMore) {
    Garmin_Simulator sim(Receiver("eTrex"));
    // With a limit of no packets the receiver is silent from the start, though it still records
    // what the host sends.
    sim.Stop_After = 0;
    Link_Fixture f(sim);
    Pilot_State_Fixture p(f.comp.Str());
    Garmin_Protocols protocols = Protocols(301, 108); // of an earlier identification
    // The link is not opened beforehand, since this call opens it and reports that in its result.
    // The port number 1 and the device name come back in the messages below.
    const garmin::Score_Download d = garmin::Score_A_Pilot_Transfer(
        *f.link, {1, "/dev/simulated", 1024}, protocols,
        {f.comp.File("trk0.csv"), f.comp.File("WAYPOINT0.csv")}, true, p.pilots);
    // Opened but not answered: the port itself worked, which tells a silent receiver from a port
    // that could not be opened.
    EXPECT_TRUE(d.Opened);
    EXPECT_FALSE(d.Answered);
    EXPECT_EQ(d.Track.Status, Download_Status::Failed);
    EXPECT_EQ(f.lstGPSTrk.Lines, std::vector<std::string>{" No GPS answered on COM 1 "
                                                          "(/dev/simulated): no track was "
                                                          "downloaded "});
    EXPECT_EQ(f.lstGPSWpt.Lines, std::vector<std::string>{" No GPS answered on COM 1 "
                                                          "(/dev/simulated): no waypoints were "
                                                          "downloaded "});
    EXPECT_EQ(f.Boxes(),
              std::vector<std::string>{" Is the GPS connected, switched on, set to GARMIN?"});
    // The protocols left from before would be enough to begin a transfer, so this shows they are
    // not used: the product request is all that was sent.
    EXPECT_EQ(Hex(sim.Host_Bytes), Hex(garmin::Product_Request));
    // At most one reply wait passes, so the request is not tried over and over on a dead line.
    EXPECT_LE(f.seams.clock.Ms, f.link->Reply_Timeout_Ms);
    EXPECT_EQ(p.state.Current_Pilot.Pilot_Number, 0);
}

} // namespace
} // namespace qv::test
