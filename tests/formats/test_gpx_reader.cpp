// The GPX reader: times as they stand, altitudes from geoidheight or ele,
// segments, QV's own documents read back, other programs' documents (GPX
// 1.0 and 1.1, gpsbabel's) read with the right number of points.
#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "core/track_file.h"
#include "export_fixture.h"
#include "formats/gpx_reader.h"
#include "formats/gpx_writer.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::Export_Competition;
using test::UTC;

// Feeds small GPX documents to the reader and compares the track text it gives back with known
// results. Document, Point and Timed build the input from the outside in, and Lines_Of turns the
// output text into Track_Line values so that flags, times and altitudes can be compared field by
// field. The time parser is tested by itself first, then segments, altitudes, skipped points and
// refused documents. Later tests read a document made by the GPX writer, stored documents and
// fresh gpsbabel output, and the last one goes from file to file.
TEST(GPXTime, ReadAsWritten) {
    const Long noon = UTC(2005, 7, 14, 12, 34, 56);
    // An empty optional marks a text that must be refused. An offset is taken off to reach UTC:
    // 14:34:56+02:00 and 07:04:56-0530 both come to 12:34:56, and 00:30 on the 15th at +02:00
    // falls back to 22:30 on the 14th. A fraction is cut, not rounded, so .999 stays in second 56.
    // White space around the text is allowed, but a second Z, a lone decimal point or a missing
    // seconds field is not.
    const struct {
        const char* Text;
        std::optional<Long> Seconds;
    } cases[] = {
        {"2005-07-14T12:34:56Z", noon},
        {"2005-07-14T12:34:56", noon}, // GPX times are UTC
        {"2005-07-14T14:34:56+02:00", noon},
        {"2005-07-14T07:04:56-0530", noon},
        {"2005-07-14T12:34:56.999Z", noon},
        {" 2005-07-14T12:34:56Z\r\n", noon},
        {"2005-07-15T00:30:00+02:00", UTC(2005, 7, 14, 22, 30, 0)},
        {"2004-02-29T00:00:00Z", UTC(2004, 2, 29, 0, 0, 0)},
        {"2005-02-29T00:00:00Z", std::nullopt},
        {"2005-13-01T00:00:00Z", std::nullopt},
        {"2005-07-14 12:34:56Z", std::nullopt},
        {"2005-07-14T12:34Z", std::nullopt},
        {"2005-07-14T12:34:56ZZ", std::nullopt},
        {"2005-07-14T12:34:56.Z", std::nullopt},
        {"2005-07-14T12:34:56+2", std::nullopt},
        {"2100-01-01T00:00:00Z", std::nullopt}, // beyond 32-bit GPS seconds
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse_GPX_Time(c.Text), c.Seconds) << c.Text;
}

std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "</gpx>\n";
}

// The closing newline gives each point a line of its own, which lets a test name a bad point by
// its line. The inner text goes in unescaped, so it can carry child elements or be empty.
std::string Point(double lat, double lon, const std::string& inner) {
    return "<trkpt lat=\"" + Format_Double(lat) + "\" lon=\"" + Format_Double(lon) + "\">" + inner +
           "</trkpt>\n";
}

// Pads to two digits, so second must lie in 0 to 59 to give a valid time. The extra elements come
// after the time.
std::string Timed(int second, const std::string& more = "") {
    return "<time>2005-07-14T10:00:" + std::string(second < 10 ? "0" : "") +
           std::to_string(second) + "Z</time>" + more;
}

// Meant for text whose lines all parse as track lines, since the optional is dereferenced without
// a test.
std::vector<Track_Line> Lines_Of(const std::string& track) {
    std::vector<Track_Line> lines;
    for (const std::string& line : Split_Lines(track))
        lines.push_back(*Parse_Track_Line(line));
    return lines;
}

// The first point of a segment carries flag 1 and the others 0. The empty segment adds neither a
// record nor a flag, and a new trk starts a new segment just as a trkseg does.
TEST(GPXReader, SegmentsAndTracksKeepTheirFlags) {
    // Two segments of three and two points, an empty segment, a second track.
    const std::string doc =
        Document("<trk><trkseg>" + Point(1, 2, Timed(1)) + Point(1, 2, Timed(2)) +
                 Point(1, 2, Timed(3)) + "</trkseg><trkseg>" + Point(1, 2, Timed(4)) +
                 Point(1, 2, Timed(5)) + "</trkseg><trkseg></trkseg></trk>\n<trk><trkseg>" +
                 Point(1, 2, Timed(6)) + "</trkseg></trk>\n");
    std::string out;
    const Conversion_Result r = Read_GPX_Track(doc, "a.gpx", out);
    EXPECT_TRUE(r.Written());
    EXPECT_EQ(r.Records, 6);
    std::vector<int> flags;
    for (const Track_Line& l : Lines_Of(out))
        flags.push_back(l.New_Segment);
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 0, 1, 0, 1}));
}

// Ties go to the even number, so 1234.5 gives 1234 while 1235.5 gives 1236. A geoidheight wins
// even when ele stands before it, and a point with neither is kept with altitude 0.
TEST(GPXReader, AltitudeFromGeoidheightThenEleRoundedHalfToEven) {
    const struct {
        const char* Inner;
        Single Altitude;
    } cases[] = {
        {"<geoidheight>1234.5</geoidheight>", 1234},
        {"<geoidheight>1235.5</geoidheight>", 1236},
        {"<ele>800.4</ele><geoidheight>801</geoidheight>", 801},
        {"<ele>800.6</ele>", 801},
        {"", 0},
    };
    for (const auto& c : cases) {
        std::string out;
        const Conversion_Result r = Read_GPX_Track(
            Document("<trk><trkseg>" + Point(1, 2, Timed(0, c.Inner)) + "</trkseg></trk>"), "a.gpx",
            out);
        // Stops the test here when there is no record, because the next check indexes the first
        // line.
        ASSERT_EQ(r.Records, 1) << c.Inner;
        EXPECT_EQ(Lines_Of(out)[0].Altitude, c.Altitude) << c.Inner;
    }
}

TEST(GPXReader, PointsThatDoNotReadAreSkippedWithTheirLine) {
    const std::string doc = Document(
        "<trk><trkseg>\n" + Point(1, 2, Timed(0)) + Point(95, 2, Timed(1)) + "<trkpt lon=\"2\">" +
        Timed(2) + "</trkpt>\n" + Point(1, 2, "") + Point(1, 2, Timed(4, "<ele>99999</ele>")) +
        Point(1, 2, "<time>yesterday</time>") + Point(1, 2, Timed(6)) + "</trkseg></trk>");
    std::string out;
    const Conversion_Result r = Read_GPX_Track(doc, "a.gpx", out);
    // Seven points go in; the first and the last survive, so a bad point does not end the reading
    // of its segment.
    EXPECT_EQ(r.Records, 2);
    EXPECT_EQ(r.Skipped, (std::vector<std::string>{
                             " Skipped line 5 of a.gpx: a track point off the globe",
                             " Skipped line 6 of a.gpx: a track point without a lat or lon number",
                             " Skipped line 7 of a.gpx: a track point without a time",
                             " Skipped line 8 of a.gpx: a track point altitude beyond 32767 m",
                             " Skipped line 9 of a.gpx: a track point time that is no time"}));
}

TEST(GPXReader, DocumentsThatAreNotGPXAreRefusedWhole) {
    std::string out;
    // Well-formed XML is not enough: the root name is matched by case, so GPX in capitals is
    // refused.
    EXPECT_EQ(Read_GPX_Track("<GPX><trk/></GPX>", "a.gpx", out).Problem,
              " XML file not starting with gpx: a.gpx, nothing written");
    const Conversion_Result cut = Read_GPX_Track(
        Document("<trk><trkseg>" + Point(1, 2, Timed(1))).substr(0, 120), "b.gpx", out);
    EXPECT_NE(cut.Problem.find(" b.gpx is no XML document (line 3"), std::string::npos)
        << cut.Problem;
    // The same string went through both refusals, so neither left partial output in it.
    EXPECT_EQ(out, "");
}

TEST(GPXReader, QVsOwnDocumentsReadBackAsTheTrack) {
    Export_Competition c;
    // Chosen to strain the round trip: a latitude with 15 significant digits, fixes one second
    // apart, a second segment and an altitude of 0.
    const std::string track = "-33.5,18.25,506000000,1,1234\r\n"
                              "-33.6666666666667,18.123456789,506000001,0,1235\r\n"
                              "-33.7,18.3,506000100,1,0\r\n";
    std::string gpx;
    ASSERT_EQ(Write_Track_GPX(c.state, track, gpx).Fixes, 3);
    std::string back;
    const Conversion_Result r = Read_GPX_Track(gpx, "t.gpx", back);
    EXPECT_TRUE(r.Skipped.empty());
    // Compares parsed values, not text, so the two tracks may differ in how a number is spelled.
    EXPECT_EQ(Lines_Of(back), Lines_Of(track)); // times kept whatever the zone (here +2)
}

TEST(GPXReader, OtherProgramsDocuments) {
    const struct {
        const char* File;
        Long Points;
        std::vector<int> Flags;
        Long First_Time;
        Single First_Altitude;
    } cases[] = {
        {"peer_gpx11.gpx", 5, {1, 0, 0, 1, 0}, UTC(2005, 7, 14, 10, 0, 0), 1000},
        {"peer_gpx10.gpx", 4, {1, 0, 0, 0}, UTC(2005, 7, 14, 12, 0, 0), 2000},
    };
    for (const auto& c : cases) {
        const std::string text = *Read_File(test::Test_Data(std::string("formats/map/") + c.File));
        std::string out;
        const Conversion_Result r = Read_GPX_Track(text, c.File, out);
        EXPECT_EQ(r.Records, c.Points) << c.File;
        EXPECT_TRUE(r.Skipped.empty()) << c.File;
        const std::vector<Track_Line> lines = Lines_Of(out);
        std::vector<int> flags;
        for (const Track_Line& l : lines)
            flags.push_back(l.New_Segment);
        // The flags show that the segment breaks survive as well as the count: five points with
        // flags 1, 0, 0, 1, 0 are segments of three and two.
        EXPECT_EQ(flags, c.Flags) << c.File;
        EXPECT_EQ(lines.at(0).Fix_Time, c.First_Time) << c.File;
        EXPECT_EQ(lines.at(0).Altitude, c.First_Altitude) << c.File;
    }
}

TEST(GPXReader, GpsbabelsGPXIsReadWithAllItsPoints) {
    QV_NEED_TOOL("gpsbabel");
    test::Temp_Dir dir;
    // The same GPX 1.1 document is rewritten by gpsbabel in each version, so both passes must give
    // the same five points.
    for (const char* version : {"1.0", "1.1"}) {
        const std::string gpx = dir.File(std::string("babel") + version + ".gpx");
        const auto run =
            test::Run_Command(std::string("gpsbabel -i gpx -f ") +
                              test::Quoted(test::Test_Data("formats/map/peer_gpx11.gpx")) +
                              " -o gpx,gpxver=" + version + " -F " + test::Quoted(gpx));
        // Without this stop a failed gpsbabel run would show up as a reader failure; its own
        // output is printed instead.
        ASSERT_EQ(run.Status, 0) << run.Text;
        const Conversion_Result r = GPXtoCSV(gpx, dir.File("babel.csv"));
        EXPECT_EQ(r.Records, 5) << version;
        EXPECT_TRUE(r.Written()) << r.Problem;
        // Index 3 is the fourth point, the one that opens the second segment of the source
        // document, so its time also shows that no earlier point was lost.
        EXPECT_EQ(Lines_Of(dir.Read("babel.csv")).at(3).Fix_Time, UTC(2005, 7, 14, 10, 5, 0));
    }
}

// A valid document without points counts as a problem, and the target file is not even created
// empty.
TEST(GPXReader, GPXtoCSVWritesNothingForAFileWithoutPoints) {
    test::Temp_Dir dir;
    dir.Write("empty.gpx", Document("<trk><trkseg></trkseg></trk>"));
    const Conversion_Result r = GPXtoCSV(dir.File("empty.gpx"), dir.File("empty.csv"));
    EXPECT_EQ(r.Problem,
              " No track points could be read from " + dir.File("empty.gpx") + ": nothing written");
    EXPECT_FALSE(Is_File(dir.File("empty.csv")));
}

} // namespace
} // namespace qv
