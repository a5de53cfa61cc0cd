// The altimeter merge: the barograph file's layout and what refuses it,
// the interpolation at and between samples and at both ends of the
// barograph's span, a long recording, and the 3D track file.
#include "baro_fixture.h"
#include "core/date_time.h"
#include "core/files.h"
#include "core/track_file.h"
#include "formats/altimeter_merge.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

using test::Baro_File;
using test::Scripted_Prompter;
using test::Temp_Dir;

// GPS seconds of a UTC date-time, from the calendar.
Long Gps(int year, int month, int day, int hour, int minute, int second) {
    // Counts whole days from 31 December 1989 and adds the seconds of the day, with no leap
    // seconds. For 14 July 2005 at 10:00 that is 5674 days, so 5674 * 86400 + 36000 = 490269600.
    return static_cast<Long>((Days_From_Civil(year, month, day) - Days_From_Civil(1989, 12, 31)) *
                                 86400 +
                             hour * 3600 + minute * 60 + second);
}

struct Merge : ::testing::Test {
    Temp_Dir dir;
    Scripted_Prompter prompter;
    Memory_Message_List alti, gps, merge;
    // Writes the text over baro.cmp in the test's own folder and loads it with zone +2; an empty
    // result means the file was refused. Messages land in the shared alti list, so a test that
    // loads in a loop and compares the list clears it first.
    std::optional<Barograph> Load(const std::string& text) {
        dir.Write("baro.cmp", text);
        return Load_Barograph(dir.File("baro.cmp"), 2, &prompter, alti);
    }
};

// 2005 has nine-digit GPS seconds; 2026 has ten (since September 2021),
// and the list lines are picked by their time whatever its length.
TEST_F(Merge, ReadsTheBarographAndListsEachSampleWithItsTime) {
    for (const int year : {2005, 2026}) {
        SCOPED_TRACE(year);
        alti.Lines.clear();
        const auto baro = Load(Baro_File({1000, 1100, 1300}, 14, 7, year, 12, 0, 10));
        ASSERT_TRUE(baro);
        EXPECT_EQ(baro->Baro_Sample_Count, 3);
        EXPECT_EQ(baro->Baro_Interval, 10);
        const Long start = Gps(year, 7, 14, 10, 0, 0); // 12:00 local, zone +2
        EXPECT_EQ(baro->Baro_Start_Seconds, start);
        const std::string day = std::to_string(year) + "-07-14 12:00:";
        EXPECT_EQ(alti.Lines,
                  (std::vector<std::string>{"1000 " + day + "00 " + std::to_string(start),
                                            "1100 " + day + "10 " + std::to_string(start + 10),
                                            "1300 " + day + "20 " + std::to_string(start + 20)}));
        EXPECT_EQ(Line_Reference_Time(alti.Lines[1]), start + 10);
        // These lines end in a number or hold one, but they are not samples. A reader that took
        // whatever number came last would give 14, the year or 10 as a time.
        for (const std::string& line : std::vector<std::string>{
                 "Using Alti cmp file file C:\\a.cmp", "dd 14", "yyyy " + std::to_string(year),
                 " Problem in getAvcGPSdate", "increment 10"})
            EXPECT_FALSE(Line_Reference_Time(line)) << line;
    }
}

// The case cut to 30 characters keeps 6 for the sample line, 14 for the two markers and 8 for day
// and month, so the text ends after the "20" of the year and the date cannot be read.
TEST_F(Merge, RefusesABarographThatDoesNotRead) {
    struct Case {
        std::string text;
        std::string last_line; // the list's last line
        bool marker_box;
    } cases[] = {
        {Baro_File({}, 14, 7, 2005, 12, 0, 10), "", false}, // no sample before the marker
        {"1000\r\n1100\r\n", "", true},                     // no marker
        {"1000\r\n-1111\r\n0000\r\n", " Problem in getAvcGPSdate", false}, // no second marker
        {Baro_File({1000}, 31, 2, 2005, 12, 0, 10), " Problem in getAvcGPSdate", false},
        {Baro_File({1000}, 14, 7, 2005, 12, 0, 10).substr(0, 30), " Problem in getAvcGPSdate",
         false},
        {"10x0\r\n" + Baro_File({1000}, 14, 7, 2005, 12, 0, 10), " Problem in showalitData", false},
        // Far beyond any altitude: refused, never cast.
        {"8e50\r\n" + Baro_File({1000}, 14, 7, 2005, 12, 0, 10), " Problem in showalitData", false},
        {"-9e9\r\n" + Baro_File({1000}, 14, 7, 2005, 12, 0, 10), " Problem in showalitData", false},
    };
    for (const Case& c : cases) {
        alti.Clear();
        prompter.Log.clear();
        EXPECT_FALSE(Load(c.text)) << c.text;
        if (!c.last_line.empty()) {
            ASSERT_FALSE(alti.Lines.empty()) << c.text;
            EXPECT_EQ(alti.Lines.back(), c.last_line);
        }
        // Compares two truth values, so it also fails when a box comes up in a case that expects
        // none. The log must hold exactly that one text.
        EXPECT_EQ(prompter.Texts() == std::vector<std::string>{" No -1111 found "}, c.marker_box)
            << c.text;
    }
}

TEST_F(Merge, InterpolatesBetweenSamplesAndKeepsTheRulesAtBothEnds) {
    const auto baro = Load(Baro_File({1000, 1100, 1300}, 14, 7, 2005, 12, 0, 10));
    ASSERT_TRUE(baro);
    const Long s = baro->Baro_Start_Seconds;
    // Expected values follow the line between neighbours: s + 4 gives 1000 + 100 * 4 / 10 = 1040,
    // and s + 15 gives 1100 + 200 * 5 / 10 = 1200. The last sample is at s + 20, so one second
    // later there is no altitude.
    struct Case {
        Long t;
        Integer altitude;
    } cases[] = {
        {s + 4, 1040},
        {s + 5, 1050},
        {s + 10, 1100},
        {s + 15, 1200},
        {s + 20, 1300},
        {s + 21, No_Baro_Altitude},
        // Before the first sample the line runs from time 0, altitude 0.
        {s, 1000},
        {s - 600, static_cast<Integer>(std::lround(1000.0 * (s - 600) / s))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interpolate_Baro_Altitude(*baro, c.t), c.altitude) << c.t - s;
    // s is 490269600 here, so going back 600 s lowers the line by 1000 * 600 / 490269600, about
    // 0.001 m, and the rounded result stays 1000.
    EXPECT_EQ(Interpolate_Baro_Altitude(*baro, s - 600), 1000); // within half a metre
}

TEST_F(Merge, TheTrackGetsTheBarographsClimbAndTheDroppedFixesAreCounted) {
    for (const int year : {2005, 2026}) {
        SCOPED_TRACE(year);
        gps.Lines.clear();
        merge.Lines.clear();
        // A climb of 1 m/s sampled every 10 s; the GPS clock runs 100 s behind.
        std::vector<int> climb;
        for (int i = 0; i <= 30; ++i)
            climb.push_back(800 + 10 * i);
        const auto baro = Load(Baro_File(climb, 14, 7, year, 12, 0, 10));
        ASSERT_TRUE(baro);
        const Long s = baro->Baro_Start_Seconds;
        std::string track;
        // With the 100 s added the first fix falls at s + 3, which is why its altitude is 803 and
        // its local time 11:58:23.
        const Long first_fix = s - 100 + 3;
        for (int i = 0; i < 320; ++i)
            Append_Track_Line(track,
                              {-33.5 + i * 1e-4, 18.25, first_fix + i, i == 0 ? 1 : 0, 0.0f});
        dir.Write("00012TRK.csv", track);
        const std::string merged = Merged_Track_Path(dir.File("00012TRK.csv"));
        EXPECT_EQ(merged, dir.File("00012TRK3D.csv"));
        ASSERT_TRUE(Load_2D_Track(dir.File("00012TRK.csv"), 2, gps));
        EXPECT_EQ(gps.Lines[0], std::to_string(year) + "-07-14 11:58:23 -33.5 18.25 " +
                                    std::to_string(first_fix));
        EXPECT_EQ(gps.Lines[1], std::to_string(year) + "-07-14 11:58:24 -33.4999 18.25 " +
                                    std::to_string(first_fix + 1));
        // The lines the operator clicks name the same moment in both lists.
        EXPECT_EQ(Line_Reference_Time(gps.Lines[3]), first_fix + 3);

        // The 100 is added to a fix's time before the barograph is asked. Fix i then lies at s + 3
        // + i, so i = 297 meets the last sample exactly and is kept, while the 22 fixes from 298
        // to 319 fall behind it.
        const Merge_Result r =
            Merge_Baro_Into_Track(dir.File("00012TRK.csv"), merged, *baro, 100, merge);
        EXPECT_EQ(r.Written, 298); // up to the last sample at s + 300
        EXPECT_EQ(r.Dropped, 22);
        EXPECT_EQ(merge.Lines.back(), " 22 fixes after the barograph's last sample were left out");
        const auto lines = Read_Lines(merged);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 298u);
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const auto fix = Parse_Track_Line((*lines)[i]);
            ASSERT_TRUE(fix);
            // The merged file keeps the GPS clock's own times, so the 100 s must be added again
            // here to compare with the barograph.
            const double on_line = 800.0 + (fix->Fix_Time + 100 - s); // 1 m/s from 800 m
            EXPECT_NEAR(fix->Altitude, on_line, 0.1) << i;
            EXPECT_EQ(fix->Lat, -33.5 + static_cast<double>(i) * 1e-4);
            EXPECT_EQ(fix->New_Segment, i == 0 ? 1 : 0);
        }
        EXPECT_EQ(merge.Lines[0], "-33.5 18.25 " + std::to_string(first_fix) + " 1 803");
    }
}

TEST_F(Merge, ATenHourRecordingOfTwoSecondSamplesMergesWhole) {
    std::vector<int> samples;
    // A saw-tooth from 1000 to 1499 keeps the samples within the four digits of the file's layout.
    // 18000 samples at 2 s put the last one at 35998 s.
    for (int i = 0; i < 18000; ++i)
        samples.push_back(1000 + (i % 500));
    const auto baro = Load(Baro_File(samples, 14, 7, 2005, 8, 0, 2));
    ASSERT_TRUE(baro);
    EXPECT_EQ(baro->Samples.size(), 18000u);
    std::string track;
    // The last fix is at 35997 s, between the last two samples, so with no clock offset nothing
    // may be dropped.
    for (Long t = 0; t < 35998; ++t)
        Append_Track_Line(track, {46.0, 8.0, baro->Baro_Start_Seconds + t, 0, 0.0f});
    dir.Write("t.csv", track);
    const Merge_Result r =
        Merge_Baro_Into_Track(dir.File("t.csv"), dir.File("t3D.csv"), *baro, 0, merge);
    EXPECT_EQ(r.Written, 35998);
    EXPECT_EQ(r.Dropped, 0);
}

} // namespace
} // namespace qv
