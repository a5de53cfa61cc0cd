// The Top Navigator record layer: field decoders and encoders, records read
// into the receive buffer, packets with their check byte, the reply wait
// and the port's opening.
#include "instruments/aircotec/topnav_fields.h"
#include "instruments/aircotec/topnav_records.h"
#include "topnav_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace qv::test {
namespace {

using namespace aircotec;

TEST(TopnavFields, HexPositionsTakeTheirSignFromBit23InAllFourQuadrants) {
    struct Case {
        const char* Text;
        double Pwc, Mxp;
    };
    const Case cases[] = {
        {"FFFFFF", -1 / 6000.0, -1 / 24000.0},
        {"000001", 1 / 6000.0, 1 / 24000.0},
        {"0C5C10", 810000 / 6000.0, 33.75},
        // The two values whose first digit is no F: west of 174.76 W in
        // 1/6000 degree, and anything beyond 43.69 S or W in 1/24000.
        {"EF8540", -180.0, -45.0},
        {"E62540", -1694400 / 6000.0, -70.6},
        {"7FFFFF", 8388607 / 6000.0, 8388607 / 24000.0},
        {"800000", -8388608 / 6000.0, -8388608 / 24000.0},
        {"fceed8", -33.5, -33.5 / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string record = std::string("xx") + c.Text;
        EXPECT_EQ(Hex6_To_Degrees(record, 3), c.Pwc);
        EXPECT_EQ(Hex6_To_Degrees_Mxp(record, 3), c.Mxp);
    }
    EXPECT_EQ(Hex6_To_Degrees("12G456", 1), std::nullopt);
    EXPECT_EQ(Hex6_To_Degrees("12345", 1), std::nullopt);
}

TEST(TopnavFields, HexAndBinaryNumbers) {
    EXPECT_EQ(Hex4_To_Integer("FFFF", 1), -1);
    EXPECT_EQ(Hex4_To_Integer("0A3F", 1), 2623);
    EXPECT_EQ(Hex4_To_Integer("1Z34", 1), 1); // stops at the first non-digit
    EXPECT_EQ(Hex4_To_Long("FFFF", 1), 65535);
    EXPECT_EQ(Hex4_To_Long("1Z34", 1), 0x1034); // a non-digit counts 0
    EXPECT_EQ(Hex4_Strict("1Z34", 1), std::nullopt);
    const std::string bytes{'\x0D', '\x0A', '\x13', '\x11', '\x80', '\x05'};
    EXPECT_EQ(Bytes4_To_Long(bytes, 1), 0x0D0A1311);
    EXPECT_EQ(Bytes2_To_Integer(bytes, 5), static_cast<Integer>(0x8005));
    EXPECT_EQ(Bytes2_To_Altitude(bytes, 5), 0);
    EXPECT_EQ(Bytes2_To_Altitude(bytes, 1), 0x0D0A);
    EXPECT_NEAR(Bytes3_To_Degrees(std::string{'\x40', '\x42', '\x0F'}, 1), 166.6667, 1e-4);
    EXPECT_NEAR(Bytes3_To_Degrees(std::string{'\xC0', '\xBD', '\xF0'}, 1), -166.6667, 1e-4);
    // -180 degrees: EF8540, whose high byte is below F0.
    EXPECT_EQ(Bytes3_To_Degrees(std::string{'\x40', '\x85', '\xEF'}, 1), -180.0);
}

TEST(TopnavFields, EncodersStoreLowOrHighByteFirst) {
    std::array<uint8_t, 8> p{};
    ASSERT_TRUE(Put_Degrees_Bytes3(p, 1, -33.5));
    EXPECT_EQ((std::array<uint8_t, 3>{p[1], p[2], p[3]}),
              (std::array<uint8_t, 3>{0xD8, 0xEE, 0xFC}));
    ASSERT_TRUE(Put_Altitude_Bytes2(p, 5, 1500));
    EXPECT_EQ(p[5], 0x05);
    EXPECT_EQ(p[6], 0xDC);
    EXPECT_FALSE(Put_Altitude_Bytes2(p, 5, -1));
    EXPECT_FALSE(Put_Altitude_Bytes2(p, 5, 65536));
    EXPECT_FALSE(Put_Degrees_Bytes3(p, 6, 10)); // past the packet's end
}

TEST(TopnavRecords, HoursPastMidnightMoveTheDay) {
    EXPECT_EQ(Adjust_Topnav_Hour(23, 2), "01");
    EXPECT_EQ(Adjust_Topnav_Hour(10, 2), "12");
    EXPECT_EQ(Adjust_Topnav_Hour(1, -3), "22");
    EXPECT_EQ(Topnav_Date_Time(4, 12, 31, 25, 30, 0), Make_Date(2005, 1, 1, 1, 30, 0));
    EXPECT_EQ(Topnav_Date_Time(4, 6, 31, 10, 0, 0), std::nullopt);
    EXPECT_EQ(Topnav_Date_Time(4, 13, 1, 10, 0, 0), std::nullopt);
}

TEST(TopnavRecords, TncTimesGoOnToTheNextDayAtMidnightAndNotForASmallStepBack) {
    Tnc_Header h;
    h.Date = Make_Date(2004, 12, 31);
    h.Takeoff = Make_Date(2004, 12, 31, 23, 50, 0);
    Tnc_Times times(h, 0);
    EXPECT_EQ(times.Next_Fix(), Make_Date(2004, 12, 31, 23, 50, 0)); // before any time record
    EXPECT_EQ(times.Time_Record({23, 59, 59}), Make_Date(2004, 12, 31, 23, 59, 59));
    EXPECT_EQ(times.Next_Fix(), Make_Date(2004, 12, 31, 23, 59, 59));
    EXPECT_EQ(times.Next_Fix(), Make_Date(2005, 1, 1, 0, 0, 0));
    EXPECT_EQ(times.Time_Record({0, 0, 30}), Make_Date(2005, 1, 1, 0, 0, 30));
    EXPECT_EQ(times.Time_Record({0, 0, 28}), Make_Date(2005, 1, 1, 0, 0, 28));
    // A UTC clock with the zone added: 22:30 UTC + 2 is 00:30 of the next day.
    Tnc_Times utc(h, 2);
    EXPECT_EQ(utc.Time_Record({22, 30, 0}), Make_Date(2005, 1, 1, 0, 30, 0));
}

// A UTC instrument clock with three hours added: the header's take-off at
// 22:30 is 01:30 of the next day, and the time records go on from there
// through the instrument's own midnight.
TEST(TopnavRecords, TncHeaderWithAddedHoursMovesTheTakeoffAndTheMidnightReference) {
    const std::string record = "@TN  04D2V3    041231223023500"
                               "2FIESCH     " +
                               std::string(36, '.');
    const std::optional<Tnc_Header> h = Parse_Tnc_Header(record, 3);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->Date, Make_Date(2004, 12, 31));
    EXPECT_EQ(h->Takeoff, Make_Date(2005, 1, 1, 1, 30, 0));
    EXPECT_EQ(h->Landing_Hour, 23); // shown with the hours added by the caller
    EXPECT_EQ(Parse_Tnc_Header(record, 0)->Takeoff, Make_Date(2004, 12, 31, 22, 30, 0));
    Tnc_Times times(*h, 3);
    EXPECT_EQ(times.Next_Fix(), Make_Date(2005, 1, 1, 1, 30, 0));
    EXPECT_EQ(times.Time_Record({22, 45, 0}), Make_Date(2005, 1, 1, 1, 45, 0));
    EXPECT_EQ(times.Time_Record({23, 59, 0}), Make_Date(2005, 1, 1, 2, 59, 0));
    EXPECT_EQ(times.Time_Record({0, 5, 0}), Make_Date(2005, 1, 1, 3, 5, 0));
    EXPECT_EQ(times.Next_Fix(), Make_Date(2005, 1, 1, 3, 5, 0));
}

// Bytes sent at once as the port opens, read record by record.
struct Record_Case {
    const char* Name;
    std::string Bytes;
    std::vector<Known_Length> Known;
    std::vector<int> Lengths; // each read's result
};

TEST(TopnavLink, RecordsEndAtCrLfUnlessTheirLayoutHoldsThemOpen) {
    const Record_Case cases[] = {
        {"a record", "ABC\r\n", {}, {5}},
        {"a bare CR LF", "\r\n", {}, {2}},
        {"CR X CR LF", "\rX\r\n", {}, {4}},
        {"CR CR LF goes on", "\r\r\nZ\r\n", {}, {6}},
        {"binary CR LF in a header of known length", "@tn\r\n45\r\nQ\r\n", {{"@tn", 9}}, {9, 3}},
        {"a known length that does not match the prefix", "ab\r\ncd\r\n", {{"@tn", 8}}, {4, 4}},
        {"a record longer than its known length", "@tn12345\r\n", {{"@tn", 5}}, {10}},
    };
    for (const Record_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fake_Clock clock;
        Scripted_Prompter prompter;
        Topnav_Simulator sim(c.Bytes, 115200);
        Topnav_Bench bench(sim, clock, prompter);
        ASSERT_TRUE(bench.link->Open_Topnav_Port());
        std::vector<int> lengths;
        for (size_t k = 0; k < c.Lengths.size(); ++k)
            lengths.push_back(bench.link->Read_Topnav_Record(c.Known));
        EXPECT_EQ(lengths, c.Lengths);
        EXPECT_EQ(
            Get_Record_Text(bench.link->Record(), 1, 3),
            std::string(c.Bytes).substr(c.Bytes.size() - static_cast<size_t>(c.Lengths.back()), 3));
    }
}

TEST(TopnavLink, ARecordOf1024BytesWithoutAnEndIsRefused) {
    Fake_Clock clock;
    Scripted_Prompter prompter;
    Topnav_Simulator sim(std::string(1023, 'A') + "\rB", 115200);
    Topnav_Bench bench(sim, clock, prompter);
    ASSERT_TRUE(bench.link->Open_Topnav_Port());
    EXPECT_EQ(bench.link->Read_Topnav_Record(), -1);
    EXPECT_EQ(bench.link->Last_Error(), Record_Error::Too_Long);
    EXPECT_EQ(bench.List1.Lines, std::vector<std::string>{" exceeding record limit "});
    EXPECT_EQ(bench.link->Record_Length, 1024);
    EXPECT_EQ(bench.port.In_Buffer_Count(), 1); // the B was not read
}

TEST(TopnavLink, APacketCarriesItsCheckByteAndNothingOfTheOneBefore) {
    Fake_Clock clock;
    Scripted_Prompter prompter;
    Topnav_Simulator sim("", 9600);
    Topnav_Bench bench(sim, clock, prompter);
    bench.link->Baud_Rate = 9600;
    ASSERT_TRUE(bench.link->Open_Topnav_Port());
    // A long packet first, then the four-byte acknowledgement.
    bench.link->Put_Packet_Text(-1, 28, "@@WP" + std::string(24, 'x'));
    ASSERT_TRUE(bench.link->Send_Topnav_Packet(27));
    bench.link->Put_Packet_Text(-1, 4, "@@OK");
    ASSERT_TRUE(bench.link->Send_Topnav_Packet(3));
    ASSERT_EQ(sim.Host_Bytes.size(), 66u);
    EXPECT_EQ(sim.Host_Bytes.substr(33), std::string("@@OK\x04\r\n") + std::string(26, '\0'));
    // W xor P; the 24 x cancel out.
    EXPECT_EQ(sim.Host_Bytes.substr(28, 5), std::string("\x07\r\n\0\0", 5));
}

TEST(TopnavLink, TheReplyWaitReadsAReplyByItsFrameSoTheNextWaitsForTheNext) {
    Fake_Clock clock;
    Scripted_Prompter prompter;
    // A reply in the instrument's whole 33-byte buffer, then one between
    // its XOFF and XON, then one with an XON in its frame after line noise.
    const std::string ok = "@@OK\x04\r\n";
    Topnav_Simulator sim(
        ok + std::string(26, '\0') + "\x13" + ok + "\x11" + "xy\r\n@@\x11OK\x04\r\n", 9600);
    sim.Press_Delay_Us = 0;
    Topnav_Bench bench(sim, clock, prompter);
    ASSERT_TRUE(bench.link->Open_Topnav_Port());
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(bench.link->Wait_Topnav_Reply());
        EXPECT_EQ(bench.link->Reply(), ok);
    }
    const int64_t before = clock.Ms;
    EXPECT_FALSE(bench.link->Wait_Topnav_Reply());
    EXPECT_EQ(bench.link->Reply(), "");
    EXPECT_EQ(clock.Ms - before, bench.link->Reply_Timeout_Ms);

    // Noise without end is no reply, and the wait still ends in its time.
    Topnav_Simulator noise(std::string(100000, 'x'), 9600); // 104 s of it
    noise.Press_Delay_Us = 0;
    Topnav_Bench noisy(noise, clock, prompter);
    ASSERT_TRUE(noisy.link->Open_Topnav_Port());
    EXPECT_FALSE(noisy.link->Wait_Topnav_Reply());
    EXPECT_LT(noise.Sent, 100000);

    // Nor is a frame's start followed by flow-control bytes without end.
    Topnav_Simulator xon("@@" + std::string(100000, '\x11'), 9600);
    xon.Press_Delay_Us = 0;
    Topnav_Bench stuck(xon, clock, prompter);
    ASSERT_TRUE(stuck.link->Open_Topnav_Port());
    EXPECT_FALSE(stuck.link->Wait_Topnav_Reply());
    EXPECT_LT(xon.Sent, 100000);
}

// The instrument's XON and XOFF where no field can hold them: before a
// record and in its leading text fields; a binary field keeps them.
TEST(TopnavLink, FlowControlBytesArePassedOverWhereNoFieldHoldsThem) {
    Fake_Clock clock;
    Scripted_Prompter prompter;
    Topnav_Simulator sim("\x13\x11"
                         "A\x11"
                         "B\x13"
                         "C\r\n"
                         "\x11@@WP\x11\x13\r\n",
                         115200);
    Topnav_Bench bench(sim, clock, prompter);
    ASSERT_TRUE(bench.link->Open_Topnav_Port());
    const std::array text3{Known_Length{"", 0, 3}};
    EXPECT_EQ(bench.link->Read_Topnav_Record(text3), 5);
    EXPECT_EQ(bench.link->Record(), "ABC\r\n");
    const std::array wpt{Known_Length{"@@WP", 8, 4}};
    EXPECT_EQ(bench.link->Read_Topnav_Record(wpt), 8);
    EXPECT_EQ(bench.link->Record(), "@@WP\x11\x13\r\n");
}

TEST(TopnavLink, PwcOpensAtItsRatesAndLeavesAnyOtherRateAsThePortHasIt) {
    for (const long baud : {19200L, 57600L, 115200L, 9600L, 38400L}) {
        Fake_Clock clock;
        Scripted_Prompter prompter;
        Topnav_Simulator sim("", 9600);
        Topnav_Bench bench(sim, clock, prompter);
        bench.port.Set_Settings("4800,N,8,1");
        bench.link->Baud_Rate = baud;
        ASSERT_TRUE(bench.link->Open_Pwc_Port());
        const bool pwc_rate = baud != 9600 && baud != 38400;
        EXPECT_EQ(bench.port.Settings().Baud, pwc_rate ? baud : 4800) << baud;
        EXPECT_EQ(bench.port.Get_Input_Mode(), Input_Mode::Binary);
        EXPECT_EQ(bench.port.Input_Len(), 1);
    }
}

TEST(TopnavLink, APortNumberBelowOneIsSaidAsTheTopNavigatorNotConnected) {
    Fake_Clock clock;
    Scripted_Prompter prompter;
    Topnav_Simulator sim("", 9600);
    Topnav_Bench bench(sim, clock, prompter);
    bench.link->Port_Number = 0;
    EXPECT_FALSE(bench.link->Open_Topnav_Port());
    EXPECT_FALSE(bench.link->Open_Pwc_Port());
    EXPECT_EQ(
        prompter.Texts(),
        (std::vector<std::string>{"Is the TN connected? Using the correct COM0 Port?",
                                  "Problem establishing initial Com port connection using 19200"}));
}

} // namespace
} // namespace qv::test
