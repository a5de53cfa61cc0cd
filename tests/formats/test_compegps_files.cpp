// CompeGPS waypoint files into the program's waypoint file: the fixed
// columns (short ids, south and west, lower-case hemisphere letters), a
// last pair cut short, and the failures that stop a conversion, each
// named with the file and line, the waypoints before them kept.
#include "core/files.h"
#include "core/track_file.h"
#include "formats/compegps_files.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::Temp_Dir;
using test::Test_Data;

TEST(CompeGPS_To_Waypoint_File, GivesTheExpectedFileAndNamesTheCutShortPair) {
    Temp_Dir dir;
    const std::string out = dir.File("day1.csv");
    Memory_Message_List list;
    const Conversion_Result r =
        CompeGPS_To_Waypoint_File(Test_Data("formats/compegps/day1.wpt"), out, &list);
    EXPECT_EQ(r.Records, 3);
    EXPECT_EQ(*Read_File(out), *Read_File(Test_Data("formats/compegps/day1.csv.golden")));
    EXPECT_EQ(list.Lines,
              (std::vector<std::string>{"T01    46.5 7.25 1234 ", "G2     -33.75 -18.125 850.5 ",
                                        "LAUNCH 0.001 0.5 -12 "}));
    EXPECT_EQ(r.Problem, " Stopped at line 9 of " + Test_Data("formats/compegps/day1.wpt") +
                             ": the waypoint's second line is missing; the 3 waypoints before "
                             "it are in " +
                             out);
    // The program's own waypoint reader takes every record back.
    const auto lines = Read_Lines(out);
    // This asks that the records parse; their values are settled by the golden file above.
    ASSERT_TRUE(lines);
    for (const std::string& line : *lines)
        EXPECT_TRUE(Parse_Waypoint_Line(line)) << line;
}

TEST(CompeGPS_To_Waypoint_File, AFieldThatIsNoNumberStopsThereAndKeepsWhatCameBefore) {
    // A waypoint takes two lines. The fields of the first sit at fixed columns counted from 1, so
    // the blanks in these strings matter: the latitude starts at column 13, just after the A.
    const std::string good = "W  T01     A46.5000000000 N  7.2500000000 E 27-MAR-62 00:00:00   "
                             "1234 x\r\nsecond\r\n";
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"W  BAD     A46.5x00000000 N  7.2500000000 E 27-MAR-62 00:00:00   1234 x",
         "the latitude (columns 13-25) is no number"},
        {"W  BAD     A46.5000000000 N  7.25000y0000 E 27-MAR-62 00:00:00   1234 x",
         "the longitude (columns 29-41) is no number"},
        {"W  BAD     A46.5000000000 N  7.2500000000 E 27-MAR-62 00:00:00   12z4 x",
         "the altitude (columns 64-69) is no number"},
        {"W  BAD     A46.5000000000 N  7.2500000000 E",
         "the altitude (columns 64-69) is no number"},
        {"", "the latitude (columns 13-25) is no number"},
    };
    for (const Case& c : cases) {
        Temp_Dir dir;
        dir.Write("in.wpt", "h1\r\nh2\r\n" + good + c.line + "\r\nsecond\r\n" + good);
        const Conversion_Result r =
            CompeGPS_To_Waypoint_File(dir.File("in.wpt"), dir.File("in.csv"), nullptr);
        EXPECT_EQ(r.Records, 1) << c.line;
        EXPECT_EQ(r.Problem, " Stopped at line 5 of " + dir.File("in.wpt") + ": " + c.why +
                                 "; the 1 waypoints before it are in " + dir.File("in.csv"))
            << c.line;
        // The name is padded to 6 characters and stands in the last field too; the text of the
        // second line does not appear.
        EXPECT_EQ(dir.Read("in.csv"), "\"T01   \",46.5,7.25,1234,\"T01   \"\r\n") << c.line;
    }
}

TEST(CompeGPS_To_Waypoint_File, WithoutAWaypointNothingIsWrittenAndTheListSaysWhy) {
    Temp_Dir dir;
    const Conversion_Result missing =
        CompeGPS_To_Waypoint_File(dir.File("none.wpt"), dir.File("none.csv"), nullptr);
    EXPECT_EQ(missing.Problem, " Could not read " + dir.File("none.wpt"));
    EXPECT_FALSE(Is_File(dir.File("none.csv")));

    const std::string in = dir.File("in.wpt");
    // With no waypoint converted, the reason for stopping goes to Skipped, because Problem then
    // says that nothing was written. Headers alone are no stop, so the first two cases leave
    // Skipped empty. A95 reads as a number and is refused for its range.
    const struct {
        const char* text;
        std::vector<std::string> stopped;
    } cases[] = {
        {"", {}},
        {"h1\r\nh2\r\n", {}},
        {"h1\r\nh2\r\nW  A       A46.5x \r\nw\r\n",
         {" Stopped at line 3 of " + in + ": the latitude (columns 13-25) is no number"}},
        {"h1\r\nh2\r\nW  A       A95.0000000000 N  7.2500000000 E 27-MAR-62 00:00:00   1234\r\nw"
         "\r\n",
         {" Stopped at line 3 of " + in + ": the position is off the globe"}},
    };
    for (const auto& c : cases) {
        dir.Write("in.wpt", c.text);
        const Conversion_Result r = CompeGPS_To_Waypoint_File(in, dir.File("in.csv"), nullptr);
        EXPECT_EQ(r.Records, 0) << c.text;
        EXPECT_EQ(r.Skipped, c.stopped) << c.text;
        EXPECT_EQ(r.Problem, " No waypoints could be read from " + in + ": nothing written")
            << c.text;
        EXPECT_FALSE(Is_File(dir.File("in.csv"))) << c.text;
    }
}

TEST(CompeGPS_To_Waypoint_File, NeverWritesOverItsOwnSource) {
    Temp_Dir dir;
    const std::string in = dir.File("day1.wpt");
    const std::string text = *Read_File(Test_Data("formats/compegps/day1.wpt"));
    dir.Write("day1.wpt", text);
    // The refusal has to come before the output is opened, since opening the source for writing
    // would empty it.
    const Conversion_Result r = CompeGPS_To_Waypoint_File(in, in, nullptr);
    EXPECT_EQ(r.Problem, " " + in + " would replace the file it is made from: nothing written");
    EXPECT_EQ(*Read_File(in), text);
}

} // namespace
} // namespace qv
