// OziExplorer track, waypoint and pin files: the writers' bytes against
// golden files, the fix and waypoint line rules, round trips, gpsbabel's
// files read and ours read by gpsbabel, and the pin file that Accept adds
// to.
#include "core/date_time.h"
#include "core/files.h"
#include "core/text.h"
#include "core/time_base.h"
#include "export_fixture.h"
#include "formats/ozi_files.h"
#include "map_fixture.h"
#include "scoring/accept_fixture.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::Track_Lines;
using test::UTC;

// Converts track and waypoint records to OziExplorer lines and files and back, then compares
// bytes, record counts and messages. The line tests call the formatting and parsing functions on
// tables of cases. The file tests copy the map fixture into a temporary folder, convert there, and
// judge the run by its Conversion_Result (records, skipped lines, problem) and by the message
// list. The Pins fixture instead drives the Accept step, which adds lines to oziPinfile.txt in the
// task folder. A successful pin call also moves Pilotdata_Directory in the shared state, so those
// tests watch it too.
TEST(OziTrack, FixLines) {
    // A fix is given as latitude, longitude, seconds, segment flag and metres. Second 0 is 31
    // December 1989, day number 32873, so 14 July 2005 23:30 gives day 38547 plus 23.5/24 =
    // .9791667. Metres become whole feet, right-aligned in eight columns: 1000 / 0.3048 = 3280.8
    // is written as 3281. An altitude of 0 or below is written as -777, the format's mark for no
    // altitude.
    const struct {
        Track_Line Fix;
        const char* Line;
    } cases[] = {
        {{-33.5, 18.25, 0, 1, 1000}, " -33.5,18.25,1,    3281, 32873.0000000, 31-Dec-89, 00:00:00"},
        {{1, 2, UTC(2005, 7, 14, 23, 30, 0), 0, 0},
         " 1,2,0,    -777, 38547.9791667, 14-Jul-05, 23:30:00"},
        {{1, 2, UTC(2005, 7, 14, 11, 0, 0), 0, -5},
         " 1,2,0,    -777, 38547.4583333, 14-Jul-05, 11:00:00"},
        {{1, 2, 0, 0, 10000}, " 1,2,0,   32808, 32873.0000000, 31-Dec-89, 00:00:00"},
        {{1, 2, 0, 0, 100000}, " 1,2,0,  328084, 32873.0000000, 31-Dec-89, 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ozi_Track_Line(c.Fix), std::string(c.Line) + "\r\n");
}

TEST(OziTrack, TheWriterAgainstItsGoldenFile) {
    test::Temp_Dir dir;
    dir.Copy_Fixture("formats/map", "in");
    Memory_Message_List list;
    const Conversion_Result r =
        Track_File_To_Ozi(dir.File("in/track.csv"), dir.File("in/track.plt"), &list);
    // Four fixes give eight list lines, because a fix is listed twice: first as read from the CSV
    // file, then as the OziExplorer line made from it.
    EXPECT_EQ(r.Records, 4);
    std::string written = dir.Read("in/track.plt");
    // Line 5 names the source file, which lies in the test's folder.
    const std::string source = dir.File("in/track.csv");
    // The path must occur in the output: if it did not, find would return npos and replace would
    // throw std::out_of_range, ending the test there.
    written.replace(written.find(source), source.size(), "track.csv");
    test::Expect_Map_Golden(written, "track.plt");
    ASSERT_EQ(list.Lines.size(), 8u);
    EXPECT_EQ(list.Lines[0], "-33.5,18.25,1");
    EXPECT_EQ(list.Lines[1], " -33.5,18.25,1,    3281, 38557.4305556, 24-Jul-05, 10:20:00");
}

TEST(OziTrack, ReadsLinesByTheirCommas) {
    // The fixes are compared for exact equality, so an expected altitude must be the very float
    // the parser produces. The whole-foot cases multiply in float. The 3282.2 case multiplies in
    // double and is then narrowed.
    const float feet = 0.3048f;
    const struct {
        const char* Line;
        // An empty value means the line is refused: latitude off the globe, no commas, or an
        // altitude or day number that is not a number. Where date and time texts are present they
        // win over the day number, as the cases with day 0 show. Without them the day number gives
        // the time: the fraction .4166667 of a day is 10:00:00. An altitude of -777 is read as 0.
        std::optional<Track_Line> Fix;
    } cases[] = {
        {" -33.5,18.25,1,    3281, 38547.9791667, 14-Jul-05, 23:30:00",
         Track_Line{-33.5, 18.25, UTC(2005, 7, 14, 23, 30, 0), 1, 3281 * feet}},
        // OziExplorer's own fixed columns; gpsbabel's lines without the texts.
        {"  -33.500000,  18.250000,0, 3281.0,38547.9791667, 14-Jul-05, 23:30:00",
         Track_Line{-33.5, 18.25, UTC(2005, 7, 14, 23, 30, 0), 0, 3281 * feet}},
        {"-33.500000,18.250000,1,3282.2,38547.4166667,,",
         Track_Line{-33.5, 18.25, UTC(2005, 7, 14, 10, 0, 0), 1,
                    static_cast<float>(3282.2 * 0.3048)}},
        {"1,2,0,-777,32873.0", Track_Line{1, 2, 0, 0, 0}},
        {"1,2,0,-777,0, 14-Jul-2005, 10:00:00", Track_Line{1, 2, UTC(2005, 7, 14, 10, 0, 0), 0, 0}},
        // Two-digit years by the program's one rule: 90-99 are the 1990s.
        {"1,2,0,-777,0, 14-Jul-45, 10:00:00", Track_Line{1, 2, UTC(2045, 7, 14, 10, 0, 0), 0, 0}},
        {"1,2,0,-777,0, 14-Jul-95, 10:00:00", Track_Line{1, 2, UTC(1995, 7, 14, 10, 0, 0), 0, 0}},
        {"95,2,0,100,38547.5", std::nullopt},
        {"1 2 0 100 38547.5", std::nullopt},
        {"1,2,0,high,38547.5", std::nullopt},
        {"1,2,0,100,soon", std::nullopt},
    };
    for (const auto& c : cases) {
        // Just the returned value is compared here; the text left in why is not checked.
        const char* why = "";
        EXPECT_EQ(Parse_Ozi_Track_Line(c.Line, why), c.Fix) << c.Line;
    }
}

TEST(OziTrack, RoundTripToTheFormatsPrecision) {
    test::Temp_Dir dir;
    dir.Copy_Fixture("formats/map", "in");
    // A null message list is accepted: the conversion still runs and writes its file.
    ASSERT_TRUE(
        Track_File_To_Ozi(dir.File("in/track.csv"), dir.File("in/t.plt"), nullptr).Written());
    Memory_Message_List list;
    const Conversion_Result r =
        Ozi_To_Track_File(dir.File("in/t.plt"), dir.File("in/t.csv"), &list);
    EXPECT_EQ(r.Records, 4);
    EXPECT_TRUE(r.Skipped.empty());
    EXPECT_EQ(list.Lines.at(0), "QV track to OZI Track Point File Version 0.1");
    // The first fix stands at index 7 of the list, after the title and the rest of the heading.
    // Its 491134800 seconds are day 38557.4305556 of the golden line: (38557.4305556 - 32873) *
    // 86400.
    EXPECT_EQ(list.Lines.at(7), "-33.5 18.25 491134800");
    const std::vector<Track_Line> before = Track_Lines(dir.Read("in/track.csv"));
    const std::vector<Track_Line> after = Track_Lines(dir.Read("in/t.csv"));
    ASSERT_EQ(after.size(), before.size());
    // Position, time and segment flag must survive exactly; just the altitude has a tolerance.
    // Half a foot is 0.1524 m, hence 0.1525. For example 1000 m is written as 3281 feet and read
    // back as 1000.05 m.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Lat, before[i].Lat);
        EXPECT_EQ(after[i].Lon, before[i].Lon);
        EXPECT_EQ(after[i].Fix_Time, before[i].Fix_Time);
        EXPECT_EQ(after[i].New_Segment, before[i].New_Segment);
        // Whole feet; no altitude (0 m or below) comes back as 0.
        EXPECT_NEAR(after[i].Altitude, std::max(before[i].Altitude, 0.0f), 0.1525) << i;
    }
}

TEST(OziTrack, GpsbabelReadsOursAndWeReadGpsbabels) {
    QV_NEED_TOOL("gpsbabel");
    test::Temp_Dir dir;
    dir.Copy_Fixture("formats/map", "in");
    ASSERT_TRUE(
        Track_File_To_Ozi(dir.File("in/track.csv"), dir.File("in/t.plt"), nullptr).Written());
    EXPECT_EQ(test::Gpsbabel_Points("ozi", dir.File("in/t.plt")), 4);

    const auto run =
        test::Run_Command("gpsbabel -i gpx -f " + test::Quoted(test::Map_Data("peer_gpx11.gpx")) +
                          " -o ozi -F " + test::Quoted(dir.File("babel.plt")));
    ASSERT_EQ(run.Status, 0) << run.Text;
    const Conversion_Result r =
        Ozi_To_Track_File(dir.File("babel.plt"), dir.File("babel.csv"), nullptr);
    EXPECT_EQ(r.Records, 5);
    // The streamed text is evaluated only when the expectation fails, so at(0) is not reached
    // while Skipped is empty.
    EXPECT_TRUE(r.Skipped.empty()) << r.Skipped.at(0);
    const std::vector<Track_Line> lines = Track_Lines(dir.Read("babel.csv"));
    EXPECT_EQ(lines.at(3).Fix_Time, UTC(2005, 7, 14, 10, 5, 0));
    // Feet with one decimal keep the altitude closer than our own whole feet do: 3282.2 feet is
    // 1000.41 m, inside the 0.05 m allowed around 1000.4.
    EXPECT_NEAR(lines.at(0).Altitude, 1000.4, 0.05);
}

TEST(OziWaypoints, LinesCutAndPadTheirTexts) {
    // The name is cut or padded to six characters and followed by a space, and the comment is cut
    // or padded to 40, so the seventh letter and the last five c's are lost. The date and time are
    // the same constants for both waypoints.
    EXPECT_EQ(Ozi_Waypoint_Line("ABCDEFG", {-33.5, 18.25}, std::string(45, 'c')),
              "WP,D,ABCDEF , -33.5 , 18.25,01/01/2003,12:00:00," + std::string(40, 'c') + "\r\n");
    EXPECT_EQ(Ozi_Waypoint_Line("A1", {0, -0.0001}, "x"),
              "WP,D,A1     , 0 , -0.0001,01/01/2003,12:00:00,x" + std::string(39, ' ') + "\r\n");
}

TEST(OziWaypoints, TheWriterAgainstItsGoldenFileAndTheRoundTrip) {
    test::Temp_Dir dir;
    dir.Copy_Fixture("formats/map", "in");
    ASSERT_TRUE(Waypoint_File_To_Ozi(dir.File("in/waypoints.csv"), dir.File("in/w.txt"), nullptr)
                    .Written());
    test::Expect_Map_Golden(dir.Read("in/w.txt"), "waypoints.txt");
    Memory_Message_List list;
    const Conversion_Result r =
        Ozi_To_Waypoint_File(dir.File("in/w.txt"), dir.File("in/w.csv"), &list);
    EXPECT_EQ(r.Records, 3);
    EXPECT_TRUE(r.Skipped.empty());
    // The name and the comment are listed with their padding, which is why the text ends in
    // blanks.
    EXPECT_EQ(list.Lines.at(0), "A01    -33.5 18.25 Launch north                            ");
    const std::vector<std::string> before = Split_Lines(dir.Read("in/waypoints.csv"));
    const std::vector<std::string> after = Split_Lines(dir.Read("in/w.csv"));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The dereference relies on the line being a valid waypoint. Whole records are compared,
        // so the padding of name and comment must match as well.
        Waypoint_Record expected = *Parse_Waypoint_Line(before[i]);
        expected.Altitude = 0; // the layout has no altitude
        EXPECT_EQ(*Parse_Waypoint_Line(after[i]), expected) << i;
    }
}

TEST(OziWaypoints, AConversionNeverWritesOverItsOwnSource) {
    test::Temp_Dir dir;
    dir.Copy_Fixture("formats/map", "in");
    const std::string in = dir.File("in/waypoints.csv");
    const std::string text = dir.Read("in/waypoints.csv");
    const Conversion_Result r = Waypoint_File_To_Ozi(in, in, nullptr);
    // The three records were read before the write was refused, so Records alone does not show
    // that a file was made; Problem tells the two outcomes apart.
    EXPECT_EQ(r.Records, 3);
    EXPECT_EQ(r.Problem, " " + in + " would replace the file it is made from: nothing written");
    EXPECT_EQ(dir.Read("in/waypoints.csv"), text);
}

TEST(OziWaypoints, OtherLinesAreSkippedAndTheReadingGoesOn) {
    test::Temp_Dir dir;
    dir.Write("mixed.wpt",
              "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\n"
              "Datum,WGS84,WGS84,0,0,0,0,0\r\n"
              "1,A01,-33.500000,18.250000,38547.52,0,1,3,0,65535,Launch,0,0,0,3281,6,0,17\r\n"
              "WP,D,B02    , 95 , 18.25,01/01/2003,12:00:00,off the globe\r\n"
              "WP,D,C03    , -33.6 , 18.3,01/01/2003,12:00:00,a, comma\r\n");
    const Conversion_Result r =
        Ozi_To_Waypoint_File(dir.File("mixed.wpt"), dir.File("mixed.csv"), nullptr);
    EXPECT_EQ(r.Records, 2);
    const std::string name = dir.File("mixed.wpt");
    EXPECT_EQ(r.Skipped,
              (std::vector<std::string>{" Skipped line 1 of " + name + ": not a waypoint line",
                                        " Skipped line 2 of " + name + ": not a waypoint line",
                                        " Skipped line 3 of " + name + ": not a waypoint line",
                                        " Skipped line 6 of " + name +
                                            ": no latitude and longitude on the globe"}));
    const std::vector<std::string> lines = Split_Lines(dir.Read("mixed.csv"));
    Waypoint_Record a;
    a.Name = "A01   ";
    a.Position = {-33.5, 18.25};
    a.Comment = Fixed("Launch", 40);
    // The numbered row has its altitude in feet: 3281 * 0.3048 = 1000.05, which comes back as
    // 1000.
    a.Altitude = 1000;
    EXPECT_EQ(*Parse_Waypoint_Line(lines.at(0)), a);
    // All the text after the seventh comma of a WP row is the comment, so a comma inside it does
    // not cut it short.
    EXPECT_EQ(Parse_Waypoint_Line(lines.at(1))->Comment, Fixed("a, comma", 40));
}

TEST(OziWaypoints, GpsbabelsWaypointFileIsRead) {
    QV_NEED_TOOL("gpsbabel");
    test::Temp_Dir dir;
    const auto run =
        test::Run_Command("gpsbabel -i gpx -f " + test::Quoted(test::Map_Data("peer_gpx11.gpx")) +
                          " -o ozi -F " + test::Quoted(dir.File("babel.wpt")));
    ASSERT_EQ(run.Status, 0) << run.Text;
    const Conversion_Result r =
        Ozi_To_Waypoint_File(dir.File("babel.wpt"), dir.File("babel.csv"), nullptr);
    EXPECT_EQ(r.Records, 1);
    // The name already has six letters, so it comes back without padding.
    const Waypoint_Record wp = *Parse_Waypoint_Line(Split_Lines(dir.Read("babel.csv")).at(0));
    EXPECT_EQ(wp.Name, "LAUNCH");
    EXPECT_EQ(wp.Position, (Lat_Lon{-33.9, 18.4}));
}

// ---- the landing pin file

struct Pins : ::testing::Test, test::Accept_Fixture {
    Ozi_Pin_Writer pins;
    Pins() {
        // Accept reaches the pin writer through this pointer. It points at a member of the
        // fixture, so the fixture must outlive the links that use it.
        links.ozi = &pins;
        state.Use_Race = "N";
        // A marker value: a test can tell from it whether a pin call replaced the folder or left
        // it alone.
        state.Pilotdata_Directory = "elsewhere";
    }
    // Reads the file afresh at each call, so it shows the lines added since the last one.
    std::vector<std::string> Pin_Lines() const {
        return Split_Lines(Read_Task_File("oziPinfile.txt"));
    }
};

TEST_F(Pins, AcceptAddsOneLinePerAcceptedPilot) {
    ASSERT_TRUE(Start_Ozi_Pin_File(state));
    EXPECT_EQ(state.Pilotdata_Directory, Task_File("PILOTDATA"));
    state.Current_Pilot = test::Goal_Pilot();
    state.Current_Pilot.Pilot_Number = 7;
    // For a pilot in goal the pin goes to Reference_Point, and the comment is the goal text in
    // place of a landing time.
    state.Current_Pilot.Reference_Point = {-33.5, 18.25};
    ASSERT_EQ(Accept(), Accept_End::Accepted);

    state.Task_Type = "O"; // not in goal: the furthest point and the landing time
    // Starts from an empty pilot so that nothing of the goal pilot's state carries over into the
    // second pin.
    state.Current_Pilot = Pilot_State{};
    state.Current_Pilot.Pilot_Number = 123;
    state.Current_Pilot.Furthest_Point = {-33.25, 18.5};
    state.Current_Pilot.Landing_Date = Make_Date(2006, 1, 15, 14, 5, 9);
    ASSERT_EQ(Accept(), Accept_End::Accepted);

    // Pilot numbers are right-aligned in the six name columns, unlike the left-aligned waypoint
    // names. The comments fill 40 characters: the goal text is 13 long plus 27 blanks, the time 19
    // plus 21.
    EXPECT_EQ(
        Pin_Lines(),
        (std::vector<std::string>{
            "Datum,WGS84,WGS84,0,0,0,0,0",
            "WP,D,     7 , -33.5 , 18.25,01/01/2003,12:00:00, GOT-TO-GOAL " + std::string(27, ' '),
            "WP,D,   123 , -33.25 , 18.5,01/01/2003,12:00:00,2006-01-15 14:05:09" +
                std::string(21, ' ')}));

    // Read back, the datum lines give no records.
    ASSERT_TRUE(Start_Ozi_Pin_File(state));
    // The second start has kept the pins already in the file: both are still read here. Datum
    // lines count neither as records nor as skipped lines.
    const Conversion_Result r =
        Ozi_To_Waypoint_File(Task_File("oziPinfile.txt"), Task_File("pins.csv"), nullptr);
    EXPECT_EQ(r.Records, 2);
    EXPECT_TRUE(r.Skipped.empty());
}

TEST_F(Pins, APinWithoutStartCreatesTheFileWithoutDatumLine) {
    state.Task_Directory += "/"; // with or without the separator: the same file
    state.Current_Pilot.Pilot_Number = 5;
    ASSERT_TRUE(Add_Ozi_Pin(state, {1, 2}));
    EXPECT_EQ(Pin_Lines().size(), 1u);
    EXPECT_EQ(Pin_Lines().at(0).substr(0, 12), "WP,D,     5 ");
    // Adding a pin sets the pilot data folder by itself, even when no start call came first.
    EXPECT_EQ(state.Pilotdata_Directory, Task_File("PILOTDATA"));
}

TEST_F(Pins, AMissingTaskFolderWritesNothingAndKeepsThePilotDataFolder) {
    state.Task_Directory = dir.File("TASK09");
    EXPECT_FALSE(Add_Ozi_Pin(state, {1, 2}));
    EXPECT_FALSE(Start_Ozi_Pin_File(state));
    EXPECT_EQ(state.Pilotdata_Directory, "elsewhere");
    // An empty task folder is refused in the same way as a missing one.
    state.Task_Directory = "";
    EXPECT_FALSE(Add_Ozi_Pin(state, {1, 2}));
}

} // namespace
} // namespace qv
