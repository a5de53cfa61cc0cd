// The Top Navigator waypoint exchange against the simulated instrument on
// the fake port: records received into tnwpt.csv with an acknowledgement
// each, packets sent and decoded by the simulator's own codec, and the
// instrument's reply missing, late or corrupted.
#include "core/text.h"
#include "instruments/aircotec/topnav_waypoints.h"
#include "topnav_fixture.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using namespace aircotec;
using Reply = Topnav_Waypoint_Simulator::Reply;

// Each test builds a fresh Wpt_Bench, scripts its simulated instrument, runs one whole send or
// receive and then compares the wire bytes, the CSV file, the labels, the list and the prompts.
// The simulator is both script and witness: Replies, To_Send and End_Record have to be filled
// before the transfer, while Received, Host_Bytes and Acks are read after it. Coordinates on the
// wire are degrees times 6000, so -33.5 travels as -201000.
const std::string Ack = std::string(Sim_Ok) + std::string(26, '\0');

// Members are constructed in the order they are declared, so bench has to stay last: it is
// initialised from sim and from the clock and prompter inside comp.
struct Wpt_Bench {
    Topnav_Competition comp;
    Topnav_Waypoint_Simulator sim;
    Topnav_Bench bench{sim, comp.t.clock, comp.t.prompter};
    std::string Tnwpt() const { return comp.dir.File("work/tnwpt.csv"); }
    Wpt_Bench() { bench.link->Baud_Rate = 9600; }
};

// The expected packet is 33 bytes: a 31-byte record and two trailing zeros. The altitude has its
// high byte first (05 DC is 1500), while latitude and longitude are 24-bit two's complement with
// the low byte first (D8 EE FC is -201000, BC AB 01 is 109500). The check byte BD is the XOR of
// the bytes before it.
TEST(TopnavWaypoints, TheTurnpointPacketIsTheRecordLayoutByteForByte) {
    Wpt_Bench b;
    b.comp.dir.Write("tp.csv", "\"TP01  \",-33.5,18.25,1500,\"TABLE MOUNTAIN\"\r\n");
    const Wpt_Send sent = Send_Topnav_Waypoints(*b.bench.link, b.comp.dir.File("tp.csv"), "ZA");
    // The lengths 7 and 13 are given because the last literal holds zero bytes, at which a plain C
    // string would end. The six-character name is padded to eleven.
    const std::string expected = std::string("@@WP\x81\x05\xDC", 7) + "TP01       " + "ZA" +
                                 std::string("\0\0\xD8\xEE\xFC\xBC\xAB\x01\xBD\r\n\0\0", 13);
    EXPECT_EQ(b.sim.Host_Bytes, expected);
    ASSERT_EQ(b.sim.Received.size(), 1u);
    EXPECT_EQ(b.sim.Received[0], (Sim_Topnav_Waypoint{"TP01       ", "ZA", -201000, 109500, 1500}));
    EXPECT_EQ(sent.Sent, 1);
    EXPECT_TRUE(sent.Complete);
    EXPECT_EQ(b.bench.Label1, "001 Waypoints sent");
    EXPECT_TRUE(b.comp.t.prompter.Log.empty());
    EXPECT_EQ(b.bench.List1.Lines,
              (std::vector<std::string>{" sending ... TP01  ", " Sent .. TP01  "}));
    // The same packet received back.
    const auto wp = Decode_Wpt_Record(expected.substr(0, 31));
    // Only the 31-byte record is decoded, without the two trailing zeros. A failed decode gives an
    // empty result, so the test must stop here before wp is dereferenced.
    ASSERT_TRUE(wp);
    EXPECT_EQ(wp->Name, "TP01  ");
    EXPECT_EQ(wp->Position.Lat, -33.5);
    EXPECT_EQ(wp->Position.Lon, 18.25);
    EXPECT_EQ(wp->Altitude, 1500.0f);
    // TABLE MOUNTAIN is not part of the packet; the comment of a received waypoint is its name
    // padded to 40 characters.
    EXPECT_EQ(wp->Comment, Fixed("TP01", 40));
}

// B02 has two negative coordinates, a zero altitude and an empty comment; C03 carries 65535, the
// largest altitude two bytes can hold.
const char* const Three_Turnpoints = "\"A01   \",45.5,6.25,1234,\"LAUNCH\"\r\n"
                                     "\"B02   \",-45.75,-6.5,0,\"\"\r\n"
                                     "\"C03   \",0,179.99,65535,\"GOAL\"\r\n";

// Replies are used up one per waypoint, and a waypoint past the end of the list is confirmed. With
// {Ok, None} the second gets no answer and the third is confirmed, so Sent is 2 and only B02 is
// named.
TEST(TopnavWaypoints, ASendGoesOnPastAWaypointTheInstrumentDoesNotConfirmAndNamesIt) {
    struct Case {
        const char* Name;
        std::vector<Reply> Replies;
        bool Padded, Flow; // the instrument's whole reply buffer; its XOFF and XON
        Long Sent;
        const char* Unconfirmed; // "" when all were
    };
    const Case cases[] = {
        {"all confirmed", {}, false, false, 3, ""},
        {"replies in the whole 33-byte buffer, with XOFF and XON", {}, true, true, 3, ""},
        {"the second unconfirmed", {Reply::Ok, Reply::None}, false, false, 2, "B02"},
        {"the second unconfirmed, padded replies", {Reply::Ok, Reply::None}, true, true, 2, "B02"},
        {"corrupted replies",
         {Reply::Corrupt, Reply::Ok, Reply::Corrupt},
         false,
         false,
         1,
         "A01, C03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Wpt_Bench b;
        b.sim.Replies = c.Replies;
        b.sim.Padded_Replies = c.Padded;
        b.sim.Flow_Control = c.Flow;
        b.comp.dir.Write("tp.csv", Three_Turnpoints);
        const Wpt_Send sent = Send_Topnav_Waypoints(*b.bench.link, b.comp.dir.File("tp.csv"), "D-");
        EXPECT_EQ(sent.Sent, c.Sent);
        // Every turnpoint reached the instrument.
        ASSERT_EQ(b.sim.Received.size(), 3u);
        // Reply::Corrupt damages the instrument's answer, not the packet, so all three packets
        // must still have been decoded.
        EXPECT_TRUE(b.sim.Bad_Packets.empty());
        EXPECT_EQ(b.sim.Received[1],
                  (Sim_Topnav_Waypoint{"B02        ", "D-", -274500, -39000, 0}));
        EXPECT_EQ(b.sim.Received[2].Altitude, 65535);
        // The label has three digits; a fixed "00" is enough because no case sends more than nine
        // waypoints.
        const std::string count = "00" + std::to_string(c.Sent) + " Waypoints sent";
        EXPECT_EQ(b.bench.Label1, count);
        EXPECT_EQ(sent.Complete, !*c.Unconfirmed);
        if (!*c.Unconfirmed) {
            // gtest evaluates the streamed text only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(b.comp.t.prompter.Log.empty()) << b.comp.t.prompter.Texts().front();
        } else {
            EXPECT_EQ(b.bench.Label2, " Handshake error ");
            const std::string said =
                std::string(" The instrument did not confirm ") + c.Unconfirmed;
            EXPECT_EQ(b.comp.t.prompter.Texts(), std::vector<std::string>{said + "\r\n " + count});
            // The list gets the same sentence without the count that the prompt adds.
            EXPECT_EQ(b.bench.List1.Lines.back(), said);
        }
        EXPECT_FALSE(b.bench.port.Is_Open());
    }
}

// Three silent waypoints with none confirmed before them end the send. A01 to C03 went out and are
// reported as unconfirmed, while D04 and E05 are reported as not sent.
TEST(TopnavWaypoints, AnInstrumentThatAnswersNothingIsNotWaitedForWaypointAfterWaypoint) {
    Wpt_Bench b;
    // Ten entries cover all five turnpoints; a waypoint without an entry would be confirmed.
    b.sim.Replies = std::vector<Reply>(10, Reply::None);
    b.comp.dir.Write("tp.csv", std::string(Three_Turnpoints) + "\"D04   \",1,1,1,\"\"\r\n" +
                                   "\"E05   \",1,1,1,\"\"\r\n");
    const Wpt_Send sent = Send_Topnav_Waypoints(*b.bench.link, b.comp.dir.File("tp.csv"), "ZA");
    EXPECT_EQ(sent.Sent, 0);
    EXPECT_EQ(b.sim.Received.size(), static_cast<size_t>(Topnav_Silent_Waypoints));
    EXPECT_EQ(b.comp.t.prompter.Texts(),
              std::vector<std::string>{" The instrument did not confirm A01, B02, C03\r\n It "
                                       "answered nothing, so these were not sent: D04, E05\r\n "
                                       "000 Waypoints sent"});
    // On the fake clock the whole send may take three reply timeouts plus two seconds.
    EXPECT_LE(b.comp.t.clock.Ms, 3 * b.bench.link->Reply_Timeout_Ms + 2000);
}

// The altitude travels as two unsigned bytes, so -5 and 70000 cannot be encoded. The send stops at
// such a line, and likewise at one that is not a turnpoint: the valid B02 after it is not
// transmitted, but what went out before stays counted.
TEST(TopnavWaypoints, ATurnpointThatDoesNotFitThePacketEndsTheSend) {
    struct Case {
        const char* File;
        Long Sent;
    };
    const Case cases[] = {
        {"", 0},
        {"\"A01   \",45.5,6.25,-5,\"BELOW SEA\"\r\n\"B02   \",45.5,6.25,10,\"\"\r\n", 0},
        {"\"A01   \",45.5,6.25,70000,\"\"\r\n", 0},
        {"\"A01   \",45.5,6.25,100,\"\"\r\nnot a turnpoint\r\n\"B02   \",1,1,1,\"\"\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        Wpt_Bench b;
        b.comp.dir.Write("tp.csv", c.File);
        const Wpt_Send sent = Send_Topnav_Waypoints(*b.bench.link, b.comp.dir.File("tp.csv"), "ZA");
        EXPECT_EQ(sent.Sent, c.Sent);
        EXPECT_EQ(b.sim.Received.size(), static_cast<size_t>(c.Sent));
        EXPECT_EQ(b.bench.Label1, "00" + std::to_string(c.Sent) + " Waypoints sent");
        // An empty file ends quietly with nothing sent; each of the other cases raises one prompt.
        EXPECT_EQ(b.comp.t.prompter.Log.size(), *c.File ? 1u : 0u);
    }
}

// Received values are divided by 6000: 0x0A0D11 is 658705, which gives 109.784166666667. Altitude
// 0x8000 is stored as 0. In the CSV the quote in the name is doubled and the control character
// becomes a blank.
TEST(TopnavWaypoints, ReceivedRecordsGoIntoTheWaypointFileEachAcknowledged) {
    Wpt_Bench b;
    b.comp.dir.Write("work/tnwpt.csv", "an earlier receive\r\n");
    // Binary fields holding CR LF, XON and XOFF; a name with a control
    // character and a quote; altitude bytes 80h 00h.
    b.sim.To_Send = {
        Sim_Wpt_Record({"TP01", "ZA", -201000, 109500, 1500}),
        Sim_Wpt_Record({"CR\"LF\x01 TEST", "ZA", 0x0A0D11, -0x0A0D13, 0x0D0A}),
        Sim_Wpt_Record({"HIGH", "ZA", 6000, 6000, 0x8000}),
    };
    // This record is only six bytes long, so it fails the length check for a waypoint.
    b.sim.End_Record = "@@EN\r\n";
    // The instrument's own XOFF and XON before each record.
    b.sim.Flow_Control = true;
    const Wpt_Receive r = Receive_Topnav_Waypoints(*b.bench.link, b.Tnwpt());
    EXPECT_EQ(r.Received, 3);
    EXPECT_EQ(b.comp.dir.Read("work/tnwpt.csv"),
              "\"TP01  \",-33.5,18.25,1500,\"TP01                                    \"\r\n"
              "\"CR\"\"LF \",109.784166666667,-109.7845,3338,"
              "\"CR\"\"LF  TEST                             \"\r\n"
              "\"HIGH  \",1,1,0,\"HIGH                                    \"\r\n");
    EXPECT_EQ(b.sim.Acks, 3);
    EXPECT_EQ(b.sim.Host_Bytes, Ack + Ack + Ack);
    // The closing record is the box that ends every receive.
    EXPECT_EQ(b.comp.t.prompter.Texts(),
              std::vector<std::string>{" TNC Record byte count not 31 for a WPT "});
    EXPECT_EQ(b.bench.Label2, "HIGH   1");
    EXPECT_FALSE(b.bench.port.Is_Open());
}

TEST(TopnavWaypoints, ARecordWithAWrongCheckByteIsRefusedAndNotAcknowledged) {
    Wpt_Bench b;
    std::string bad = Sim_Wpt_Record({"BAD", "ZA", 6000, 6000, 100});
    // Byte 28 is the check byte. Changing one bit of it leaves the name intact, which is why the
    // refusal can still name BAD.
    bad[28] = static_cast<char>(bad[28] ^ 1);
    b.sim.To_Send = {Sim_Wpt_Record({"GOOD", "ZA", 6000, 6000, 100}), bad,
                     Sim_Wpt_Record({"NEVER", "ZA", 6000, 6000, 100})};
    const Wpt_Receive r = Receive_Topnav_Waypoints(*b.bench.link, b.Tnwpt());
    EXPECT_EQ(r.Received, 1);
    EXPECT_EQ(b.sim.Acks, 1);
    EXPECT_EQ(b.comp.dir.Read("work/tnwpt.csv"),
              "\"GOOD  \",1,1,100,\"GOOD                                    \"\r\n");
    const auto& lines = b.bench.List1.Lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " WPT record with a wrong check byte refused: BAD        "),
              lines.end());
    // The instrument waits for the acknowledgement that never comes; the
    // receive ends when it stays silent.
    EXPECT_EQ(lines.back(), " No more waypoints from the instrument");
    // No closing record is scripted here, so the prompt about a wrong byte count does not appear.
    EXPECT_TRUE(b.comp.t.prompter.Log.empty());
}

// The five records beyond the limit keep the simulator supplied, so it is the limit and not
// silence that ends the receive.
TEST(TopnavWaypoints, AReceiveOfMoreWaypointsThanAnInstrumentHoldsStops) {
    Wpt_Bench b;
    b.sim.To_Send.assign(static_cast<size_t>(Topnav_Max_Waypoints) + 5,
                         Sim_Wpt_Record({"TP01", "ZA", 6000, 6000, 100}));
    const Wpt_Receive r = Receive_Topnav_Waypoints(*b.bench.link, b.Tnwpt());
    EXPECT_EQ(r.Received, Topnav_Max_Waypoints);
    EXPECT_EQ(
        b.comp.t.prompter.Texts(),
        std::vector<std::string>{" Stopped after 1000 waypoints: more than an instrument holds"});
    EXPECT_FALSE(b.bench.port.Is_Open());
}

// The file is emptied even when no record arrives, so the result of an earlier receive cannot pass
// for this one.
TEST(TopnavWaypoints, AnInstrumentThatSendsNothingLeavesAnEmptyFile) {
    Wpt_Bench b;
    b.comp.dir.Write("work/tnwpt.csv", "an earlier receive\r\n");
    const Wpt_Receive r = Receive_Topnav_Waypoints(*b.bench.link, b.Tnwpt());
    EXPECT_EQ(r.Received, 0);
    EXPECT_EQ(b.comp.dir.Read("work/tnwpt.csv"), "");
    EXPECT_EQ(b.comp.t.prompter.Texts(),
              std::vector<std::string>{"No waypoints from the instrument on " +
                                       b.bench.port.Port_Name()});
    EXPECT_EQ(b.bench.Label1, "000 Waypoints received");
}

} // namespace
} // namespace qv::test
