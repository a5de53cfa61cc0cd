// The Magellan sentence link and the decoding of its sentences: checksums,
// the reader on a fake port, the settings, and the track points and
// waypoints as they become records.
#include "core/files.h"
#include "magellan_fixture.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using namespace magellan;

// An instrument that sends these bytes once the port is open.
struct Bytes_Instrument : Simulated_Instrument {
    std::string bytes;
    std::string host;
    // What the host sends is only recorded, never answered, so a test decides alone what the
    // reader gets to see.
    void Receive(std::string_view b, int64_t) override { host += b; }
    // Hands over all the bytes in one piece from time 1 on. The exchange leaves the store empty,
    // so they are sent once and silence follows.
    std::string Take_Due(int64_t now) override {
        return now >= 1 ? std::exchange(bytes, {}) : std::string();
    }
    // Has to agree with Take_Due: time 1 while bytes are left, and nothing due after that.
    std::optional<int64_t> Next_Due() const override {
        return bytes.empty() ? std::nullopt : std::optional<int64_t>(1);
    }
};

struct Reader {
    Bytes_Instrument instrument;
    Test_Services seams;
    // Members are built in the order they are declared, so the instrument and the clock must stand
    // above the port, and the port and the list above the link.
    Fake_Port port{instrument, seams.clock};
    Memory_Message_List list;
    Magellan_Link link{port, {seams.prompter, list, seams.clock, nullptr}};
    explicit Reader(std::string bytes) {
        port.Set_Comm_Port(1, "/dev/simulated");
        port.Open();
        instrument.bytes = std::move(bytes);
    }
};

TEST(MagellanLink, TheSentenceReader) {
    {
        SCOPED_TRACE("noise before the $ is dropped; the checksum digits are stored and echoed");
        // The noise has a "*55" and a CR LF of its own, so neither may count before the "$" has
        // been seen.
        Reader r("K*55\r\n\x01$PMGNTRK,1*4B\r\n");
        ASSERT_EQ(r.link.Read_Nmea_Sentence(), Read_Status::Sentence);
        EXPECT_EQ(r.link.Sentence(), "$PMGNTRK,1*4B\r\n");
        EXPECT_EQ(r.link.Stored_Checksum(), "4B");
        // The answer names the sentence by the digits that came with it, 4B, and then carries a
        // checksum of its own.
        r.link.Ack_Magellan_Sentence();
        EXPECT_EQ(r.instrument.host,
                  "$PMGNCSM,4B*" + Compute_Nmea_Checksum("$PMGNCSM,4B*") + "\r\n");
    }
    {
        SCOPED_TRACE("a CR without LF stays in the text");
        // Only CR and LF together end a sentence. The digits 00 are not the sum of "AB\rC", which
        // is 4D, yet the read succeeds: it does not judge the checksum.
        Reader r("$AB\rC*00\r\n");
        ASSERT_EQ(r.link.Read_Nmea_Sentence(), Read_Status::Sentence);
        EXPECT_EQ(r.link.Sentence(), "$AB\rC*00\r\n");
    }
    {
        SCOPED_TRACE("an endless sentence stops at the limit");
        Reader r("$" + std::string(2000, 'A'));
        EXPECT_EQ(r.link.Read_Nmea_Sentence(), Read_Status::Too_Long);
        EXPECT_EQ(r.link.Sentence().size(), 1024u);
        // No "*" came, so there are no digits to store and the field holds two blanks.
        EXPECT_EQ(r.link.Stored_Checksum(), "  ");
        EXPECT_EQ(r.list.Lines,
                  std::vector<std::string>{" exceeding record limit, endless loop? "});
    }
    {
        SCOPED_TRACE("a sentence cut at the limit is not whole, whatever its last characters");
        // "$", 1020 letters and "*" make 1022 characters, and the two digits bring the text to the
        // limit of 1024. What is cut there ends in a correct checksum although no CR LF was seen,
        // so Sentence_Ok has to remember the cut and not just check the sum.
        const std::string text = "$" + std::string(1020, 'A') + "*";
        Reader r(text + Compute_Nmea_Checksum(text) + "AAAA");
        EXPECT_EQ(r.link.Read_Nmea_Sentence(), Read_Status::Too_Long);
        EXPECT_TRUE(Nmea_Checksum_Ok(r.link.Sentence()));
        EXPECT_FALSE(r.link.Sentence_Ok());
    }
    {
        SCOPED_TRACE("a silent receiver: the wait ends by the clock");
        // The sentence starts but never ends, so only the clock can finish the read.
        Reader r("$PMGNTRK,1");
        EXPECT_EQ(r.link.Read_Nmea_Sentence(), Read_Status::Silent);
        EXPECT_GE(r.seams.clock.Ms, Reply_Wait_Ms);
        EXPECT_LE(r.seams.clock.Ms, Reply_Wait_Ms + 1);
    }
}

TEST(MagellanLink, SettingsFromTheIniFile) {
    Temp_Dir dir;
    Memory_Message_List list;
    dir.Write("qv.ini", "[Magellan]\r\nMAGELLAN_BAUDRATE=19200\r\nMAGELLAN_BUFFER_SIZE=lots\r\n");
    // The baud rate is taken from the file. "lots" is no number and the port has no line, so both
    // keep the values they had before.
    Magellan_Settings s{3, 4800, 1024};
    Read_Device_Settings(s, dir.File("qv.ini"), list);
    EXPECT_EQ(s, (Magellan_Settings{3, 19200, 1024}));
    EXPECT_EQ(list.Lines, (std::vector<std::string>{
                              " Reading Magellan  " + dir.File("qv.ini"), " MAGELLAN_COMPORT is 3",
                              " MAGELLAN_BAUDRATE is 19200", " MAGELLAN_BUFFER_SIZE is 1024"}));
    // A missing file changes nothing, so the 19200 read above stays.
    Read_Device_Settings(s, dir.File("missing.ini"), list);
    EXPECT_EQ(s, (Magellan_Settings{3, 19200, 1024}));
}

// Puts the digits 00 behind any body. The decoding tests can do so because splitting into fields
// does not look at the checksum.
std::vector<std::string> Fields(const std::string& body) {
    return Sentence_Fields("$" + body + "*00\r\n");
}

TEST(MagellanSentences, TrackPoints) {
    {
        SCOPED_TRACE("the example point: feet, south, a date at noon UTC");
        Track_Decoder d;
        const auto t =
            d.Decode(Fields("PMGNTRK,4807.038,S,01131.000,E,00545,F,120000.00,A,,221005"));
        ASSERT_TRUE(t);
        // 4807.038 is 48 degrees and 7.038 minutes, 48 + 7.038 / 60 = 48.1173, and S makes it
        // negative.
        EXPECT_NEAR(t->Lat, -48.1173, 1e-12);
        EXPECT_NEAR(t->Lon, 11.5166666666667, 1e-12);
        // 545 feet * 0.3048 = 166.1, rounded to whole metres.
        EXPECT_EQ(t->Altitude, 166);
        // Seconds since 31 December 1989, 00:00 UTC. 22 October 2005 is 5774 days later: 5774 *
        // 86400 + 43200 for noon = 498916800.
        EXPECT_EQ(t->Fix_Time, 498916800);
        EXPECT_EQ(t->New_Segment, 1);
    }
    {
        SCOPED_TRACE("a receiver that stamps one date: midnight moves the day on");
        Track_Decoder d;
        ASSERT_TRUE(d.Decode(Fields("PMGNTRK,4807.038,N,01131.000,W,00100,M,235959,A,,221005")));
        // The date is still the 22nd but the time has gone back from 23:59:59 to 00:00:01. The
        // decoder compares with the point before, so both sentences must go through the same one.
        const auto t = d.Decode(Fields("PMGNTRK,4807.038,N,01131.000,W,00100,M,000001,A,,221005"));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Fix_Time, 498916800 + 12 * 3600 + 1); // 00:00:01 of the 23rd
        EXPECT_EQ(t->New_Segment, 0);
        EXPECT_LT(t->Lon, 0);
    }
    {
        SCOPED_TRACE("points that cannot be placed in time are no track points");
        Track_Decoder d;
        // In turn: no date, letters in the time, 24:60:00, the 31st of February, and a sentence
        // that ends too early.
        EXPECT_FALSE(d.Decode(Fields("PMGNTRK,4807.038,N,01131.000,E,00100,M,120000,A,,")));
        EXPECT_FALSE(d.Decode(Fields("PMGNTRK,4807.038,N,01131.000,E,00100,M,12xx00,A,,221005")));
        EXPECT_FALSE(d.Decode(Fields("PMGNTRK,4807.038,N,01131.000,E,00100,M,246000,A,,221005")));
        EXPECT_FALSE(d.Decode(Fields("PMGNTRK,4807.038,N,01131.000,E,00100,M,120000,A,,310205")));
        EXPECT_FALSE(d.Decode(Fields("PMGNTRK,4807.038,N")));
        // The first point that can be placed still starts the segment.
        const auto t = d.Decode(Fields("PMGNTRK,4807.038,N,01131.000,E,00100,M,120000,A,,221005"));
        ASSERT_TRUE(t);
        // The refused points must not use up the mark for a new segment, or the track would begin
        // without one.
        EXPECT_EQ(t->New_Segment, 1);
    }
    {
        SCOPED_TRACE("a track name on every point is one segment");
        Track_Decoder d;
        for (int i = 0; i < 3; ++i) {
            const auto t = d.Decode(Fields("PMGNTRK,4807.038,N,01131.000,E,00100,M,12000" +
                                           std::to_string(i) + ",A,ACTIVE,221005"));
            ASSERT_TRUE(t);
            // Only the first point opens a segment. The name ACTIVE comes with each point and must
            // not open another.
            EXPECT_EQ(t->New_Segment, i == 0 ? 1 : 0);
        }
    }
}

TEST(MagellanSentences, WaypointsAndTheTextOfTheReceiver) {
    const Waypoint_Record wp = Decode_Magellan_Waypoint(Fields(Fixture_Waypoints(false)[1]));
    EXPECT_EQ(wp.Name, "B01BEL");
    // The comma inside the comment is kept although commas part the fields, and the text has its
    // full 40 characters.
    EXPECT_EQ(wp.Comment, "Bell,wald  top  " + std::string(24, ' '));
    EXPECT_EQ(wp.Altitude, 2102); // 6896 feet
    EXPECT_NEAR(wp.Position.Lat, 46.4086, 1e-12);
    EXPECT_EQ(Safe_Receiver_Text("a\r\nb\x1b"), "a  b ");
    // An escape byte followed by two hex digits stands for that character, 2A being "*"; without
    // digits it becomes a blank, as above. The literal is in two pieces because "\x1b2A" would be
    // read as one long hex escape.
    EXPECT_EQ(Safe_Receiver_Text("x\x1b"
                                 "2A"),
              "x*");
    // Unreadable numbers become 0 rather than an error, and a short name is filled up to six
    // characters.
    const Waypoint_Record bad = Decode_Magellan_Waypoint(Fields("PMGNWPL,abc,N,,E,zz,M,ID"));
    EXPECT_EQ(bad.Position.Lat, 0);
    EXPECT_EQ(bad.Altitude, 0);
    EXPECT_EQ(bad.Name, "ID    ");
    // What goes out keeps the sentence whole.
    Waypoint_Record out;
    // Commas, "*" and "$" have a meaning in the sentence, so each is sent as a blank.
    out.Name = "A,B*C$";
    out.Comment = "one, two";
    // 179.99999999 degrees has minutes that round to 60.000. They must carry into the degrees,
    // giving 18000.000 and not 17960.000.
    out.Position = {-0.5, 179.99999999};
    out.Altitude = -12.6f;
    // The height -12.6 is rounded to -13 and written with four digits. The text stops at the "*",
    // the checksum digits are not part of it.
    EXPECT_EQ(Magellan_Waypoint_Sentence(out),
              "$PMGNWPL,0030.000,S,18000.000,E,-0013,M,A B C ,one  two" + std::string(32, ' ') +
                  "*");
}

} // namespace
} // namespace qv::test
