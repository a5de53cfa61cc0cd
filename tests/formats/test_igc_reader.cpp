// The IGC reader over real instruments' files (excerpts) and small
// hand-made ones, each with one oddity the reader must get through.
#include "core/date_time.h"
#include "core/track_file.h"
#include "formats/igc_reader.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qv {
namespace {

// Gives the seconds since 31 December 1989 00:00, the scale Fix_Time is compared in: whole days
// between the two dates times 86400, plus the second of the day. 25 July 2005 is day 5685, so
// 10:15:30 that day is 5685 * 86400 + 36930 = 491220930. No leap seconds are added.
Long Gps(int y, int mo, int d, int h, int mi, int s) {
    return static_cast<Long>((Days_From_Civil(y, mo, d) - Days_From_Civil(1989, 12, 31)) * 86400 +
                             (h * 60 + mi) * 60 + s);
}

// Reads in binary mode so that CR, LF and NUL bytes reach the reader unchanged. A file that cannot
// be opened gives an empty string here, and shows up only later as a wrong fix count.
std::string Fixture(const std::string& name) {
    std::ifstream in(test::Test_Data("formats/" + name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// 40,000 fixes at 1 s: more than a 16-bit count holds.
std::string Long_Flight() {
    std::string text = "AXXX\nHFDTE250705\n";
    for (int i = 0; i < 40000; ++i) {
        // Runs from 36000 (10:00:00) to 75999 (21:06:39), so the flight stays within one day and
        // the last expected time is simply the first plus 39999.
        const int t = 36000 + i;
        // A record is 35 characters; with CR, LF and the closing NUL it takes 38 of the 48.
        char line[48];
        std::snprintf(line, sizeof line, "B%02d%02d%02d4533480N01530000EA0123401300\r\n", t / 3600,
                      t / 60 % 60, t % 60);
        text += line;
    }
    return text;
}

// What one fix must hold. The time is on the scale of Gps(), and segment is 1 for a fix that opens
// a segment and 0 for one that continues it.
struct Fix_Expect {
    double lat, lon;
    Long time;
    Integer segment;
    Single alt;
};

// One row of the table below. Each row must expect at least one fix, since the loop looks at both
// ends of the result; with a single fix, first and last describe the same one. A complete read
// goes with stop_line 0.
struct Read_Case {
    const char* name;
    // A std::string, not a char pointer: one fixture has NUL bytes in it, and a C string would end
    // at the first.
    std::string text;
    Long fixes;
    bool complete;
    Long stop_line;
    Fix_Expect first, last;
};

// Positions get a tolerance of 1e-9 degrees for the division of minutes by 60. One thousandth of a
// minute is about 1.7e-5 degrees, so a last digit misread by one still fails. Time, segment and
// altitude must match exactly.
void Expect_Fix(const IGC_Fix& f, const Fix_Expect& e, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_NEAR(f.Latitude, e.lat, 1e-9);
    EXPECT_NEAR(f.Longitude, e.lon, 1e-9);
    EXPECT_EQ(f.Fix_Time, e.time);
    EXPECT_EQ(f.New_Segment, e.segment);
    EXPECT_EQ(f.Altitude, e.alt);
}

TEST(Read_IGC_Fixes, RealAndHandMadeFiles) {
    // 10:15:30, 45 degrees 33.480 minutes north (33.480 / 60 = 0.558, so 45.558), 15 degrees
    // 30.000 minutes east (15.5), pressure altitude 1234 and GNSS altitude 1300. Rows built from
    // it expect 1234, because the pressure altitude is taken where there is one.
    const std::string b1 = "B1015304533480N01530000EA0123401300";
    const std::vector<Read_Case> cases = {
        {"C records without declaration, CR LF, NUL bytes after G",
         Fixture("crlf_c_records_nul.igc"),
         5,
         true,
         0,
         {-(33 + 21.492 / 60), 147 + 56.060 / 60, Gps(2020, 1, 8, 3, 27, 32), 1, 243},
         {-(33 + 35.806 / 60), 148 + 24.056 / 60, Gps(2020, 1, 8, 6, 3, 6), 0, 285}},
        {"I00, GNSS altitude only",
         Fixture("i00_record.igc"),
         5,
         true,
         0,
         {43 + 47.488 / 60, 16 + 29.815 / 60, Gps(2019, 7, 11, 12, 4, 1), 1, 1192},
         {43 + 49.332 / 60, 16 + 29.319 / 60, Gps(2019, 7, 11, 13, 7, 33), 0, 400}},
        {"H source S, HFDTEDATE: long form, GNSS only",
         Fixture("hs_hfdtedate_gnss_only.igc"),
         5,
         true,
         0,
         {-(33 + 21.436 / 60), 147 + 56.026 / 60, Gps(2020, 1, 11, 2, 59, 59), 1, 231},
         {-(32 + 36.151 / 60), 148 + 13.102 / 60, Gps(2020, 1, 11, 5, 39, 36), 0, 272}},
        // A phone logger whose pressure sensor stops: each fix without a
        // pressure altitude takes its GNSS one, as the KML and GPX files do.
        {"pressure altitude lost part way: the GNSS altitude from there on",
         "HFDTE250705\r\n" + b1 + "\r\nB1015314533480N01530000EA0000003078\r\n",
         2,
         true,
         0,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 31), 0, 3078}},
        {"several fixes in one second",
         Fixture("several_fixes_per_second.igc"),
         6,
         true,
         0,
         {43 + 49.781 / 60, 16 + 38.540 / 60, Gps(2019, 7, 12, 12, 7, 3), 1, 828},
         {43 + 45.694 / 60, 16 + 39.671 / 60, Gps(2019, 7, 12, 13, 33, 22), 0, 338}},
        {"times going back before launch stay on their day",
         Fixture("times_going_back.igc"),
         8,
         true,
         0,
         {-(33 + 21.530 / 60), 147 + 55.947 / 60, Gps(2020, 1, 7, 3, 23, 25), 1, 256},
         {-(34 + 9.081 / 60), 147 + 40.882 / 60, Gps(2020, 1, 7, 7, 57, 8), 0, 289}},
        {"the format's own example",
         "HFDTE250705\r\n" + b1 + "\r\n",
         1,
         true,
         0,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234}},
        {"no date line: 31 December 1989; S and W",
         "B0000104530000S01530000WA0010000000\n",
         1,
         true,
         0,
         {-45.5, -15.5, 10, 1, 100},
         {-45.5, -15.5, 10, 1, 100}},
        {"a present-day flight across midnight UTC (ten-digit GPS seconds)",
         "HFDTE261226\r\nB2359584530000S01530000WA0150001520\r\n"
         "B0000034530000S01530000WA0151001530\r\n",
         2,
         true,
         0,
         {-45.5, -15.5, Gps(2026, 12, 26, 23, 59, 58), 1, 1500},
         {-45.5, -15.5, Gps(2026, 12, 27, 0, 0, 3), 0, 1510}},
        {"minutes 60.000 are no position and stop the read",
         "HFDTE261226\r\n" + b1 + "\r\nB1015314560000N01530000EA0123401300\r\n" + b1 + "\r\n",
         1,
         false,
         3,
         {45.558, 15.5, Gps(2026, 12, 26, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2026, 12, 26, 10, 15, 30), 1, 1234}},
        {"LF only, midnight UTC, a negative altitude",
         "HFDTE311219\nB2359594530000N01530000EA-001200000\nB0000014530000N01530000EA0001000000\n",
         2,
         true,
         0,
         {45.5, 15.5, Gps(2019, 12, 31, 23, 59, 59), 1, -12},
         {45.5, 15.5, Gps(2020, 1, 1, 0, 0, 1), 0, 10}},
        {"lone CR line ends",
         "HFDTE250705\r" + b1 + "\r" + b1 + "\r",
         2,
         true,
         0,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 0, 1234}},
        {"a second date line starts a segment on its day",
         "HFDTE250705\n" + b1 + "\nHFDTE260705\n" + b1 + "\n",
         2,
         true,
         0,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 26, 10, 15, 30), 1, 1234}},
        {"nothing after the first G record; lower-case b is no fix",
         "HFDTE250705\n" + b1 + "\nb1015314533480N01530000EA0123401300\nG00\n" + b1 + "\n",
         1,
         true,
         0,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234}},
        {"a broken B record stops the read",
         "HFDTE250705\r\n" + b1 + "\r\nB10155\r\n" + b1 + "\r\n",
         1,
         false,
         3,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234}},
        {"a file cut short in a B record",
         "HFDTE250705\n" + b1 + "\n" + b1 + "\nB1015304533",
         2,
         false,
         4,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 0, 1234}},
        {"a date line that is no date stops the read",
         "HFDTE250705\n" + b1 + "\nHFDTE310405\n" + b1 + "\n",
         1,
         false,
         3,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 25, 10, 15, 30), 1, 1234}},
        {"40,000 fixes are all read",
         Long_Flight(),
         40000,
         true,
         0,
         {45.558, 15.5, Gps(2005, 7, 25, 10, 0, 0), 1, 1234},
         {45.558, 15.5, Gps(2005, 7, 25, 10, 0, 0) + 39999, 0, 1234}},
    };
    for (const Read_Case& c : cases) {
        // Puts the row's name into each failure message, as all rows share the same checks.
        SCOPED_TRACE(c.name);
        std::vector<IGC_Fix> fixes;
        const IGC_Read_Result r = Read_IGC_Fixes(c.text, fixes);
        EXPECT_EQ(r.Fixes, c.fixes);
        // The reported count and the vector must agree. This one is an ASSERT because front() and
        // back() below are undefined on an empty vector; when it fails, the remaining rows are not
        // run.
        ASSERT_EQ(static_cast<Long>(fixes.size()), c.fixes);
        EXPECT_EQ(r.Complete, c.complete);
        EXPECT_EQ(r.Stop_Line, c.stop_line);
        // Only the two ends are compared. Fixes between them are covered by the count alone.
        Expect_Fix(fixes.front(), c.first, "first");
        Expect_Fix(fixes.back(), c.last, "last");
    }
}

TEST(Read_IGC_Fixes, AReadStoppedAtItsFirstLineSaysSo) {
    // Stop line 0 means "read whole": a file broken at line 1 must not say it.
    for (const char* text : {"B10155\r\n", "B1015304533"}) {
        std::vector<IGC_Fix> fixes;
        const IGC_Read_Result r = Read_IGC_Fixes(text, fixes);
        EXPECT_EQ(r.Fixes, 0);
        EXPECT_FALSE(r.Complete) << text;
        EXPECT_EQ(r.Stop_Line, 1) << text;
    }
}

TEST(Read_IGC_Fixes, TimesStayIncreasingAcrossMidnightOnly) {
    std::vector<IGC_Fix> fixes;
    Read_IGC_Fixes(Fixture("times_going_back.igc"), fixes);
    // Must hold before fixes 4 and 5 are indexed below.
    ASSERT_EQ(fixes.size(), 8u);
    // The hour's step back is kept as the recorder wrote it, on its day.
    EXPECT_EQ(fixes[4].Fix_Time, Gps(2020, 1, 7, 4, 27, 7));
    // About an hour after the fix before it and still on 7 January: a step back of an hour is far
    // below the twelve hours that would mean a new day.
    EXPECT_EQ(fixes[5].Fix_Time, Gps(2020, 1, 7, 5, 28, 3));
}

TEST(Convert_IGC_To_Track, WritesTheTrackFileAndLeavesItAloneWhenTheFileIsMissing) {
    test::Temp_Dir dir;
    // The second record is one second later, south and west, with -0012 as its pressure altitude
    // and 01300 as its GNSS altitude. It must come out as -45.558, -15.5 and -12, with no new
    // segment.
    dir.Write("f.igc", "AXXX\r\nHFDTE250705\r\nB1015304533480N01530000EA0123401300\r\n"
                       "B1015314533480S01530000WA-001201300\r\nG1234\r\n");
    const IGC_Read_Result r = Convert_IGC_To_Track(dir.File("f.igc"), dir.File("f.csv"));
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Fixes, 2);
    const Long t = Gps(2005, 7, 25, 10, 15, 30);
    // The expected text is built with the program's own Format_Track_Line, so this checks which
    // values are written and in what order, not how a track line is laid out.
    EXPECT_EQ(dir.Read("f.csv"), Format_Track_Line({45.558, 15.5, t, 1, 1234.0f}) +
                                     Format_Track_Line({-45.558, -15.5, t + 1, 0, -12.0f}));

    // The target already has content, so opening it for writing before the source is known to be
    // readable would show up as a lost "kept".
    dir.Write("old.csv", "kept");
    const IGC_Read_Result missing = Convert_IGC_To_Track(dir.File("none.igc"), dir.File("old.csv"));
    EXPECT_FALSE(missing.Opened);
    EXPECT_EQ(missing.Fixes, 0);
    EXPECT_EQ(dir.Read("old.csv"), "kept");
}

TEST(Describe_Partial_Read, SaysHowManyFixesAndWhereItStopped) {
    // Filled by hand, without a file: the text depends on the count, the stop line and the reason
    // given here. The leading blank is part of what is compared.
    IGC_Read_Result r;
    r.Fixes = 120;
    r.Complete = false;
    r.Stop_Line = 131;
    r.Reason = "a broken B record";
    EXPECT_EQ(Describe_Partial_Read(r),
              " Only 120 fixes were read: the file stops at line 131 (a broken B record)");
}

} // namespace
} // namespace qv
