// Waypoint uploads into the simulated receivers on the fake port: the
// turnpoints and the pilot-identification waypoint in every record type,
// byte for byte and as the receiver's own decoder reads them, and the
// receiver that refuses or stops answering.
#include "garmin_fixture.h"
#include "instruments/garmin/garmin_upload.h"

#include "core/files.h"
#include "core/program_state.h"
#include "core/text.h"

#include <cmath>
#include <limits>

namespace qv::test {
namespace {

using garmin::Garmin_Protocols;

// "C7 71 1C 07" as bytes.
std::string Bytes(std::string_view hex) {
    std::string s;
    // Each byte takes three characters, two digits and a blank. The test on i + 1 lets the last
    // pair through although no blank follows it.
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        s += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return s;
}

TEST(GarminUploadEncoding, PositionsAreSemicirclesRoundedHalfToEven) {
    // In semicircles 180 degrees is 2^31, one more than an int32_t can hold, so that meridian is
    // written as -2^31.
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    // A semicircle is 180 / 2^31 degrees, so 90 degrees gives 2^30 and 10 degrees gives
    // 119304647.1, rounded to 0x071C71C7. A latitude beyond 90 has no encoding, while a longitude
    // is brought back into range by whole turns: 190 becomes -170 and 540 becomes 180.
    const struct {
        double Degrees;
        std::optional<int32_t> Lat, Lon;
    } cases[] = {
        {10.0, 0x071C71C7, 0x071C71C7},
        {-25.5, static_cast<int32_t>(0xEDDDDDDEu), static_cast<int32_t>(0xEDDDDDDEu)},
        {0.0, 0, 0},
        {90.0, 1 << 30, 1 << 30},
        {90.0 / 2147483648.0, 0, 0},  // half a semicircle: to the even 0
        {270.0 / 2147483648.0, 2, 2}, // one and a half: to the even 2
        {-90.0 / 2147483648.0, 0, 0},
        {90.5, std::nullopt, 1079707056},
        {180.0, std::nullopt, Min}, // the same meridian as -180
        {-180.0, std::nullopt, Min},
        {190.0, std::nullopt, -2028179001}, // -170
        {-190.0, std::nullopt, 2028179001}, // 170
        {540.0, std::nullopt, Min},
        {std::nan(""), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Degrees);
        EXPECT_EQ(garmin::Encode_Latitude(c.Degrees), c.Lat);
        EXPECT_EQ(garmin::Encode_Longitude(c.Degrees), c.Lon);
    }
    std::string d;
    // Latitude goes first, then longitude, each with its low byte first: 0x071C71C7 is sent as C7
    // 71 1C 07, and one degree, 0x00B60B61, as 61 0B B6 00.
    ASSERT_TRUE(garmin::Add_Position(d, 10.0, 1.0));
    EXPECT_EQ(Hex(d), "C7 71 1C 07 61 0B B6 00");
    d.clear();
    // Floats go out as IEEE 754 singles, low byte first: 1500 is 0x44BB8000. The second value,
    // 1.0e25, is the one a D108 or D109 record carries for an altitude of 0.
    garmin::Send_Float(d, 1500.0f);
    garmin::Send_Float(d, 1.0e25f);
    EXPECT_EQ(Hex(d), "00 80 BB 44 51 59 04 69");
}

// A receiver declaring the given waypoint record type, read from its
// protocol array.
Simulated_Receiver Declaring(int type) {
    Simulated_Receiver r = Receiver("eTrex");
    r.Name = "D" + std::to_string(type);
    // In the protocol array the entry after A100 names the waypoint record type, so that entry is
    // replaced. The loop stops one short of the end because it writes to k + 1.
    for (size_t k = 0; k + 1 < r.Protocols.size(); ++k)
        if (r.Protocols[k] == std::pair<char, uint16_t>{'A', 100})
            r.Protocols[k + 1].second = static_cast<uint16_t>(type);
    return r;
}

// Stands in for the dialog that creates the pilot waypoint and for the log. An empty Waypoint
// plays the operator who cancels, and the two counters show whether the upload asked and whether
// it logged.
struct Pilots : garmin::Pilot_ID_Source {
    std::optional<Waypoint_Record> Waypoint;
    int Asked = 0, Logged = 0;
    std::optional<Waypoint_Record> Create_Waypoint() override {
        ++Asked;
        return Waypoint;
    }
    void Log_Upload() override { ++Logged; }
};

// A receiver on the fake port and a turnpoint file.
struct Upload_Rig {
    // The simulator has to stay declared before the link fixture: members are built in the order
    // of declaration, and the fixture is built on the simulator.
    Garmin_Simulator sim;
    Link_Fixture f;
    // Left at its defaults, so any record type found here after an upload was put there by the
    // upload itself.
    Garmin_Protocols protocols;
    Pilots pilots;
    garmin::Upload_Settings settings;
    garmin::Garmin_Port port{1, "/dev/simulated", 1024};

    explicit Upload_Rig(Simulated_Receiver r, const std::string& turnpoints)
        : sim(std::move(r)), f(sim) {
        settings.Turnpoint_File = f.comp.File("turnpts.tpt");
        // A turnpoint with this name is refused by the upload, because it could be taken for a
        // pilot waypoint.
        settings.Comp_ID = "QVCOMP";
        f.comp.Write("turnpts.tpt", turnpoints);
    }
    // OK to the boxes that come before the question.
    garmin::Upload_Result Upload(Answer add_pilot, int boxes_before = 0) {
        // The answers are queued in the order the boxes appear: an OK for each warning, then the
        // reply to the pilot question. An upload that shows a different number of warnings needs a
        // different boxes_before.
        for (int i = 0; i < boxes_before; ++i)
            f.seams.prompter.Answer_Message(Answer::OK);
        f.seams.prompter.Answer_Message(add_pilot);
        return garmin::Upload_Turnpoints(*f.link, port, protocols, settings, pilots);
    }
    // The host's waypoint packets as on the wire, the 00 before each kept.
    std::vector<std::string> Waypoint_Frames() const {
        std::vector<std::string> out;
        // Hex 23 is 35, the id of a waypoint packet. A packet sent again after a refusal has its
        // own transcript entry, so repeats are counted too. The five characters cut off are "host
        // ".
        for (const std::string& t : sim.Transcript)
            if (t.rfind("host 10 23 ", 0) == 0) out.push_back(t.substr(5));
        return out;
    }
};

// Each line has its own edge: a lower-case name shorter than six, an altitude of 0 with a position
// south and west, and a name that is already padded, with an empty comment.
const std::string Fixture_File = "\"abc\",10,1,1500,\"Start cylinder\"\r\n"
                                 "\"WEST\",-25.5,-70.25,0,\"Goal\"\r\n"
                                 "\"TP2   \",45.123456,6.654321,987.5,\"\"\r\n";

// The record bytes of the fixture's first turnpoint, put together from the
// published layouts: name ABC, latitude 10, longitude 1, altitude 1500,
// comment "START CYLINDER".
std::string Expected_First(int type) {
    const std::string name = "ABC   ";
    const std::string pos = Bytes("C7 71 1C 07 61 0B B6 00");
    const std::string comment = Fixed("START CYLINDER", 40);
    const std::string z1(1, '\0'), z2(2, '\0'), z4(4, '\0');
    // 6 bytes of name, 8 of position, 4 zero bytes and 40 of comment make 58. Types 101 to 104 and
    // 107 only add zero bytes after this.
    const std::string d100 = name + pos + z4 + comment;
    // 18 bytes that D108 and D109 share: six zeros followed by twelve FF.
    const std::string subclass = std::string(6, '\0') + std::string(12, '\xFF');
    switch (type) {
    case 100:
        return d100;
    case 101:
        return d100 + z4 + z1;
    case 102:
        return d100 + z4 + z2;
    case 103:
        return d100 + z1 + z1;
    case 104:
        return d100 + z4 + z2 + z1;
    case 105:
        // The position comes first here, the name ends with a zero byte and there is no comment: 8
        // + 2 + 6 + 1 = 17 bytes.
        return pos + z2 + name + z1;
    case 106:
        // One zero byte and 13 more go before the D105 fields and one zero byte after them, 32
        // bytes in all.
        return z1 + std::string(13, '\0') + pos + z2 + name + z1 + z1;
    case 107:
        return d100 + z1 + z1 + z4 + z1;
    case 108:
        // The 12 00 in the first group is 18, low byte first, the symbol the receiver reads back.
        // The parts add up to 6 + 18 + 8 + 4 + 8 + 4 + 6 + 1 + 40 + 1 + 4 = 100 bytes.
        return Bytes("00 FF 00 60 12 00") + subclass + pos + Bytes("00 80 BB 44") + z4 + z4 +
               "    " + name + z1 + comment + z1 + z4;
    case 109:
        // Differs from D108 in its first bytes, in two floats of 1.0e25 where D108 has eight zero
        // bytes, and in four FF bytes before the name. Those four make it 104 bytes long.
        return Bytes("01 00 1F 70 12 00") + subclass + pos + Bytes("00 80 BB 44") +
               Bytes("51 59 04 69 51 59 04 69") + "    " + Bytes("FF FF FF FF") + name + z1 +
               comment + z1 + z4;
    default:
        // A type without a layout gives an empty record, which matches no real frame, so a type
        // added to the test without its layout fails.
        return {};
    }
}

TEST(GarminUpload, EveryRecordTypeCarriesTheTurnpointsAndThePilotIdWaypoint) {
    const std::map<int, size_t> sizes = {{100, 58}, {101, 63}, {102, 64}, {103, 60},  {104, 65},
                                         {105, 17}, {106, 32}, {107, 65}, {108, 100}, {109, 104}};
    for (const auto& [type, size] : sizes) {
        SCOPED_TRACE("D" + std::to_string(type));
        Upload_Rig rig(Declaring(type), Fixture_File);
        Waypoint_Record pid;
        pid.Name = "QVCOMP";
        pid.Position = {44.0, 94.0};
        // All 40 characters of a comment go in, the last one too.
        const std::string full_comment = Fixed("00042 JANE DOE", 39) + "Z";
        pid.Comment = full_comment;
        pid.Altitude = 42.0f;
        rig.pilots.Waypoint = pid;
        const garmin::Upload_Result r = rig.Upload(Answer::Yes);
        EXPECT_TRUE(r.Complete);
        // The pilot waypoint is not counted here: four waypoints reach the receiver, but Sent
        // covers the turnpoints alone.
        EXPECT_EQ(r.Sent, 3);
        EXPECT_TRUE(rig.sim.Host_Errors.empty()) << rig.sim.Host_Errors.front();
        EXPECT_EQ(rig.sim.Upload_Undecodable, 0);
        // Nothing in the test sets this, so the upload has to read it from the protocol array the
        // receiver declares.
        EXPECT_EQ(rig.protocols.WAYPOINT_DATA_TYPE, type);

        // The first packet byte for byte, framed by the receiver's codec.
        const auto frames = rig.Waypoint_Frames();
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_EQ(frames[0], Hex(Sim_Frame(35, Expected_First(type))));
        // The transcript shows the frame without the zero byte sent before it, so that byte has to
        // be looked for in the raw bytes.
        EXPECT_NE(
            rig.sim.Host_Bytes.find(std::string(1, '\0') + Sim_Frame(35, Expected_First(type))),
            std::string::npos);

        // All four as the receiver reads them.
        ASSERT_EQ(rig.sim.Uploaded.size(), 4u);
        // WEST has altitude 0 in the file but is read back as 1.0e25. The pilot waypoint comes
        // last and keeps all 40 characters of its comment.
        const struct {
            const char* Name;
            double Lat, Lon;
            const char* Comment;
            float Altitude;
        } expected[] = {
            {"ABC", 10.0, 1.0, "START CYLINDER", 1500.0f},
            {"WEST", -25.5, -70.25, "GOAL", 1.0e25f},
            {"TP2", 45.123456, 6.654321, "", 987.5f},
            {"QVCOMP", 44.0, 94.0, full_comment.c_str(), 42.0f},
        };
        for (size_t i = 0; i < 4; ++i) {
            const Sim_Uploaded_Waypoint& w = rig.sim.Uploaded[i];
            const auto& e = expected[i];
            EXPECT_EQ(w.Size, size);
            EXPECT_EQ(Trim_Right(w.Ident), e.Name);
            EXPECT_EQ(w.Ident.size(), 6u) << "blank-padded to six";
            // One semicircle is about 8.4e-8 degrees, so rounding to whole semicircles stays well
            // inside this tolerance.
            EXPECT_NEAR(w.Lat, e.Lat, 1e-6);
            EXPECT_NEAR(w.Lon, e.Lon, 1e-6);
            // D105 and D106 records have no comment field, and the altitude is compared only for
            // D108 and D109 below.
            if (type != 105 && type != 106) {
                EXPECT_EQ(Trim_Right(w.Comment), e.Comment);
                EXPECT_EQ(w.Comment.size(), 40u);
            }
            if (type == 108 || type == 109) {
                EXPECT_EQ(w.Altitude, e.Altitude);
            }
            EXPECT_EQ(w.Symbol, type == 108 || type == 109 ? 18 : 0);
        }
        // The pilot waypoint goes out as a transfer of its own. Its count of 1 is the last one
        // announced, after the 3 of the turnpoints.
        EXPECT_EQ(rig.sim.Upload_Announced, 1);
        EXPECT_TRUE(rig.sim.Upload_Completed);
        EXPECT_EQ(rig.pilots.Logged, 1);
        // Looks only at the start of the label; searching from position 0 with rfind makes this a
        // prefix test.
        EXPECT_EQ(rig.f.labels["lblGPS"].rfind("QVCOMP NS 44 EW 94  ALTITUDE 42 00042", 0), 0u)
            << rig.f.labels["lblGPS"];
    }
}

TEST(GarminUpload, TheTurnpointTransferIsCountedListedAndClosed) {
    Upload_Rig rig(Receiver("eTrex"), Fixture_File);
    // Left over from an earlier download, to show that the upload clears the track list.
    rig.f.lstGPSTrk.Add("an old track line");
    const garmin::Upload_Result r = rig.Upload(Answer::No);
    EXPECT_EQ(r.Offered, 3);
    EXPECT_EQ(r.Sent, 3);
    // Records packet with the count 3 before the waypoints, the waypoint
    // transfer's complete packet after them, each acknowledged.
    std::vector<std::string> host;
    // Keeps two bytes of each host packet, the 10 that opens the frame and the packet id: 1B
    // announces the records, 23 is a waypoint and 0C closes the transfer.
    for (const std::string& t : rig.sim.Transcript)
        if (t.rfind("host ", 0) == 0) host.push_back(t.substr(5, 5));
    const std::vector<std::string> tail(host.end() - 5, host.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"10 1B", "10 23", "10 23", "10 23", "10 0C"}));
    // The complete packet has two data bytes, 07 00. Its checksum makes id, size, data and
    // checksum add up to zero in the low byte: 0C + 02 + 07 is 15, and 15 + EB is 100, all in hex.
    EXPECT_NE(std::find(rig.sim.Transcript.begin(), rig.sim.Transcript.end(),
                        "host 10 0C 02 07 00 EB 10 03"),
              rig.sim.Transcript.end());
    // The list shows the names and comments in upper case as they were sent, but the altitude of
    // WEST as the 0 from the file and not as the 1.0e25 in its record.
    EXPECT_EQ(rig.f.lstGPSWpt.Lines,
              (std::vector<std::string>{"ABC    NS 10 EW 1 ALT 1500 " + Fixed("START CYLINDER", 40),
                                        "WEST   NS -25.5 EW -70.25 ALT 0 " + Fixed("GOAL", 40),
                                        "TP2    NS 45.123456 EW 6.654321 ALT 987.5 " +
                                            std::string(40, ' '),
                                        "3 of 3 Waypoints uploaded"}));
    EXPECT_TRUE(rig.f.lstGPSTrk.Lines.empty());
    EXPECT_EQ(rig.f.labels["lblGPS"], "3 of 3 Waypoints uploaded");
    EXPECT_EQ(rig.f.labels["curwpt"], "Using " + rig.settings.Turnpoint_File);
    EXPECT_EQ(rig.f.Boxes(), std::vector<std::string>{" Add a Pilot ID Waypoint now?"});
    EXPECT_EQ(rig.pilots.Asked, 0) << "No sends no identification waypoint";
    EXPECT_FALSE(rig.f.port.Is_Open());
}

TEST(GarminUpload, TurnpointsThatCouldPassForAPilotAreRefusedAndTheRestSent) {
    // The first three names are refused, each with its own box. The fourth line cannot be read and
    // is only noted in the list, the blank one is passed over, and the last two are sent.
    // "pilotidx" begins like a refused name but is not one, so it goes through.
    const std::string file = "\"PILOTID\",1,1,0,\"x\"\r\n"
                             "\"QVCOMP\",2,2,0,\"x\"\r\n"
                             "\"-XXX\",3,3,0,\"x\"\r\n"
                             "not a turnpoint line\r\n"
                             "\r\n"
                             "\"pilotidx\",4,4,0,\"lower é\"\r\n"
                             "\"Ok-1\",5,5,0,\"a_b\"\r\n";
    Upload_Rig rig(Declaring(103), file);
    const garmin::Upload_Result r = rig.Upload(Answer::No, 3);
    EXPECT_EQ(r.Sent, 2);
    // Refused and unreadable lines are left out of the offered count as well, so the result speaks
    // of 2 of 2 and not of 2 of 6.
    EXPECT_EQ(r.Offered, 2);
    const std::string path = rig.settings.Turnpoint_File;
    const std::string tail = " Otherwise a wrong pilotnumber might end up in the GPS ";
    EXPECT_EQ(rig.f.Boxes(),
              (std::vector<std::string>{
                  "You got a PILOTID waypoint in the turnpoint data file\r\n Delete the line in "
                  "the file. \r\n" +
                      path + "\r\n" + tail,
                  "You got a waypoint with a fixed pilotnumber called \r\nQVCOMP in the turnpoint "
                  "data file\r\n" +
                      path + "\r\n Delete the line in the file. \r\n" + tail,
                  "You got a -XXX waypoint in the turnpoint data file\r\n" + path +
                      "\r\n Delete the line in the file. \r\n" + tail,
                  " Add a Pilot ID Waypoint now?"}));
    ASSERT_EQ(rig.sim.Uploaded.size(), 2u);
    // Upper case, cut to six, and only what a D103 receiver takes.
    EXPECT_EQ(rig.sim.Uploaded[0].Ident, "PILOTI");
    // What a D103 receiver does not take never reaches it: nothing is left of the accented letter
    // once the blanks are trimmed, and the underscore arrives as a blank.
    EXPECT_EQ(Trim_Right(rig.sim.Uploaded[0].Comment), "LOWER");
    EXPECT_EQ(rig.sim.Uploaded[1].Ident, "OK-1  ");
    EXPECT_EQ(Trim_Right(rig.sim.Uploaded[1].Comment), "A B");
    const auto& lines = rig.f.lstGPSWpt.Lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Line 4 is no turnpoint record: not sent "),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " pilotidx sent as PILOTI "), lines.end());
    // Cutting "pilotidx" to six characters is reported. Turning "Ok-1" into "OK-1" is not, so
    // exactly one such line is expected.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("sent as") != l.npos; }),
              1)
        << "upper-casing alone is no change worth saying";
}

TEST(GarminUpload, AMissingTurnpointFileStillOffersThePilotId) {
    Upload_Rig rig(Receiver("eTrex"), "");
    // The rig always writes a turnpoint file, even an empty one, so it has to be removed to get
    // the missing one.
    Remove_File(rig.settings.Turnpoint_File);
    rig.pilots.Waypoint.reset(); // the operator then cancels
    const garmin::Upload_Result r = rig.Upload(Answer::Yes, 1);
    EXPECT_EQ(r.Sent, 0);
    EXPECT_EQ(rig.f.Boxes(), (std::vector<std::string>{rig.settings.Turnpoint_File + " not found?",
                                                       " Add a Pilot ID Waypoint now?"}));
    EXPECT_EQ(rig.f.labels["lblGPS"], "0 of 0 Waypoints uploaded");
    // The operator said Yes and was asked for a pilot, but cancelled there, so nothing is sent and
    // nothing is logged.
    EXPECT_EQ(rig.pilots.Asked, 1);
    EXPECT_EQ(rig.pilots.Logged, 0);
    EXPECT_TRUE(rig.Waypoint_Frames().empty());
}

TEST(GarminUpload, AWaypointCountsOnlyOnceTheReceiverAcknowledgesIt) {
    // The first waypoint is accepted in every case and the trouble starts at the second. A single
    // refusal is made good by sending it again, two copies in all. Steady refusal ends after six
    // copies, and silence after one, since an unanswered packet is not repeated. In both of these
    // Sent stays at 1.
    const struct {
        const char* Name;
        int Naks;    // on the second waypoint
        bool Silent; // from the second waypoint on
        Long Sent;
        size_t Copies_Of_Second;
        std::string Box;
    } cases[] = {
        {"NAK once, then ACK", 1, false, 3, 2, ""},
        {"NAK always", 1000, false, 1, 6,
         " The GPS refused waypoint WEST 6 times: the upload stops there "},
        {"silence", 0, true, 1, 1,
         " No answer from the GPS to waypoint WEST: the upload stops there "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Upload_Rig rig(Receiver("eTrex"), Fixture_File);
        // Waypoints are numbered from 0 here, so 1 is WEST, the second line of the file.
        if (c.Naks) rig.sim.Nak_Waypoint[1] = c.Naks;
        if (c.Silent) rig.sim.Silent_On_Waypoint = 1;
        if (!c.Box.empty()) rig.f.seams.prompter.Answer_Message(Answer::OK);
        // After silence the pilot question is not asked, so no answer is queued for it. Rig.Upload
        // would always queue one, which is why this test calls the upload directly.
        if (!c.Silent) rig.f.seams.prompter.Answer_Message(Answer::No);
        const garmin::Upload_Result r = garmin::Upload_Turnpoints(
            *rig.f.link, rig.port, rig.protocols, rig.settings, rig.pilots);
        EXPECT_EQ(r.Sent, c.Sent);
        EXPECT_EQ(r.Offered, 3);
        EXPECT_EQ(r.Complete, c.Sent == 3);
        EXPECT_EQ(rig.sim.Uploaded.size(), static_cast<size_t>(c.Sent));
        const auto frames = rig.Waypoint_Frames();
        // Every copy of the second waypoint has the same bytes as frames[1], so counting equal
        // frames gives the number of tries. The size check avoids reading past the end when fewer
        // than two were sent.
        EXPECT_EQ(std::count(frames.begin(), frames.end(), frames.size() > 1 ? frames[1] : ""),
                  static_cast<long>(c.Copies_Of_Second));
        const std::string count = std::to_string(c.Sent) + " of 3 Waypoints uploaded";
        EXPECT_EQ(rig.f.labels["lblGPS"], count);
        EXPECT_EQ(rig.f.lstGPSWpt.Lines.back(), count);
        std::vector<std::string> boxes;
        if (!c.Box.empty()) boxes.push_back(c.Box);
        if (!c.Silent) boxes.push_back(" Add a Pilot ID Waypoint now?");
        EXPECT_EQ(rig.f.Boxes(), boxes);
        // The receiver that refused is told the transfer is over; one that
        // went silent is not waited for again.
        EXPECT_EQ(rig.sim.Upload_Completed, !c.Silent);
        if (c.Silent) {
            EXPECT_GE(rig.f.seams.clock.Ms, rig.f.link->Reply_Timeout_Ms);
            EXPECT_LE(rig.f.seams.clock.Ms, rig.f.link->Reply_Timeout_Ms + 1000)
                << "one bounded wait, on the virtual clock";
        }
        EXPECT_FALSE(rig.f.port.Is_Open());
    }
}

TEST(GarminUpload, ATypeTheUploadDoesNotWriteGoesOutAsD100) {
    for (const int declared : {151, 155}) {
        SCOPED_TRACE(declared);
        Garmin_Simulator sim(Receiver("GPS 12"));
        // Tells the receiver's decoder to expect D100, so the upload is only read correctly if it
        // really falls back to that format.
        sim.Upload_Type = 100;
        Link_Fixture f(sim);
        // Upload_Garmin_Waypoints works on a link that is already open. The other tests leave the
        // opening and closing to the calls one level up.
        ASSERT_TRUE(f.Open());
        Waypoint_Record w;
        w.Name = "ABC";
        w.Position = {10.0, 1.0};
        EXPECT_EQ(garmin::Upload_Garmin_Waypoints(*f.link, declared, {w}).Sent, 1);
        ASSERT_EQ(sim.Uploaded.size(), 1u);
        EXPECT_EQ(sim.Uploaded[0].Size, 58u);
        const bool said = std::find(f.lstGPSWpt.Lines.begin(), f.lstGPSWpt.Lines.end(),
                                    " WAYPOINT_DATA_TYPE 151 not yet supported , using 100 "
                                    "format") != f.lstGPSWpt.Lines.end();
        // Both types are sent as D100 with 58 bytes, but the notice appears in the list only for
        // 151; for 155 the change of format is not mentioned.
        EXPECT_EQ(said, declared == 151);
    }
}

TEST(GarminPilotIdUpload, TheReceiverOnTheCableIsIdentifiedFirst) {
    for (const Integer window_type : {0, 100}) {
        // 0: never identified; D100: the window identified another receiver.
        SCOPED_TRACE(window_type);
        Garmin_Simulator sim(Receiver("eTrex")); // declares D108
        Link_Fixture f(sim);
        Program_State state;
        state.Comp_ID = "QVCOMP";
        state.Comp_Directory = f.comp.Str();
        // The pilot number is asked for first, then the name, so the answers have to be queued in
        // that order.
        f.seams.prompter.Answer_Input("42").Answer_Input("Jane Doe");
        garmin::State_Pilot_ID_Source pilots(state, f.seams.services);
        Garmin_Protocols protocols;
        protocols.WAYPOINT_DATA_TYPE = window_type;
        const bool sent = garmin::Upload_Pilot_ID_Waypoint(*f.link, {1, "/dev/simulated", 1024},
                                                           protocols, pilots);
        EXPECT_TRUE(sent);
        EXPECT_TRUE(sim.Host_Errors.empty()) << sim.Host_Errors.front();
        ASSERT_FALSE(sim.Transcript.empty());
        // Packet FE with the one data byte 20 asks the receiver what it is. E1 is the checksum: FE
        // + 01 + 20 + E1 is 200 in hex, zero in the low byte.
        EXPECT_EQ(sim.Transcript.front(), "host 10 FE 01 20 E1 10 03") << "identified first";
        // Holds for both starting values: the 100 from another receiver is replaced, not kept
        // because it is already set.
        EXPECT_EQ(protocols.WAYPOINT_DATA_TYPE, 108);
        ASSERT_EQ(sim.Uploaded.size(), 1u);
        const Sim_Uploaded_Waypoint& w = sim.Uploaded[0];
        EXPECT_EQ(w.Size, 100u);
        EXPECT_EQ(w.Ident, "QVCOMP");
        // The number is padded to five digits and the name put in upper case, although "42" and
        // "Jane Doe" were entered.
        EXPECT_EQ(Trim_Right(w.Comment), "00042 JANE DOE");
        EXPECT_NEAR(w.Lat, 44.0, 1e-6); // the key moved by the digit sum 6
        EXPECT_NEAR(w.Lon, 94.0, 1e-6);
        EXPECT_EQ(w.Altitude, 42.0f);
        EXPECT_EQ(state.Current_Pilot.Pilot_Number, 42);
        // Creating the waypoint and uploading it leave traces of their own: the cross reference
        // names the receiver brand, and the log has one entry for each step.
        const std::string xref = Read_File(f.comp.File("xref.csv")).value_or("");
        EXPECT_NE(xref.find("\"GARMIN\""), std::string::npos) << xref;
        const std::string log = Read_File(f.comp.File("qvlog.csv")).value_or("");
        EXPECT_NE(log.find("CREATE_PILOTID"), std::string::npos);
        EXPECT_NE(log.find("GARMINUPLOAD"), std::string::npos);
        EXPECT_FALSE(f.port.Is_Open());
    }
}

TEST(GarminPilotIdUpload, NothingIsLoggedForAWaypointThatDidNotGoIn) {
    for (const bool identified : {false, true}) {
        SCOPED_TRACE(identified ? "identified before, silent now" : "silent from the start");
        Garmin_Simulator sim(Receiver("eTrex"));
        Link_Fixture f(sim);
        // The receiver answers nothing at all, not even the request to identify itself.
        sim.Stop_After = 0;
        Pilots pilots;
        // A waypoint is ready to be handed out, so the zero in Asked shows that nobody asked for
        // it, not that there was none to give.
        pilots.Waypoint = Waypoint_Record{};
        Garmin_Protocols protocols;
        if (identified) protocols.WAYPOINT_DATA_TYPE = 108;
        EXPECT_FALSE(garmin::Upload_Pilot_ID_Waypoint(*f.link, {1, "/dev/simulated", 1024},
                                                      protocols, pilots));
        // A receiver that does not answer its identification is not worth
        // asking the operator for a pilot; the window keeps its values.
        EXPECT_EQ(pilots.Asked, 0);
        // A failed identification leaves the record type alone, whether it was already known or
        // still 0.
        EXPECT_EQ(protocols.WAYPOINT_DATA_TYPE, identified ? 108 : 0);
        EXPECT_EQ(pilots.Logged, 0);
        EXPECT_FALSE(f.port.Is_Open());
    }
}

} // namespace
} // namespace qv::test
