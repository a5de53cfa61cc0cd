// Gardown track and waypoint files: the line layouts, the writers against
// golden files, the readers (a datum line and other lines passed over with
// their line numbers) and the round trips.
#include "core/date_time.h"
#include "core/text.h"
#include "core/time_base.h"
#include "formats/gardown_files.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::Track_Lines;
using test::UTC;

TEST(GardownTrack, TLinesAreUTCAndReadBack) {
    // The altitude of 1234 has no place in a T line, so it comes back as 0 below. Half and quarter
    // degrees are whole minutes (30.0000 and 15.0000), which lets the position be compared
    // exactly.
    const Track_Line fix{-33.5, 18.25, UTC(2005, 3, 5, 15, 30, 5), 1, 1234};
    const std::string line = Gardown_Track_Line(fix);
    EXPECT_EQ(line, "T  S33 30.0000 E018 15.0000     Mar 05 15:30:05 2005\r\n");
    EXPECT_EQ(line.size(), 52u + 2u);
    const char* why = "";
    // The parser gets the 52 characters without their line ending. When it refuses a line it
    // points why at the reason.
    const std::optional<Track_Line> back = Parse_Gardown_Track_Line(line.substr(0, 52), why);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Lat, -33.5);
    EXPECT_EQ(back->Lon, 18.25);
    EXPECT_EQ(back->Fix_Time, fix.Fix_Time);
    EXPECT_EQ(back->Altitude, 0.0f);

    // 95 degrees and 70 minutes are refused for their range though they are digits in the right
    // columns; X is no hemisphere, Mrz no English month name, and Feb 30 no date. The bare T is
    // reported for its position, so that reason comes before the missing date.
    const struct {
        const char* Line;
        const char* Why;
    } bad[] = {
        {"T  S33 30.0000 E018 15.0000     Mar 05 15:30:05", "no date and time that read"},
        {"T  S33 30.0000 E018 15.0000     Mrz 05 15:30:05 2005", "no date and time that read"},
        {"T  S33 30.0000 E018 15.0000     Feb 30 15:30:05 2005", "no date and time that read"},
        {"T  S95 30.0000 E018 15.0000     Mar 05 15:30:05 2005",
         "no latitude and longitude that read"},
        {"T  S33 70.0000 E018 15.0000     Mar 05 15:30:05 2005",
         "no latitude and longitude that read"},
        {"T  S33 30.0000 X018 15.0000     Mar 05 15:30:05 2005",
         "no latitude and longitude that read"},
        {"T", "no latitude and longitude that read"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(Parse_Gardown_Track_Line(c.Line, why)) << c.Line;
        EXPECT_STREQ(why, c.Why) << c.Line;
    }
}

TEST(GardownTrack, WriterGoldenFileListAndRoundTrip) {
    test::Temp_Dir dir;
    dir.Copy_Fixture("formats/map", "in");
    Memory_Message_List list;
    const Conversion_Result r =
        Track_File_To_Gardown(dir.File("in/track.csv"), dir.File("in/track.gd"), &list);
    EXPECT_EQ(r.Records, 4);
    test::Expect_Map_Golden(dir.Read("in/track.gd"), "track.gd");
    EXPECT_EQ(list.Lines.at(0), "N  New Track Start");
    // The list shows the line with one blank fewer before the month than the file has (4, not 5),
    // so list and file cannot be compared with each other directly.
    EXPECT_EQ(list.Lines.at(1), "T  S33 30.0000 E018 15.0000    Jul 24 10:20:00 2005");

    list.Clear();
    const Conversion_Result back =
        Gardown_To_Track_File(dir.File("in/track.gd"), dir.File("in/trackTRK.csv"), &list);
    EXPECT_EQ(back.Records, 4);
    EXPECT_TRUE(back.Skipped.empty());
    // 10:20:00 on 24 July 2005 is 5684 days after 31 December 1989 and 37200 s into the day: 5684
    // * 86400 + 37200 = 491134800.
    EXPECT_EQ(list.Lines.at(0), "-33.5 18.25 491134800 1 0");
    const std::vector<Track_Line> before = Track_Lines(dir.Read("in/track.csv"));
    const std::vector<Track_Line> after = Track_Lines(dir.Read("in/trackTRK.csv"));
    ASSERT_EQ(after.size(), before.size());
    // Fixes are paired by index, so their order must survive. The tolerance is half of the last
    // digit's step, the largest error that rounding to the nearest ten-thousandth of a minute can
    // make; times and segment flags have no such loss and must match.
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Minutes to four decimals: 1/600000 of a degree.
        EXPECT_NEAR(after[i].Lat, before[i].Lat, 1.0 / 1.2e6) << i;
        EXPECT_NEAR(after[i].Lon, before[i].Lon, 1.0 / 1.2e6) << i;
        EXPECT_EQ(after[i].Fix_Time, before[i].Fix_Time) << i;
        EXPECT_EQ(after[i].New_Segment, before[i].New_Segment) << i;
        EXPECT_EQ(after[i].Altitude, 0.0f) << i;
    }
}

TEST(GardownTrack, ReaderSegmentsAndLinesItDoesNotKnow) {
    test::Temp_Dir dir;
    dir.Write("f.gd", "D  100   WGS 84\r\n"
                      "T  S33 30.0000 E018 15.0000     Mar 05 15:30:05 2005\r\n"
                      "T  S33 30.0000 E018 15.0000     Mar 05 15:30:06 2005\r\n"
                      "H  SOFTWARE NAME & VERSION\r\n"
                      "N  New Track Start\r\n"
                      "\r\n"
                      "T  S33 30.0000 E018 15.0000     Mar 05 15:40:00 2005\r\n"
                      "T  broken\r\n");
    const Conversion_Result r =
        Gardown_To_Track_File(dir.File("f.gd"), dir.File("fTRK.csv"), nullptr);
    EXPECT_EQ(r.Records, 3);
    EXPECT_EQ(r.Skipped, (std::vector<std::string>{" Skipped line 4 of " + dir.File("f.gd") +
                                                       ": not a Gardown track line",
                                                   " Skipped line 8 of " + dir.File("f.gd") +
                                                       ": no latitude and longitude that read"}));
    std::vector<int> flags;
    for (const Track_Line& l : Track_Lines(dir.Read("fTRK.csv")))
        flags.push_back(l.New_Segment);
    // The first fix opens a segment though no N line precedes it; the second continues it, and the
    // N line marks the third.
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 1}));
}

TEST(GardownWaypoints, WLinesAndTheirReading) {
    const std::string line = Gardown_Waypoint_Line("A01", {-33.5, 18.25}, std::string(40, ' '));
    EXPECT_EQ(line, "W  A01    S33 30.0000 E018 15.0000 " + std::string(40, ' ') + "\r\n");
    // 35 characters up to the comment and 40 for the comment itself make 75.
    EXPECT_EQ(line.size(), 75u + 2u);
    const char* why = "";
    const std::optional<Waypoint_Record> wp = Parse_Gardown_Waypoint_Line(line.substr(0, 75), why);
    ASSERT_TRUE(wp);
    EXPECT_EQ(wp->Name, "A01   ");
    EXPECT_EQ(wp->Position, (Lat_Lon{-33.5, 18.25}));
    EXPECT_EQ(wp->Altitude, 0.0f);
    EXPECT_EQ(wp->Comment, std::string(40, ' '));
    // A comment longer than 40 characters is cut and a shorter one padded, so a comment read back
    // has the same width whatever the line's length.
    const std::string head = "W  A01    S33 30.0000 E018 15.0000 ";
    EXPECT_EQ(Parse_Gardown_Waypoint_Line(head + std::string(50, 'c'), why)->Comment,
              std::string(40, 'c'));
    EXPECT_EQ(Parse_Gardown_Waypoint_Line(head + "short", why)->Comment, Fixed("short", 40));
    // Landing pins from scoring's Pinfile.gd read as waypoints too.
    EXPECT_EQ(
        Parse_Gardown_Waypoint_Line("W      27 N00 00.0060 W000 00.0060 comment", why)->Position,
        (Lat_Lon{0.0001, -0.0001}));
}

TEST(GardownWaypoints, WritersGoldenFilesAndTheRoundTrip) {
    test::Temp_Dir dir;
    dir.Copy_Fixture("formats/map", "in");
    ASSERT_TRUE(Waypoint_File_To_Gardown(dir.File("in/waypoints.csv"), dir.File("in/w.gd"), nullptr)
                    .Written());
    test::Expect_Map_Golden(dir.Read("in/w.gd"), "waypoints.gd");
    Memory_Message_List list;
    ASSERT_TRUE(
        Task_File_To_Gardown(dir.File("in/task.csv"), dir.File("in/task.gd"), &list).Written());
    test::Expect_Map_Golden(dir.Read("in/task.gd"), "task.gd");
    // A description of 12 characters makes a line of 47.
    EXPECT_EQ(list.Lines.at(1).size(), 35u + 11u);
    EXPECT_EQ(list.Lines.at(2), "W  GOAL   S33 42.0000 E018 24.0000 Goal field 12");

    list.Clear();
    const Conversion_Result back =
        Gardown_To_Waypoint_File(dir.File("in/w.gd"), dir.File("in/wWPT.csv"), &list);
    EXPECT_EQ(back.Records, 3);
    EXPECT_EQ(list.Lines.at(0), "A01    -33.5 18.25 0 Launch north                            ");
    const std::vector<std::string> before = Split_Lines(dir.Read("in/waypoints.csv"));
    const std::vector<std::string> after = Split_Lines(dir.Read("in/wWPT.csv"));
    ASSERT_EQ(after.size(), before.size());
    // The waypoint lines carry no altitude, so the reader gives 0 whatever the source file held;
    // name and comment must match exactly, blanks included. Latitude and longitude may be off by
    // half a step of the fourth decimal of a minute: 0.0001 / 60 / 2 = 1 / 1.2e6 degrees.
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Waypoint_Record a = *Parse_Waypoint_Line(before[i]);
        const Waypoint_Record b = *Parse_Waypoint_Line(after[i]);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.Comment, a.Comment);
        EXPECT_EQ(b.Altitude, 0.0f);
        EXPECT_NEAR(b.Position.Lat, a.Position.Lat, 1.0 / 1.2e6) << i;
        EXPECT_NEAR(b.Position.Lon, a.Position.Lon, 1.0 / 1.2e6) << i;
    }
}

TEST(GardownWaypoints, TheDatumLineAndOtherLinesDoNotStopTheReading) {
    test::Temp_Dir dir;
    dir.Write("p.gd", "D  100   WGS 84\r\n"
                      "W  A01    S33 30.0000 E018 15.0000 first\r\n"
                      "What is this\r\n"
                      "W  B02    S33 30.0000 E018 15.0000 second\r\n");
    const Conversion_Result r =
        Gardown_To_Waypoint_File(dir.File("p.gd"), dir.File("pWPT.csv"), nullptr);
    EXPECT_EQ(r.Records, 2);
    EXPECT_EQ(r.Skipped, (std::vector<std::string>{" Skipped line 3 of " + dir.File("p.gd") +
                                                   ": no latitude and longitude that read"}));
}

} // namespace
} // namespace qv
