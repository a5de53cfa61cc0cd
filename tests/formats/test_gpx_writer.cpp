// GPX 1.1 track, task and turnpoint documents: golden bytes from the
// fixture flight, track and task; outside readers (xmllint, gpsbabel,
// pugixml); times in UTC; segments; the exports' messages.
#include "core/files.h"
#include "export_fixture.h"
#include "formats/gpx_writer.h"

#include <pugixml.hpp>

#include <filesystem>

namespace qv {
namespace {

using test::Expect_Golden;
using test::Export_Competition;
using test::Fixture;
namespace fs = std::filesystem;

// Runs the GPX writers on fixture data and checks the result in three ways: byte for byte against
// stored files, by parsing it again with pugixml, and by handing it to outside programs. Times
// collects the time texts of a document in order, across its segments, and gives an empty list
// when the document does not parse. The track tests mostly work on text in memory, while the
// conversion and export tests write files into the fixture's folders. The export tests also
// compare the messages left in the prompter, where order and spacing count.
std::vector<std::string> Times(const std::string& gpx) {
    pugi::xml_document doc;
    std::vector<std::string> times;
    if (!doc.load_string(gpx.c_str())) return times;
    for (pugi::xml_node seg : doc.child("gpx").child("trk").children("trkseg"))
        for (pugi::xml_node pt : seg.children("trkpt"))
            times.emplace_back(pt.child_value("time"));
    return times;
}

TEST(GPXTrack, FromTheFixtureFlightAndTrackByteForByte) {
    Export_Competition c;
    std::string igc_gpx;
    // The pilot name is passed with its trailing blanks, and the stored file is compared with the
    // output that results from them. A writer that trims names would change the document.
    const GPX_Result igc =
        Write_IGC_GPX(c.state, Fixture("flight.igc"), igc_gpx, "JOHN SMITH          ", "IGC", 7);
    EXPECT_EQ(igc.Fixes, 5);
    Expect_Golden(igc_gpx, "flight.gpx");
    std::string track_gpx;
    EXPECT_EQ(Write_Track_GPX(c.state, Fixture("track.csv"), track_gpx).Fixes, 5);
    Expect_Golden(track_gpx, "track.gpx");
}

// The fixture has a zone of UTC+2, so a writer that applied it would move these times by two
// hours. The last two fixes, 23:59:59 and 00:00:03, show the date stepping forward when the time
// of day runs backwards.
TEST(GPXTrack, TimesAreUTCWhateverTheCompetitionZone) {
    Export_Competition c; // zone UTC+2
    std::string gpx;
    Write_IGC_GPX(c.state, Fixture("flight.igc"), gpx, "x", "IGC", 1);
    // The B times as they stand, across midnight onto the next day.
    EXPECT_EQ(Times(gpx), (std::vector<std::string>{"2005-07-25T09:59:30Z", "2005-07-25T10:00:00Z",
                                                    "2005-07-25T10:00:05Z", "2005-07-25T23:59:59Z",
                                                    "2005-07-26T00:00:03Z"}));
    // GPS seconds 0 is 1989-12-31 00:00:00 UTC.
    std::string track;
    // The fields are latitude, longitude, GPS seconds, new-segment flag and altitude, so this is
    // one fix at second 0.
    Write_Track_GPX(c.state, "0,0,0,1,0\r\n", track);
    EXPECT_EQ(Times(track), std::vector<std::string>{"1989-12-31T00:00:00Z"});
    // B records before any date line: their time of day on the GPS day 0.
    std::string undated;
    // B100000 is 10:00:00, and with no HFDTE line before it the date falls back to 1989-12-31.
    Write_IGC_GPX(c.state, "B1000004612345S00712345WA0001201300\r\n", undated, "x", "IGC", 1);
    EXPECT_EQ(Times(undated), std::vector<std::string>{"1989-12-31T10:00:00Z"});
}

TEST(GPXTrack, SegmentsFollowTheNewSegmentFlags) {
    Export_Competition c;
    struct Case {
        std::vector<int> flags;
        std::vector<std::size_t> segments;
    };
    // The second case has no flag set at all, yet its two fixes must still land in one segment.
    // The third has no fixes and must give no segment.
    for (const Case& k : {Case{{1, 0, 0, 1, 0}, {3, 2}}, Case{{0, 0}, {2}}, Case{{}, {}}}) {
        std::string track;
        // The length of the text so far serves as a rising clock: each line is 13 characters long,
        // so the fixes fall at 100, 113, 126 and so on.
        for (int f : k.flags)
            track +=
                "1,2," + std::to_string(100 + track.size()) + "," + std::to_string(f) + ",5\r\n";
        std::string gpx;
        const GPX_Result r = Write_Track_GPX(c.state, track, gpx);
        pugi::xml_document doc;
        // Also covers the track without fixes, which must still be a well-formed document.
        ASSERT_TRUE(doc.load_string(gpx.c_str()));
        std::vector<std::size_t> segments;
        for (pugi::xml_node seg : doc.child("gpx").child("trk").children("trkseg"))
            segments.push_back(static_cast<std::size_t>(
                std::distance(seg.children("trkpt").begin(), seg.children("trkpt").end())));
        EXPECT_EQ(segments, k.segments);
        EXPECT_EQ(r.Fixes, static_cast<Long>(k.flags.size()));
    }
}

TEST(GPXTrack, AltitudesFollowTheIGCRulesInEleAndGeoidheight) {
    Export_Competition c;
    std::string gpx;
    // Each B record ends with two five-character altitudes. The first is used unless it is zero:
    // 00000 with 01234 gives 1234, -0012 with 01300 gives -12, and two zeros give 0.
    Write_IGC_GPX(c.state,
                  "HFDTE250705\r\nB1000000000000N00000001WA0000001234\r\n"
                  "B1000014612345S00712345WA-001201300\r\nB1000024612345S00712345WA0000000000\r\n",
                  gpx, "x", "IGC", 1);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(gpx.c_str()));
    std::vector<std::string> ele, geoid;
    for (pugi::xml_node pt : doc.child("gpx").child("trk").child("trkseg").children("trkpt")) {
        ele.emplace_back(pt.child_value("ele"));
        geoid.emplace_back(pt.child_value("geoidheight"));
    }
    EXPECT_EQ(ele, (std::vector<std::string>{"1234", "-12", "0"}));
    // Both elements carry the same number, so a program that looks at just one of them gets the
    // same altitude.
    EXPECT_EQ(geoid, ele);
    // The first record lies 0.001 minutes west, which is 0.001 / 60 degrees. West makes it
    // negative, and the small value must be written out in plain decimals without an exponent.
    EXPECT_NE(gpx.find("lon=\"-0.0000166666666666667\""), std::string::npos);
}

TEST(GPXTrack, NamesWithEntitiesAndLatin1LettersReadBackWhole) {
    Export_Competition c;
    std::string gpx;
    // The bytes E9 and F4 are Latin-1 letters, and the ampersand and angle brackets need escaping
    // in XML. The trailing blanks must come back too. A hex escape runs on through following hex
    // digits; here it ends because r and m are none.
    const std::string name = "J\xE9r\xF4me & <Co>      ";
    Write_IGC_GPX(c.state, Fixture("flight.igc"), gpx, name, "IGC", 7);
    pugi::xml_document doc;
    // pugixml takes the encoding from the declaration.
    ASSERT_TRUE(doc.load_buffer(gpx.data(), gpx.size()));
    // pugixml gives the text back as UTF-8.
    EXPECT_STREQ(doc.child("gpx").child("trk").child_value("name"),
                 "J\xC3\xA9r\xC3\xB4me & <Co>      ");
}

TEST(GPXTrack, FilesAreValidAndReadByOutsideReaders) {
    QV_NEED_TOOL("xmllint");
    QV_NEED_TOOL("gpsbabel");
    Export_Competition c;
    const std::string gpx = c.File("flight.gpx");
    // A name with Latin-1 letters and markup characters is used so that the outside readers also
    // test the declared encoding and the escaping.
    const GPX_Result r = Convert_IGC_To_GPX(c.state, c.File("comp/flight.igc"), gpx, "l", "l",
                                            "J\xE9r\xF4me & <Co>", "IGC", 7);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(test::Xmllint(gpx), "");
    // The count must match the five fixes of the flight, which shows that gpsbabel dropped none of
    // them.
    EXPECT_EQ(test::Gpsbabel_Points("gpx", gpx), 5);
    const std::string track = c.File("track.gpx");
    EXPECT_TRUE(Convert_Track_To_GPX(c.state, c.File("comp/track.csv"), track).Written);
    EXPECT_EQ(test::Xmllint(track), "");
    EXPECT_EQ(test::Gpsbabel_Points("gpx", track), 5);
}

TEST(GPXTrack, ASourceThatCannotBeReadWritesNothing) {
    Export_Competition c;
    EXPECT_FALSE(
        Convert_IGC_To_GPX(c.state, c.File("none.igc"), c.File("x.gpx"), "", "", "", "IGC", 1)
            .Written);
    EXPECT_FALSE(Convert_Track_To_GPX(c.state, c.File("none.csv"), c.File("x.gpx")).Written);
    // Both failed conversions name the same target, so one check covers both.
    EXPECT_FALSE(fs::exists(c.File("x.gpx")));
}

// The three exports run in a fixed order because their messages are compared as one list. The
// spacing after GPX differs between them (one blank, none, two) and is part of the expected text.
TEST(GPXExports, TaskTaskPointsAndTurnpointsByteForByte) {
    Export_Competition c;
    Export_Task_GPX(c.state, c.t.services);
    Export_Task2_GPX(c.state, c.t.services);
    Export_Turnpoints_GPX(c.state, c.t.services);
    Expect_Golden(c.Read("comp/task/TASK.GPX"), "TASK.GPX");
    Expect_Golden(c.Read("comp/task/TASK2.GPX"), "TASK2.GPX");
    // The name on disk keeps the three blanks that pad CAP to six characters; the stored file is
    // named without them.
    Expect_Golden(c.Read("comp/CAP   .GPX"), "CAP.GPX");
    EXPECT_EQ(c.t.prompter.Texts(),
              (std::vector<std::string>{"GPX " + c.File("comp/task/TASK.GPX") + " created ",
                                        "GPX" + c.File("comp/task/TASK2.GPX") + " created ",
                                        "GPX  " + c.File("comp/CAP   .GPX") + " created "}));
    // The outside tools are optional here, so the byte comparison above still counts on a machine
    // that lacks them.
    if (test::Have_Tool("xmllint")) {
        for (const char* f : {"comp/task/TASK.GPX", "comp/task/TASK2.GPX", "comp/CAP   .GPX"})
            EXPECT_EQ(test::Xmllint(c.File(f)), "") << f;
    }
    if (test::Have_Tool("gpsbabel")) {
        const test::Command_Output wpts = test::Run_Command(
            "gpsbabel -w -i gpx -f " + test::Quoted(c.File("comp/CAP   .GPX")) + " -o unicsv -F -");
        // Four line ends are the unicsv heading row and three turnpoints.
        EXPECT_EQ(std::count(wpts.Text.begin(), wpts.Text.end(), '\n'), 4) << wpts.Text;
    }
}

TEST(GPXExports, WithoutATaskOnlyTheMessageAndTheTurnpointsNeedNone) {
    Export_Competition c;
    c.state.Task_Loaded = False_Flag;
    c.state.Task_Directory += "/";
    Export_Task_GPX(c.state, c.t.services);
    Export_Task2_GPX(c.state, c.t.services);
    Export_Turnpoints_GPX(c.state, c.t.services);
    EXPECT_FALSE(fs::exists(c.File("comp/task/TASK.GPX")));
    EXPECT_FALSE(fs::exists(c.File("comp/task/TASK2.GPX")));
    EXPECT_TRUE(fs::exists(c.File("comp/CAP   .GPX")));
    // The task export runs first, so its refusal is the first text. The turnpoint export does not
    // depend on a loaded task and still writes its file.
    EXPECT_EQ(c.t.prompter.Texts().at(0), "You have to load a Task first. Setup/Task/Load ");
}

TEST(GPXExports, AMissingTaskFileIsSaidAndTheDocumentIsStillValid) {
    Export_Competition c;
    // Removed after the fixture has set up its state, so the program still holds a loaded task and
    // the export goes ahead.
    fs::remove(c.File("comp/task/task.csv"));
    Export_Task2_GPX(c.state, c.t.services);
    const std::string problem = " Problem with the " + c.File("comp/task/task.csv") + " file";
    // The problem is said twice before the closing message, and the document is still created.
    EXPECT_EQ(c.t.prompter.Texts(),
              (std::vector<std::string>{problem, problem,
                                        "GPX" + c.File("comp/task/TASK2.GPX") + " created "}));
    if (test::Have_Tool("xmllint")) {
        EXPECT_EQ(test::Xmllint(c.File("comp/task/TASK2.GPX")), "");
    }
}

TEST(GPXExports, AMissingTurnpointFileIsSaidAndNothingWritten) {
    Export_Competition c;
    c.state.Turnpoint_File = c.File("comp/none.csv");
    Export_Turnpoints_GPX(c.state, c.t.services);
    // The whole list is compared, so a message saying that a file was created would fail the test.
    // The line end in the text is a line feed followed by a carriage return, in that order.
    EXPECT_EQ(
        c.t.prompter.Texts(),
        std::vector<std::string>{" Problem with turnpoint data file conversion to GPX using \n\r" +
                                 c.state.Turnpoint_File});
    EXPECT_FALSE(fs::exists(c.File("comp/CAP   .GPX")));
}

} // namespace
} // namespace qv
