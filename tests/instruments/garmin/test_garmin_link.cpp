// The Garmin packet link on the fake port: framing, stuffing, checksum,
// re-synchronisation after bad frames, bounded waits and the decoders.
#include "garmin_fixture.h"

#include "core/program_state.h"

#include <cmath>

namespace qv::test {
namespace {

using garmin::Receive_Error;
using namespace std::string_literals;

// Takes ints so that values above 0x7F can be listed without casts. Zeros are kept as bytes of the
// string, which a plain literal would lose: Bytes({0xFF, 0}) has two characters.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b)
        s += static_cast<char>(c);
    return s;
}

// The bytes 0x40 to 0x4F. Their count, 16, makes the size byte 0x10, the value that must be
// doubled on the wire, while none of the data bytes needs doubling.
std::string Sixteen() {
    std::string d;
    for (int i = 0; i < 16; ++i)
        d += static_cast<char>(i + 0x40);
    return d;
}

TEST(GarminFixedPackets, EachIsTheFrameOfItsIdAndDataAfterOneNul) {
    struct Case {
        std::string_view Fixed;
        uint8_t Id;
        std::string Data;
        // True for the two ACKs used while identifying, which carry a fill byte after the frame as
        // well as the NUL before it.
        bool Trailing_Nul;
    };
    // For Ack_Product_Data the bytes 06 + 02 + FF + 00 sum to 0x107. The low byte is 07 and its
    // two's complement F9, so the wire carries 00 10 06 02 FF 00 F9 10 03 00. The data of an ACK
    // or NAK is the id it answers, followed by a zero.
    const Case cases[] = {
        {garmin::Product_Request, 254, Bytes({0x20}), false},
        {garmin::Ack_Product_Data, 6, Bytes({0xFF, 0}), true},
        {garmin::Ack_Protocol_Array, 6, Bytes({0xFD, 0}), true},
        {garmin::Command_Transfer_Track, 10, Bytes({6, 0}), false},
        {garmin::Command_Transfer_Waypoints, 10, Bytes({7, 0}), false},
        {garmin::Command_Turn_Off, 10, Bytes({8, 0}), false},
        {garmin::Ack_Records, 6, Bytes({27, 0}), false},
        {garmin::Nak_Records, 21, Bytes({27, 0}), false},
        {garmin::Ack_Track_Point, 6, Bytes({34, 0}), false},
        {garmin::Nak_Track_Point, 21, Bytes({34, 0}), false},
        {garmin::Ack_Waypoint, 6, Bytes({35, 0}), false},
        {garmin::Nak_Waypoint, 21, Bytes({35, 0}), false},
        {garmin::Ack_Transfer_Complete, 6, Bytes({12, 0}), false},
    };
    for (const auto& c : cases) {
        // The s suffix is needed: without it the literal would convert to an empty string and the
        // NULs would be missing from the expected bytes.
        const std::string expected =
            "\0"s + Sim_Frame(c.Id, c.Data) + (c.Trailing_Nul ? "\0"s : ""s);
        EXPECT_EQ(Hex(c.Fixed), Hex(expected)) << int(c.Id);
        // Frame_Packet gives the bare frame. The leading NUL belongs to the fixed packets, and to
        // the result of Nak_Of below.
        EXPECT_EQ(Hex(garmin::Frame_Packet(c.Id, c.Data)), Hex(Sim_Frame(c.Id, c.Data)));
    }
    EXPECT_EQ(Hex(garmin::Nak_Of(27)), Hex(garmin::Nak_Records));
    // A 0x10 in the data and the checksum is doubled on the wire.
    EXPECT_EQ(Hex(garmin::Frame_Packet(0x22, Bytes({0x10, 0xBC}))),
              "10 22 02 10 10 BC 10 10 10 03");
    // So is a size byte of 16.
    const std::string sixteen = garmin::Frame_Packet(0x23, Sixteen());
    EXPECT_EQ(Hex(sixteen.substr(0, 4)), "10 23 10 10");
    EXPECT_EQ(Hex(sixteen), Hex(Sim_Frame(0x23, Sixteen())));
}

struct Receive_Case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string Name;
    std::string Wire;
    // Zero stands for a receive that failed; the data and the buffer are then not checked.
    int Id;           // the result
    std::string Data; // unstuffed data of a good packet
    // All the boxes in the order shown. A stuffing fault shows two, the general one first and then
    // the one that names the place.
    std::vector<std::string> Boxes;
    Receive_Error Error;
};

class GarminReceive : public ::testing::TestWithParam<Receive_Case> {};

TEST_P(GarminReceive, ReadsOnePacketOrSaysWhatWasWrong) {
    const auto& c = GetParam();
    Byte_Stream stream(c.Wire);
    Link_Fixture f(stream);
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.link->Receive_Garmin_Packet(), c.Id);
    EXPECT_EQ(f.link->Last_Error(), c.Error);
    EXPECT_EQ(f.Boxes(), c.Boxes);
    if (c.Id != 0) {
        EXPECT_EQ(f.link->Received_Packet_Size, static_cast<int>(c.Data.size()));
        // The data starts at index 4 and is followed by the checksum, the DLE and the ETX. For the
        // three bytes of abc that puts the data at 4 to 6, the checksum at 7, 0x10 at 8 and 0x03
        // at 9.
        const auto& b = f.link->Garmin_Receive_Buffer;
        EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 4 + c.Data.size()),
                  std::string(c.Data.begin(), c.Data.end()));
        EXPECT_EQ(b[5 + c.Data.size()], 0x10);
        EXPECT_EQ(b[6 + c.Data.size()], 0x03);
    }
}

// 255 is the largest size that one size byte can state. On the wire the data takes 256 bytes,
// because the 0x10 at index 100 is doubled.
std::string Data_255() {
    std::string d;
    // Every byte high, so the sum passes 32767, and a 0x10 among them.
    for (int i = 0; i < 255; ++i)
        d += static_cast<char>(i == 100 ? 0x10 : 0xF0 + i % 16);
    return d;
}

// The bad frames differ from good ones in one place. An ACK of 1B sums to 06 + 02 + 1B = 0x23, so
// its checksum is DD: the case with DE fails on the checksum, while the two trailer cases keep DD
// and fail later. In the stuffing cases a 0x10 is followed by 41 or 03 instead of a second 0x10. A
// frame that breaks off after it has begun is a Bad_Frame; Timeout is for a line on which nothing
// came. NMEA text and silence show no box.
INSTANTIATE_TEST_SUITE_P(
    Wire, GarminReceive,
    ::testing::Values(
        Receive_Case{"plain", Sim_Frame(0x22, "abc"), 0x22, "abc", {}, Receive_Error::None},
        Receive_Case{"data_dle",
                     Sim_Frame(0x23, Bytes({0x10, 0x01})),
                     0x23,
                     Bytes({0x10, 0x01}),
                     {},
                     Receive_Error::None},
        Receive_Case{
            "size_dle", Sim_Frame(0x23, Sixteen()), 0x23, Sixteen(), {}, Receive_Error::None},
        // 06 02 1C 00: checksum 0xDC; 22 02 BC 10 sums so the checksum is 0x10.
        Receive_Case{"checksum_dle",
                     Sim_Frame(0x22, Bytes({0x10, 0xBC})),
                     0x22,
                     Bytes({0x10, 0xBC}),
                     {},
                     Receive_Error::None},
        Receive_Case{
            "long_packet", Sim_Frame(0x22, Data_255()), 0x22, Data_255(), {}, Receive_Error::None},
        Receive_Case{"size_badly_stuffed",
                     Bytes({0x10, 0x22, 0x10, 0x41, 0x42}),
                     0,
                     "",
                     {" wrong DLE stuffing ", " wrong DLE Packet Size stuffing "},
                     Receive_Error::Bad_Frame},
        Receive_Case{"data_badly_stuffed",
                     Bytes({0x10, 0x22, 0x02, 0x10, 0x41, 0x42}),
                     0,
                     "",
                     {" wrong DLE stuffing ", " wrong DLE Packetdata stuffing "},
                     Receive_Error::Bad_Frame},
        Receive_Case{"checksum_badly_stuffed",
                     Bytes({0x10, 0x22, 0x02, 0x10, 0x10, 0xBC, 0x10, 0x03}),
                     0,
                     "",
                     {" wrong DLE stuffing ", " Wrong Checksum DLE Stuff "},
                     Receive_Error::Bad_Frame},
        Receive_Case{"ack_checksum_off_by_one",
                     Bytes({0x10, 0x06, 0x02, 0x1B, 0x00, 0xDE, 0x10, 0x03}),
                     0,
                     "",
                     {" Xfer error, 2 complements does not match "},
                     Receive_Error::Bad_Frame},
        Receive_Case{"wrong_trailer",
                     Bytes({0x10, 0x06, 0x02, 0x1B, 0x00, 0xDD, 0x11, 0x03}),
                     0,
                     "",
                     {" Wrong DLE Trailer "},
                     Receive_Error::Bad_Frame},
        Receive_Case{"wrong_etx",
                     Bytes({0x10, 0x06, 0x02, 0x1B, 0x00, 0xDD, 0x10, 0x04}),
                     0,
                     "",
                     {" Wrong ETX Trailer "},
                     Receive_Error::Bad_Frame},
        Receive_Case{"nmea", "$GPRMC,1234\r\n", 0, "", {}, Receive_Error::Not_Garmin},
        Receive_Case{"silence", "", 0, "", {}, Receive_Error::Timeout},
        Receive_Case{
            "cut_short", Bytes({0x10, 0x22, 0x03, 0x41}), 0, "", {}, Receive_Error::Bad_Frame}),
    [](const auto& info) { return info.param.Name; });

TEST(GarminReceive, NmeaGivesTheRedStatusLineAndReadsNothingMore) {
    Byte_Stream stream("$GPRMC");
    Link_Fixture f(stream);
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.link->Receive_Garmin_Packet(), 0);
    EXPECT_EQ(f.status,
              std::vector<std::string>{
                  "Expect a DLE. Is the GPS connected? Maybe NMEA? Must be set to GARMIN!"});
    // Only the dollar sign has been taken; the five characters of GPRMC are still waiting.
    EXPECT_EQ(f.port.In_Buffer_Count(), 5);
}

TEST(GarminReceive, SilenceEndsAtTheReplyTimeoutOnTheClockNamingThePort) {
    Byte_Stream stream("");
    Link_Fixture f(stream);
    ASSERT_TRUE(f.Open());
    // Taken after Open, so that time spent on opening does not count towards the wait.
    const int64_t start = f.seams.clock.Ms;
    EXPECT_EQ(f.link->Receive_Garmin_Packet(), 0);
    EXPECT_EQ(f.seams.clock.Ms - start, f.link->Reply_Timeout_Ms);
    EXPECT_EQ(f.seams.list.Lines.back(), "No answer from the GPS on COM 1 (/dev/simulated)");
}

// After a bad frame the next receive finds the next packet, whatever the
// fault left of the broken one.
TEST(GarminReceive, ReSynchronisesOnTheNextFrameAfterEachCorruption) {
    const std::string good = Sim_Frame(0x23, "next");
    // The good form of this frame is 10 22 04 61 62 63 64 50 10 03; the variants below each damage
    // it in one place.
    std::string broken_checksum = Sim_Frame(0x22, "abcd", true);
    std::string dropped = Sim_Frame(0x22, "abcd");
    // Removes the b, while the size still says four, so the checksum 50 falls where the fourth
    // data byte should be.
    dropped.erase(4, 1);
    std::string doubled = Sim_Frame(0x22, "abcd");
    // Puts a second 0x10 before the trailer, so 10 10 stands where 10 03 is expected.
    doubled.insert(doubled.size() - 2, 1, '\x10');
    std::string long_size = Sim_Frame(0x22, "abcd");
    // Counting nine data bytes runs into the trailer, where 0x10 is followed by 03 and not by
    // another 0x10.
    long_size[2] = 9; // says nine bytes, carries four
    std::string short_size = Sim_Frame(0x22, "abcd");
    // With a size of two the c falls where the checksum should be, and the rest of the frame is
    // left in the stream.
    short_size[2] = 2;
    const std::string nmea_first = "$GPGGA,1\r\n";
    // Sixteen data bytes with the size's DLE not doubled, and a data DLE
    // not doubled.
    std::string size_unstuffed = Sim_Frame(0x22, Sixteen());
    // The frame begins 10 22 10 10; index 3 is the second half of the doubled size.
    size_unstuffed.erase(3, 1);
    std::string data_unstuffed = Sim_Frame(0x22, Bytes({0x41, 0x10, 0x42}));
    // The frame begins 10 22 03 41 10 10; index 5 is the second half of the doubled data byte.
    data_unstuffed.erase(5, 1);
    for (const auto& bad : {broken_checksum, dropped, doubled, long_size, short_size, nmea_first,
                            size_unstuffed, data_unstuffed}) {
        Byte_Stream stream(bad + good + good);
        Link_Fixture f(stream);
        ASSERT_TRUE(f.Open());
        EXPECT_EQ(f.link->Receive_Garmin_Packet(), 0) << Hex(bad);
        int id = 0;
        // What is left of a broken frame may cost further failed receives before the good one is
        // found, so up to three are allowed.
        for (int tries = 0; tries < 3 && id == 0; ++tries)
            id = f.link->Receive_Garmin_Packet();
        EXPECT_EQ(id, 0x23) << Hex(bad);
        EXPECT_EQ(std::string(f.link->Garmin_Receive_Buffer.begin() + 4,
                              f.link->Garmin_Receive_Buffer.begin() + 8),
                  "next");
        // And the stream stays in step: the second copy is the next packet.
        EXPECT_EQ(f.link->Receive_Garmin_Packet(), 0x23) << Hex(bad);
    }
}

TEST(GarminReceive, ANakAnswersABadFrameAndTheRepeatIsRead) {
    Garmin_Simulator sim(Receiver("GPS 12"));
    // Packet 0 is the ACK of the request, so packet 1 is the product data.
    sim.Inject(Garmin_Simulator::Fault::Corrupt_Checksum, 1);
    Link_Fixture f(sim);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.link->Write(garmin::Product_Request));
    EXPECT_EQ(f.link->Receive_Garmin_Packet_Nak_Bad(), 6);
    // The bad frame, the NAK and the repeat all pass within this one call, which returns the id of
    // the repeat.
    EXPECT_EQ(f.link->Receive_Garmin_Packet_Nak_Bad(), 255);
    EXPECT_EQ(f.link->Decode_Garmin_Int16(4), 77);
    // The NAK names 255 although that frame was bad. No ACK follows it: acknowledging a good
    // packet is left to the caller.
    EXPECT_EQ(Hex(sim.Host_Bytes), Hex(std::string(garmin::Product_Request) + garmin::Nak_Of(255)));
    EXPECT_TRUE(sim.Host_Errors.empty());
}

TEST(GarminPort, OpenSaysWhyItFailedAndNamesThePort) {
    Byte_Stream stream("");
    {
        Link_Fixture f(stream);
        f.port.Fail_Open = "no such port";
        // Must be set before opening, because the box quotes it as the index pointer.
        f.link->Port_Index = 2;
        EXPECT_FALSE(f.link->Open_Garmin_Port(7, "/dev/ttyUSB9", 0));
        EXPECT_EQ(f.Boxes(),
                  std::vector<std::string>{
                      "COM 7 not available .\r\n Index pointer is 2\r\n Change the COM Port."});
        EXPECT_EQ(f.seams.list.Lines,
                  std::vector<std::string>{"COM 7 (/dev/ttyUSB9): no such port"});
        EXPECT_FALSE(f.port.Is_Open());
    }
    {
        Link_Fixture f(stream);
        // Port number 0 gives a different box, one that names no COM port.
        EXPECT_FALSE(f.link->Open_Garmin_Port(0, "", 1024));
        EXPECT_EQ(f.Boxes(), std::vector<std::string>{
                                 "Is the GPS connected?\r\n Is the GPS set to GRMN/GRMN ? "});
    }
    {
        Link_Fixture f(stream);
        EXPECT_TRUE(f.link->Open_Garmin_Port(3, "/dev/ttyS2", 0));
        EXPECT_EQ(f.port.In_Buffer_Size(), 1024); // no size given: the default
        EXPECT_EQ(f.port.Input_Len(), 1);
        EXPECT_EQ(f.port.Get_Input_Mode(), Input_Mode::Binary);
        EXPECT_EQ(f.port.Settings(), (Port_Settings{9600, 'N', 8, 1}));
        f.link->Close_Garmin_Port();
        f.link->Close_Garmin_Port(); // closing a closed port is harmless
        // On a closed port the receive fails with the error Port, which sets it apart from a
        // receiver that stays silent.
        EXPECT_EQ(f.link->Receive_Garmin_Packet(), 0);
        EXPECT_EQ(f.link->Last_Error(), Receive_Error::Port);
        EXPECT_FALSE(f.link->Write(garmin::Product_Request));
    }
}

TEST(GarminPort, AWindowsPortIndexGivesItsComPortDeviceAndBuffer) {
    Temp_Dir dir;
    // The key GARMIN_COMPORT3 counts from 1, the index passed below from 0, so index 2 is the
    // third window's port.
    dir.Write("qv.ini", "[GARMIN]\r\nGARMIN_COMPORT3=5\r\n[SERIAL]\r\nCOM5=/dev/ttyUSB1\r\n");
    Program_State state;
    state.Program_Ini_File = dir.File("qv.ini");
    state.Garmin_Comports = {1, 2, 5};
    state.Garmin_Buffer_Size = 0;
    const auto p = garmin::Garmin_Port_For(state, 2);
    EXPECT_EQ(p.Comm_Number, 5);
    EXPECT_EQ(p.Device, "/dev/ttyUSB1");
    // The zero is passed on as it is; the default of 1024 is put in when the port is opened, as
    // the last check shows.
    EXPECT_EQ(p.Buffer_Size, 0);
    // COM 1 has no line in the SERIAL section, so it gets the default device.
    EXPECT_EQ(garmin::Garmin_Port_For(state, 0).Device, Default_Comm_Device(1));
    Byte_Stream stream("");
    Link_Fixture f(stream);
    EXPECT_TRUE(f.link->Open_Garmin_Port(p));
    EXPECT_EQ(f.port.Port_Name(), "COM 5 (/dev/ttyUSB1)");
    EXPECT_EQ(f.port.In_Buffer_Size(), 1024);
}

TEST(GarminDecoders, NumbersFromTheBuffer) {
    Byte_Stream stream("");
    Link_Fixture f(stream);
    // Writes the bytes from index 10 on, where the decoders below are told to read.
    auto at = [&](const std::vector<int>& b) {
        int i = 10;
        for (int c : b)
            f.link->Garmin_Receive_Buffer[i++] = static_cast<uint8_t>(c);
    };
    // The low byte comes first and the value is signed: 00 80 is 0x8000, which gives -32768.
    const std::pair<std::vector<int>, int> ints[] = {
        {{0xFF, 0xFF}, -1}, {{0x00, 0x80}, -32768}, {{0xFF, 0x7F}, 32767}, {{0x4D, 0x00}, 77}};
    for (const auto& [b, v] : ints) {
        at(b);
        EXPECT_EQ(f.link->Decode_Garmin_Int16(10), v);
    }
    // Also low byte first. Values from 32767 up come back as -32768: 00 FE FF 46 is 32767.0 and is
    // replaced, while 00 FC FF 46 is 32766.0 and passes. Infinity (7F800000) and NaN (7FC00000)
    // are replaced too.
    const std::pair<std::vector<int>, float> floats[] = {
        {{0x51, 0x59, 0x04, 0x69}, -32768.0f},
        {{0, 0, 0, 0}, 0.0f},
        {{0, 0, 0x80, 0x3F}, 1.0f},
        {{0, 0xFE, 0xFF, 0x46}, -32768.0f},
        {{0, 0, 0x80, 0x7F}, -32768.0f},
        {{0, 0, 0xC0, 0x7F}, -32768.0f},
        {{0, 0xFC, 0xFF, 0x46}, 32766.0f},
    };
    for (const auto& [b, v] : floats) {
        at(b);
        EXPECT_EQ(f.link->Decode_Garmin_Float(10), v);
    }
    at({0x00, 0x00, 0x00, 0x80});
    EXPECT_EQ(f.link->Decode_Garmin_Long(10), INT32_MIN);
    at({0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(f.link->Decode_Garmin_Long(10), 0x12345678);
    // A semicircle is 180 / 2^31 degrees, so 2^30 of them make 90. The last check is the size of a
    // single one.
    EXPECT_DOUBLE_EQ(garmin::Semicircles_To_Degrees(1 << 30), 90.0);
    EXPECT_DOUBLE_EQ(garmin::Semicircles_To_Degrees(-(1 << 30)), -90.0);
    EXPECT_DOUBLE_EQ(garmin::Semicircles_To_Degrees(1), 8.381903171539307e-08);
}

} // namespace
} // namespace qv::test
