// The IGC writer: the golden file of a goal-race task, the G record
// recomputed from its rule, the writer's edge cases, the round trip through
// the reader, and gpsbabel reading what we write.
#include "core/date_time.h"
#include "core/files.h"
#include "core/track_file.h"
#include "formats/igc_reader.h"
#include "formats/igc_writer.h"
#include "formats/sha256.h"
#include "igc_writer_fixture.h"
#include "support/doubles.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv {
namespace {

using test::Load_Goal_Race;

// What a writer test needs: program state to fill in, a clock that stands still and a folder of
// its own. Set up the state first, then call Write, which returns the bytes of the IGC file.
struct Writer_Setup {
    Program_State state;
    test::Fake_Clock clock;
    test::Temp_Dir dir;
    // The clock is fixed so that the output can be compared byte for byte on whatever day the
    // tests run.
    Writer_Setup() { clock.Current = test::Writing_Date(); }
    // Writes the text to t.csv, converts it to t.igc and returns that file. Both names are the
    // same at each call, so a second Write replaces the first one's files; read t.igc beforehand
    // if the old bytes are still needed. The result and the message list are optional.
    std::string Write(const std::string& track_text, IGC_Write_Result* result = nullptr,
                      Message_List* list = nullptr) {
        dir.Write("t.csv", track_text);
        // Made anew for each call, so changes a test makes to the state before Write are taken in.
        IGC_Writer writer(state, clock);
        const IGC_Write_Result r = writer.CSVtoIGC(dir.File("t.csv"), dir.File("t.igc"), list);
        if (result) *result = r;
        return dir.Read("t.igc");
    }
};

// The lines come without their CR LF, which Expected_G relies on: line ends are not part of the
// sum.
std::vector<std::string> Lines(const std::string& text) {
    return Split_Lines(text);
}

// The G record by its rule, from the file's own lines: every line but the
// turnpoint C lines (those without a "-" label) and the G line is summed.
std::string Expected_G(const std::string& file, const std::string& pilot_name) {
    int64_t sum = 0;
    for (const std::string& line : Lines(file)) {
        if (line[0] == 'G') continue;
        // A C line's letter, latitude and longitude take 1 + 8 + 9 = 18 characters, so a longer
        // one carries a name. The lines with a dash or with TASK in them stay in the sum, which
        // means a turnpoint name in the test data must contain neither.
        if (line[0] == 'C' && line.size() > 18 && line.find('-') == std::string::npos &&
            line.find("TASK") == std::string::npos)
            continue;
        // Through unsigned char, a byte above 127 adds 128 to 255; a plain char may be signed and
        // would then subtract.
        for (unsigned char c : line)
            sum += c;
    }
    // Two fields of at least nine digits, the second sum being 0 here: a sum of 12345 gives
    // 000012345000000000. The name put before them must already be padded to 20 places by the
    // caller.
    char tail[32];
    std::snprintf(tail, sizeof tail, "%09lld%09d", static_cast<long long>(sum), 0);
    return "G" + CSHA256().SHA256(pilot_name + tail);
}

TEST(CSVtoIGC, GoldenFileOfAGoalRaceTask) {
    Writer_Setup w;
    Load_Goal_Race(w.state);
    const std::string track = *Read_File(test::Test_Data("formats/goal_race_track.csv"));
    Memory_Message_List list;
    IGC_Write_Result r;
    const std::string out = w.Write(track, &r, &list);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Fixes, 5);
    EXPECT_EQ(out, *Read_File(test::Test_Data("formats/goal_race.igc")));
    // Checks the G line against the rule as well as against the golden file, so a golden file
    // renewed with a wrong digest would still fail. The name is padded with blanks to 20 places.
    EXPECT_EQ(Lines(out).back(), Expected_G(out, "JOHN SMITH          "));
    // Each B record also went to the list, as written.
    std::vector<std::string> b_lines;
    for (const std::string& line : Lines(out))
        if (line[0] == 'B') b_lines.push_back(line);
    EXPECT_EQ(list.Lines, b_lines);
    // 1 for the letter, 6 for the time, 8 and 9 for the position, 1 for the validity letter and 5
    // for each altitude.
    for (const std::string& line : b_lines)
        EXPECT_EQ(line.size(), 35u) << line;
}

// Each block has its own Writer_Setup, so no state or file carries over from one case to the next.
TEST(CSVtoIGC, EdgeCases) {
    {
        SCOPED_TRACE("empty track, no task: A, H, HOSIT and G only");
        Writer_Setup w;
        w.state.Comp_ID = "CAPE05";
        const std::string out = w.Write("");
        const std::vector<std::string> lines = Lines(out);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], "AVEM");
        EXPECT_EQ(lines[1], "HFDTM100GPSDATUM: WGS84");
        EXPECT_EQ(lines[2], "HFFTYFRTYPE: VEM , QV");
        EXPECT_EQ(lines[3], "HOSITCAPE05");
        // No pilot is set in this state, so the name field is twenty blanks.
        EXPECT_EQ(lines[4], Expected_G(out, std::string(20, ' ')));
    }
    {
        SCOPED_TRACE("times -1 and 0 write no date line; the first fix with a time has one");
        Writer_Setup w;
        w.state.Time_Zone = -3;
        // The times are -1, 0, 100, 160 and 86400, in seconds since 31 December 1989.
        const std::string out = w.Write("1,2,-1,1,10\r\n1,2,0,1,10\r\n1,2,100,0,10\r\n"
                                        "1,2,160,0,10\r\n1,2,86400,1,10\r\n");
        const std::vector<std::string> lines = Lines(out);
        // Four header lines, then five B records and two pairs of HFDTE and HFTZN lines (5 + 4 =
        // 9), then the G record.
        ASSERT_EQ(lines.size(), 4u + 9u + 1u);
        // Time -1 is written as 000000, the same as time 0. The track's one altitude, 10, goes
        // into both altitude fields.
        EXPECT_EQ(lines[4], "B0000000100000N00200000EA0001000010");
        EXPECT_EQ(lines[5], "B0000000100000N00200000EA0001000010");
        EXPECT_EQ(lines[6], "HFDTE311289");
        EXPECT_EQ(lines[7], "HFTZN-3");
        // 100 seconds are 00:01:40. The zone of -3 does not shift the B times; it appears only in
        // the HFTZN line.
        EXPECT_EQ(lines[8], "B0001400100000N00200000EA0001000010");
        EXPECT_EQ(lines[9], "B0002400100000N00200000EA0001000010");
        // 86400 is the first second of 1 January 1990, and this fix also opens a new segment.
        EXPECT_EQ(lines[10], "HFDTE010190");
        EXPECT_EQ(lines[11], "HFTZN-3");
        EXPECT_EQ(lines[12], "B0000000100000N00200000EA0001000010");
    }
    {
        SCOPED_TRACE("a task without turnpoints keeps its four labelled C lines");
        Writer_Setup w;
        Load_Goal_Race(w.state);
        // Set after the task is loaded, so takeoff, start, finish and landing are still there and
        // only the turnpoints between them go.
        w.state.Turnpoint_Count = 0;
        const std::vector<std::string> lines = Lines(w.Write(""));
        EXPECT_EQ(lines[3], "C250705113000260705000300TASK03");
        EXPECT_EQ(lines[4], "C3351000S01827000ETAKEOFF-LAUNCH");
        EXPECT_EQ(lines[5], "C3352200S01828200ESTART-START1");
        EXPECT_EQ(lines[6], "C3403000S01845000EFINISH-ESS");
        EXPECT_EQ(lines[7], "C3403600S01845600ELANDING-GOAL");
        EXPECT_EQ(lines[8], "HOSITCAPE05-3");
    }
    {
        SCOPED_TRACE("the task's lines enter the G record");
        Writer_Setup with_task, without_task;
        Load_Goal_Race(with_task.state);
        // The pilot's name goes into the digest and the competition's id into the HOSIT line, so
        // both are made equal; otherwise they alone could make the G records differ.
        without_task.state.Current_Pilot.Pilot_Name = with_task.state.Current_Pilot.Pilot_Name;
        without_task.state.Comp_ID = with_task.state.Comp_ID;
        EXPECT_NE(Lines(with_task.Write("1,2,100,1,10\r\n")).back(),
                  Lines(without_task.Write("1,2,100,1,10\r\n")).back());
    }
    {
        SCOPED_TRACE("a line that is no track line ends the file without G record");
        Writer_Setup w;
        IGC_Write_Result r;
        const std::vector<std::string> lines = Lines(w.Write("1,2,100,1,10\r\nrubbish\r\n", &r));
        EXPECT_FALSE(r.Complete);
        EXPECT_EQ(r.Stop_Line, 2);
        EXPECT_EQ(r.Fixes, 1);
        // The good fix before the bad line is kept and is the last thing in the file.
        EXPECT_EQ(lines.back()[0], 'B');
    }
    {
        SCOPED_TRACE("a fix off the Earth is no track line: the file ends before it");
        for (const char* fix : {"46.5,1e300,491133600,1,1000", "46.5,500,491133600,1,1000",
                                "-91,18,491133600,1,1000"}) {
            Writer_Setup w;
            IGC_Write_Result r;
            const std::string out = w.Write("1,2,100,1,10\r\n" + std::string(fix) + "\r\n", &r);
            EXPECT_FALSE(r.Complete) << fix;
            EXPECT_EQ(r.Stop_Line, 2) << fix;
            EXPECT_EQ(r.Fixes, 1) << fix;
            // Looks for a G at the start of a line, since a bare G also occurs inside the
            // HFDTM100GPSDATUM header.
            EXPECT_EQ(out.find("\r\nG"), std::string::npos) << fix;
        }
    }
    {
        SCOPED_TRACE("a missing track file leaves an empty IGC file");
        Writer_Setup w;
        // Calls the writer directly because Write would first create the track file that has to be
        // missing.
        IGC_Writer writer(w.state, w.clock);
        const IGC_Write_Result r =
            writer.CSVtoIGC(w.dir.File("none.csv"), w.dir.File("t.igc"), nullptr);
        EXPECT_FALSE(r.Complete);
        EXPECT_EQ(w.dir.Read("t.igc"), "");
    }
}

// Track -> IGC -> track keeps every fix: positions to the IGC's thousandth
// of a minute, UTC times (the zone only names itself in HFTZN), altitudes
// in whole metres, a negative one, and a flight across midnight UTC.
TEST(CSVtoIGC, RoundTripThroughTheReader) {
    Writer_Setup w;
    Load_Goal_Race(w.state);
    // A zone far from UTC: if it were applied to the times in either direction, they would come
    // back ten hours off.
    w.state.Time_Zone = 10;
    const Long late = 491220930 + 13 * 3600 + 44 * 60; // 23:59:30 UTC
    std::vector<Track_Line> track;
    // One fix a second from 23:59:30, so fix 30 is the first on the next day. Fix 7 carries the
    // negative altitude, and the small steps in position do not fall on whole thousandths of a
    // minute.
    for (int i = 0; i < 120; ++i)
        track.push_back({-33.9 - i * 0.000123, 18.5 + i * 0.000321, late + i, i == 0 ? 1 : 0,
                         static_cast<Single>(i == 7 ? -12 : 1000 + i)});
    std::string text;
    for (const Track_Line& t : track)
        Append_Track_Line(text, t);
    w.Write(text);
    const IGC_Read_Result r = Convert_IGC_To_Track(w.dir.File("t.igc"), w.dir.File("back.csv"));
    ASSERT_TRUE(r.Complete);
    const std::vector<std::string> back = Lines(w.dir.Read("back.csv"));
    ASSERT_EQ(back.size(), track.size());
    for (std::size_t i = 0; i < track.size(); ++i) {
        const Track_Line b = *Parse_Track_Line(back[i]);
        // 1/60000 of a degree is a thousandth of a minute, the most that cutting off the further
        // digits can lose.
        EXPECT_NEAR(b.Lat, track[i].Lat, 1.0 / 60000) << i;
        EXPECT_NEAR(b.Lon, track[i].Lon, 1.0 / 60000) << i;
        EXPECT_EQ(b.Fix_Time, track[i].Fix_Time) << i;
        EXPECT_EQ(b.New_Segment, track[i].New_Segment) << i;
        EXPECT_EQ(b.Altitude, track[i].Altitude) << i;
    }
    // Written again, the read-back track gives the same B records.
    const std::string first = w.dir.Read("t.igc");
    // The positions are now whole thousandths already, so writing them again must not lose another
    // one even where the double lies a hair below. The first file's text was fetched beforehand
    // because this call overwrites t.igc.
    EXPECT_EQ(w.Write(w.dir.Read("back.csv")), first);
}

TEST(CSVtoIGC, GpsbabelReadsEveryFixOfTheGoldenFile) {
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (gpsbabel.isEmpty()) GTEST_SKIP() << "gpsbabel is not installed";
    Writer_Setup w;
    Load_Goal_Race(w.state);
    w.Write(*Read_File(test::Test_Data("formats/goal_race_track.csv")));
    QProcess p;
    // -t: the fixes are a track. gpsbabel gives the track twice, by pressure
    // and by GNSS altitude; both carry the track's altitude.
    p.start(gpsbabel, {"-t", "-i", "igc", "-f", QString::fromStdString(w.dir.File("t.igc")), "-o",
                       "unicsv", "-F", "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::vector<std::string> rows = Split_Lines(p.readAllStandardOutput().toStdString());
    // One heading row, then the five fixes twice.
    ASSERT_EQ(rows.size(), 1u + 2 * 5u);
    EXPECT_EQ(rows[1], "1,-33.900000,18.500000,1234.0,2005/07/25,10:15:30");
    EXPECT_EQ(rows[2], "2,-33.901250,18.502100,1250.0,2005/07/25,10:15:31");
    EXPECT_EQ(rows[3], "3,-33.910000,18.510000,-12.0,2005/07/25,10:16:30");
    EXPECT_EQ(rows[5], "5,-33.930000,18.530000,900.0,2005/07/25,11:15:30");
}

// Ten-digit GPS seconds (after September 2021): the date line and the B
// times of a flight today, as an outside reader takes them.
TEST(CSVtoIGC, GpsbabelReadsAPresentDayFlightOnItsDate) {
    const QString gpsbabel = QStandardPaths::findExecutable("gpsbabel");
    if (gpsbabel.isEmpty()) GTEST_SKIP() << "gpsbabel is not installed";
    const Long day =
        static_cast<Long>((Days_From_Civil(2026, 12, 27) - Days_From_Civil(1989, 12, 31)) * 86400);
    // Makes sure the chosen date really needs ten digits: it is 13510 * 86400 = 1167264000.
    ASSERT_GT(day, 999999999);
    Writer_Setup w;
    // 10:00:00 and 23:59:59, the last second of the day, so both fixes belong under the one date
    // line.
    const std::string out = w.Write(Format_Track_Line({-33.9, 18.5, day + 36000, 1, 1234.0f}) +
                                    Format_Track_Line({-33.9, 18.5, day + 86399, 0, 1250.0f}));
    const std::vector<std::string> lines = Lines(out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "HFDTE271226"), lines.end()) << out;
    QProcess p;
    p.start(gpsbabel, {"-t", "-i", "igc", "-f", QString::fromStdString(w.dir.File("t.igc")), "-o",
                       "unicsv", "-F", "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::vector<std::string> rows = Split_Lines(p.readAllStandardOutput().toStdString());
    // At least the heading and two fixes, which is as far as the rows are looked at below.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1], "1,-33.900000,18.500000,1234.0,2026/12/27,10:00:00");
    EXPECT_EQ(rows[2], "2,-33.900000,18.500000,1250.0,2026/12/27,23:59:59");
}

} // namespace
} // namespace qv
