// Receiver identification against the simulated receivers on the fake port.
#include "garmin_fixture.h"
#include "instruments/garmin/garmin_identify.h"

#include "core/date_time.h"
#include "core/program_state.h"

namespace qv::test {
namespace {

using garmin::Garmin_Protocols;
using Fault = Garmin_Simulator::Fault;

// Builds the eight lines that must close the listing, in their order. The two spaces after
// WAYPOINT_DATA_TYPE and ROUTE_DATA_TYPE belong to the expected text. The software version is not
// among them, so tests check it in the first line or in the protocols themselves.
std::vector<std::string> Closing(const Garmin_Protocols& p) {
    return {"GPS ID " + std::to_string(p.Garmin_Product_ID),
            "TRACK_TRANSFER_PROTOCOL " + std::to_string(p.TRACK_TRANSFER_PROTOCOL),
            "TRACK_POINT_TYPE " + std::to_string(p.TRACK_POINT_TYPE),
            "TRACK_HEADER_TYPE " + std::to_string(p.TRACK_HEADER_TYPE),
            "WAYPOINT_TRANSFER_PROTOCOL " + std::to_string(p.WAYPOINT_TRANSFER_PROTOCOL),
            "WAYPOINT_DATA_TYPE  " + std::to_string(p.WAYPOINT_DATA_TYPE),
            "ROUTE_TRANSFER_PROTOCOL " + std::to_string(p.ROUTE_TRANSFER_PROTOCOL),
            "ROUTE_DATA_TYPE  " + std::to_string(p.ROUTE_DATA_TYPE)};
}

// Gives the last n lines, or the whole list when it is shorter: the min keeps the start iterator
// from falling before begin(), so a short listing shows up as a failed comparison.
std::vector<std::string> Tail(const std::vector<std::string>& v, size_t n) {
    return std::vector<std::string>(v.end() - static_cast<long>(std::min(n, v.size())), v.end());
}

// One receiver, its link and its results. The members are built in the order they are declared,
// and f takes a reference to sim, so sim has to stay above f.
struct Identified {
    Garmin_Simulator sim;
    Link_Fixture f;
    Garmin_Protocols p;
    explicit Identified(const Simulated_Receiver& r) : sim(r), f(sim) {}
    // Faults, delays and prompter answers must be set before this call, because the whole exchange
    // runs inside it. A failed Open is reported but does not stop the identification.
    Identified& Run() {
        EXPECT_TRUE(f.Open());
        garmin::Identify_Garmin(*f.link, p);
        return *this;
    }
};

TEST(GarminIdentify, EachReceiverOfTheTableGetsItsProtocols) {
    struct Case {
        std::string Receiver;
        Garmin_Protocols Expected;
        bool Array;
    };
    // In these rows the third number is the track header type, 0 for none, and the fifth the
    // waypoint data type. The last two are the product id and the software version, as in 77 and
    // 350.
    const Case cases[] = {
        // Predates the protocol array: the table decides.
        {"GPS 12", {300, 300, 0, 100, 100, 200, 201, 77, 350}, false},
        // Its array: A100 D108, A301 D310 D301; the route row of 130.
        {"eTrex", {301, 301, 310, 100, 108, 201, 202, 130, 215}, true},
        // Product 96 past version 400 reads its array.
        {"GPS 12 XL v4", {300, 300, 0, 100, 103, 200, 201, 96, 401}, true},
    };
    for (const auto& c : cases) {
        // A new receiver and link for each case, so that no bytes, lines or protocols carry over
        // from the one before.
        Identified id(Receiver(c.Receiver));
        id.Run();
        EXPECT_EQ(id.p, c.Expected) << c.Receiver;
        const auto& r = Receiver(c.Receiver);
        const auto& lines = id.f.seams.list.Lines;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "GPS ID is " + std::to_string(r.Product_Id) + " Software Level " +
                                     std::to_string(r.Software_Version));
        EXPECT_EQ(Tail(lines, 8), Closing(c.Expected)) << c.Receiver;
        // Exactly what the host sends, ACKs with their 00 fill included.
        std::string host =
            std::string(garmin::Product_Request) + std::string(garmin::Ack_Product_Data);
        // Only a receiver whose array is read gets this second ACK; for the GPS 12 the exchange
        // ends with the ACK of the product data.
        if (c.Array) host += garmin::Ack_Protocol_Array;
        EXPECT_EQ(Hex(id.sim.Host_Bytes), Hex(host)) << c.Receiver;
        EXPECT_TRUE(id.sim.Host_Errors.empty());
        EXPECT_TRUE(id.f.Boxes().empty()) << c.Receiver;
        EXPECT_EQ(id.f.lstGPSWpt.Lines.size(), c.Array ? 1u : 0u);
        // Nothing left unread for the transfer that follows.
        EXPECT_EQ(id.f.port.In_Buffer_Count(), 0);
        EXPECT_FALSE(id.sim.Next_Due().has_value());
    }
}

TEST(GarminIdentify, ProtocolArrayLinesNameEachEntryByItsBufferIndex) {
    Identified id(Receiver("GPS 12 XL v4"));
    id.Run();
    // The data of a packet starts at index 4 of the receive buffer, and an entry takes three
    // bytes, a letter and a 16-bit number. Entry k, counted from 0, is therefore at 4 + 3k: D103
    // is entry 4, so it is listed as PA 16.
    const std::vector<std::string> pa = {"PA 4 P0",    "PA 7 L1",    "PA 10 A10", "PA 13 A100",
                                         "PA 16 D103", "PA 19 A300", "PA 22 D300"};
    const auto& lines = id.f.seams.list.Lines;
    // Must stop the test when lines are missing, because the range built below would run past the
    // end of the list. The extra one is the GPS ID line that comes before the entries.
    ASSERT_GE(lines.size(), pa.size() + 1) << "the protocol array was not listed whole";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + pa.size()), pa);
    EXPECT_EQ(id.f.lstGPSWpt.Lines,
              std::vector<std::string>{" GPS Model ID 96 determine protocol now "});
}

TEST(GarminIdentify, TableVersionsDecideWhetherTheArrayIsRead) {
    struct Case {
        int16_t Id, Version;
        std::vector<std::pair<char, uint16_t>> Array;
        Integer Waypoint_Type, Track_Protocol, Track_Point, Track_Header;
    };
    // The first four rows sit on both sides of a version limit. Product 59 keeps the table's 100
    // at version 207 and takes D103 from the array at 208; product 96 changes between 400 and 401.
    // Product 45 keeps 152 even at version 999. In the row with A301 and D302 the protocol is
    // taken, but the point type stays 300. In the last row the D108 follows a lower-case a, so it
    // does not count and 103 stays.
    const Case cases[] = {
        {59, 207, {{'A', 100}, {'D', 103}}, 100, 300, 300, 0},
        {59, 208, {{'A', 100}, {'D', 103}}, 103, 300, 300, 0},
        {96, 400, {{'A', 100}, {'D', 108}}, 103, 300, 300, 0},
        {96, 401, {{'A', 100}, {'D', 108}}, 108, 300, 300, 0},
        {45, 999, {{'A', 100}, {'D', 108}}, 152, 300, 300, 0},
        // The D of a last A100 pair still counts.
        {156, 100, {{'A', 300}, {'D', 300}, {'A', 100}, {'D', 109}}, 109, 300, 300, 0},
        {156, 100, {{'A', 301}, {'D', 302}}, 103, 301, 300, 0},
        {156, 100, {{'A', 301}, {'D', 310}, {'D', 301}}, 103, 301, 301, 310},
        // Lower-case tags and other letters are passed over.
        {156, 100, {{'a', 100}, {'D', 108}, {'X', 100}}, 103, 300, 300, 0},
    };
    for (const auto& c : cases) {
        Identified id(Simulated_Receiver{"t", c.Id, c.Version, "T", c.Array});
        id.Run();
        const std::string what = std::to_string(c.Id) + "/" + std::to_string(c.Version);
        EXPECT_EQ(id.p.WAYPOINT_DATA_TYPE, c.Waypoint_Type) << what;
        EXPECT_EQ(id.p.TRACK_TRANSFER_PROTOCOL, c.Track_Protocol) << what;
        EXPECT_EQ(id.p.TRACK_POINT_TYPE, c.Track_Point) << what;
        EXPECT_EQ(id.p.TRACK_HEADER_TYPE, c.Track_Header) << what;
        EXPECT_TRUE(id.sim.Host_Errors.empty()) << what;
    }
}

// Newer receivers send Extended Product Data packets between the product
// data and the array: each is acknowledged by its id and passed over; a
// receiver that sends nothing but them still ends the identification.
TEST(GarminIdentify, ExtendedProductDataIsAcknowledgedAndPassedOver) {
    // The checksum of this frame is itself 00: 06 + 02 + F8 + 00 is 0x100, whose low byte is 0,
    // and so is its two's complement.
    const std::string ack_248 = garmin::Ack_Of(248);
    EXPECT_EQ(Hex(ack_248), "00 10 06 02 F8 00 00 10 03");
    Identified id(Receiver("GPSMAP 60"));
    id.Run();
    // The track protocol, both track types and waypoint type 108 come from the array. The table
    // alone gives 300, 300, 0 and 103 for product 291, as the endless receiver below shows.
    EXPECT_EQ(id.p, (Garmin_Protocols{301, 301, 310, 100, 108, 201, 202, 291, 350}));
    EXPECT_EQ(Hex(id.sim.Host_Bytes),
              Hex(std::string(garmin::Product_Request) + std::string(garmin::Ack_Product_Data) +
                  ack_248 + ack_248 + std::string(garmin::Ack_Protocol_Array)));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(id.sim.Host_Errors.empty()) << id.sim.Host_Errors.front();
    EXPECT_TRUE(id.f.Boxes().empty());
    EXPECT_EQ(Tail(id.f.seams.list.Lines, 8), Closing(id.p));
    EXPECT_EQ(id.f.port.In_Buffer_Count(), 0);
    EXPECT_FALSE(id.sim.Next_Due().has_value());

    Simulated_Receiver endless = Receiver("GPSMAP 60");
    // The length 8 is given because a string built from the literal alone would end before its
    // NUL.
    endless.Extended_Product_Data.assign(1000, std::string("Basemap\0", 8));
    Identified flood(endless);
    flood.Run();
    // The table's values for product 291 stand.
    EXPECT_EQ(flood.p, (Garmin_Protocols{300, 300, 0, 100, 103, 201, 202, 291, 350}));
    // The transcript is searched for the ACK without its leading NUL, hence substr(1). With 1000
    // packets on offer, fewer than 40 ACKs show that the host gives up by itself and does not wait
    // for the receiver to run dry.
    EXPECT_LT(std::count(flood.sim.Transcript.begin(), flood.sim.Transcript.end(),
                         "host " + Hex(ack_248.substr(1))),
              40);
    EXPECT_EQ(Tail(flood.f.seams.list.Lines, 8), Closing(flood.p));
}

TEST(GarminIdentify, AnUnknownReceiverIsLoggedAndTheOperatorAsked) {
    struct Case {
        Answer Reply;
        Integer Listed_Id;
        size_t Determine_Lines;
    };
    for (const Case c :
         {Case{Answer::Yes, 96, 0}, Case{Answer::No, 247, 0}, Case{Answer::Cancel, 999, 1}}) {
        Identified id(Receiver("Mystery"));
        // The clock and the reply are set before Run, since the log line takes its time from the
        // one and the question is answered by the other.
        id.f.seams.clock.Current = Make_Date(2026, 7, 14, 15, 4, 5);
        id.f.seams.prompter.Answer_Message(c.Reply);
        // An entry is already in the file, so the comparison below also shows that the new one is
        // appended and the old one kept.
        id.f.comp.Write("gps2do.txt", "41 100 2026-07-13 10:00:00\r\n");
        id.Run();
        ASSERT_EQ(id.f.seams.prompter.Log.size(), 1u);
        EXPECT_EQ(id.f.Boxes()[0],
                  " GPS Model ID 999 unknown \r\n YES = like GPS12, 38, ... \r\n NO = like a "
                  "72,76,... \r\n CANCEL = try and determinine protocol ");
        EXPECT_EQ(id.f.seams.prompter.Log[0].Buttons_Shown, Buttons::Yes_No_Cancel);
        // The log keeps the id the receiver sent, 999, whatever the operator answers.
        EXPECT_EQ(id.f.comp.Read("gps2do.txt"),
                  "41 100 2026-07-13 10:00:00\r\n999 120 2026-07-14 15:04:05\r\n");
        // Every answer goes on to the receiver's protocol array.
        EXPECT_EQ(id.p.WAYPOINT_DATA_TYPE, 109);
        EXPECT_EQ(id.p.Garmin_Product_ID, c.Listed_Id);
        EXPECT_EQ(Tail(id.f.seams.list.Lines, 8).front(), "GPS ID " + std::to_string(c.Listed_Id));
        EXPECT_EQ(id.f.lstGPSWpt.Lines.size(), c.Determine_Lines);
        EXPECT_EQ(Hex(id.sim.Host_Bytes),
                  Hex(std::string(garmin::Product_Request) + std::string(garmin::Ack_Product_Data) +
                      std::string(garmin::Ack_Protocol_Array)));
    }
}

// Every fault the receiver can make is recovered with a NAK and its repeat;
// the boxes of the bad frame are still shown.
TEST(GarminIdentify, CorruptedRepliesAreNakedAndRecovered) {
    // Packets are counted from 0: the ACK of the request is 0, the product data 1 (id 255) and the
    // protocol array 2 (id 253). Naked_Id is the id the NAK has to name. An empty First_Box leaves
    // the wording unchecked, though some box must still appear.
    struct Case {
        Fault What;
        int Packet;
        uint8_t Naked_Id;
        std::string First_Box;
    };
    const Case cases[] = {
        {Fault::Corrupt_Checksum, 1, 255, " Xfer error, 2 complements does not match "},
        {Fault::Corrupt_Checksum, 2, 253, " Xfer error, 2 complements does not match "},
        {Fault::Drop_Byte, 2, 253, ""},
        {Fault::Double_DLE, 1, 255, " Wrong ETX Trailer "},
        {Fault::Double_DLE, 2, 253, " Wrong ETX Trailer "},
    };
    for (const auto& c : cases) {
        Identified id(Receiver("eTrex"));
        id.sim.Inject(c.What, c.Packet);
        id.Run();
        const std::string what =
            std::to_string(static_cast<int>(c.What)) + "@" + std::to_string(c.Packet);
        EXPECT_EQ(id.p, (Garmin_Protocols{301, 301, 310, 100, 108, 201, 202, 130, 215})) << what;
        ASSERT_FALSE(id.f.Boxes().empty()) << what;
        if (!c.First_Box.empty()) {
            EXPECT_EQ(id.f.Boxes()[0], c.First_Box) << what;
        }
        const std::string nak = garmin::Nak_Of(c.Naked_Id);
        // Looks for the NAK anywhere in what the host sent, so the test does not fix how many are
        // sent or what stands around them.
        EXPECT_NE(id.sim.Host_Bytes.find(nak), std::string::npos) << what;
        EXPECT_TRUE(id.sim.Host_Errors.empty()) << what;
    }
}

TEST(GarminIdentify, ASilentReceiverEndsWithinTheBoundOnTheVirtualClock) {
    Identified id(Receiver("eTrex"));
    // Not even the ACK of the request comes.
    id.sim.Stop_After = 0;
    id.p.WAYPOINT_DATA_TYPE = 108; // from an earlier identification
    id.Run();
    // The bound holds for the identification as a whole: two full reply timeouts in a row would
    // fail here.
    EXPECT_LE(id.f.seams.clock.Ms, id.f.link->Reply_Timeout_Ms);
    EXPECT_EQ(id.f.Boxes(),
              std::vector<std::string>{" Is the GPS connected, switched on, set to GARMIN?"});
    EXPECT_EQ(id.f.seams.list.Lines.back(), "No answer from the GPS on COM 1 (/dev/simulated)");
    // With no answer at all the earlier result is kept. Once the request has been acknowledged,
    // missing product data sets the defaults instead, as the next test shows.
    EXPECT_EQ(id.p.WAYPOINT_DATA_TYPE, 108);
}

TEST(GarminIdentify, NoProductDataLeavesTheDefaults) {
    Identified id(Receiver("eTrex"));
    id.sim.Stop_After = 1; // the ACK of the request, then nothing
    id.Run();
    EXPECT_EQ(id.f.Boxes(),
              std::vector<std::string>{
                  " Can not determine GPS Model , default to GPS 12 interface protocol"});
    // The id and version stay 0 because no product data came to fill them.
    EXPECT_EQ(id.p, (Garmin_Protocols{300, 300, 0, 100, 103, 200, 201, 0, 0}));
    EXPECT_LE(id.f.seams.clock.Ms, id.f.link->Reply_Timeout_Ms);
}

TEST(GarminIdentify, AMissingProtocolArrayLeavesTheTableValues) {
    Identified id(Receiver("eTrex"));
    id.sim.Stop_After = 2; // no array after the product data
    id.Run();
    EXPECT_TRUE(id.f.Boxes().empty());
    // Against the full eTrex result only the track values and the waypoint type differ, 300, 300,
    // 0 and 103 for 301, 301, 310 and 108. The route values are the same with or without the
    // array.
    EXPECT_EQ(id.p, (Garmin_Protocols{300, 300, 0, 100, 103, 201, 202, 130, 215}));
    EXPECT_EQ(Tail(id.f.seams.list.Lines, 8), Closing(id.p));
}

TEST(GarminIdentify, ASlowReceiverIsWaitedForUpToTheBound) {
    for (const int64_t delay_ms : {4000, 6000}) {
        Identified id(Receiver("GPS 12"));
        // The delay is in microseconds, so 4000 ms becomes 4000000.
        id.sim.Reply_Delay_Us = delay_ms * 1000;
        id.Run();
        // The expected outcome is worked out from the link's own timeout, so a changed timeout
        // moves the expectation with it.
        const bool in_time = delay_ms < id.f.link->Reply_Timeout_Ms;
        EXPECT_EQ(id.p.Garmin_Product_ID, in_time ? 77 : 0) << delay_ms;
        EXPECT_EQ(id.f.Boxes().empty(), in_time) << delay_ms;
    }
}

TEST(GarminIdentify, APortThatFailedToOpenEndsAtOnceWithoutABox) {
    Identified id(Receiver("GPS 12"));
    // Calls the identification directly, because Run would open the port first.
    garmin::Identify_Garmin(*id.f.link, id.p);
    EXPECT_TRUE(id.f.Boxes().empty());
    EXPECT_TRUE(id.sim.Host_Bytes.empty());
    // The protocols are left untouched here; not even the defaults are written.
    EXPECT_EQ(id.p, Garmin_Protocols{});
}

TEST(GarminIdentify, TheReceiverIdentifiedLastIsProgramWide) {
    Program_State state;
    garmin::Record_Garmin_Receiver(state,
                                   Garmin_Protocols{300, 300, 0, 100, 100, 200, 201, 77, 350});
    EXPECT_EQ(state.Garmin_Product_ID, 77);
    EXPECT_EQ(state.Garmin_Software_Version, 350);
}

} // namespace
} // namespace qv::test
