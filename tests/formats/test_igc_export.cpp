// The export fan-out after a download, as a scenario on a fixture task
// folder: every switch combination of the KML and GPX settings, the exact
// files left, outside readers on each, failures said and no half file; the
// web variant; the short IGC name.
#include "core/files.h"
#include "export_fixture.h"
#include "formats/igc_export.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace qv {
namespace {

using test::Export_Competition;
namespace fs = std::filesystem;

// Tests the step that turns one downloaded track into a set of files: the IGC file and its copies,
// and KML, KMZ and GPX versions. Fan_Out prepares a competition folder, a pilot and a track; a
// test then changes settings or files and calls Run, which returns the failure messages.
// Files_Under and Zip_Entries list what was left on disk, so whole sets of names can be compared
// and a stray file shows up as well as a missing one. The short-name rules are checked first by
// themselves, and the web variant has its own entry point and folder.
TEST(IGCShortName, DateCharactersAndPilotDigits) {
    struct Case {
        Integer day, month, year;
        const char* pilot;
        const char* name;
    };
    // The name is built from the last digit of the year, a month character, a day character, the
    // pilot's digits and the final number. For 25, 7, 5 and pilot 007 that is 5, 7, P, 007 and 1.
    // A four-digit pilot makes the name one character longer instead of losing a digit.
    for (const Case& c :
         {Case{25, 7, 5, "007", "57P0071.igc"}, Case{9, 12, 10, "123", "0C91231.igc"},
          Case{31, 10, 8, "045", "8AV0451.igc"}, Case{25, 7, 5, "1234", "57P12341.igc"},
          Case{1, 1, 0, "000", "0110001.igc"}})
        EXPECT_EQ(Make_IGC_Short_Name(c.day, c.month, c.year, c.pilot, 1), c.name);
    // Values up to 9 keep their digit and letters start with A at 10, so 25 is P and 31, the
    // highest day, is V.
    EXPECT_EQ(IGC_Date_Char(9), '9');
    EXPECT_EQ(IGC_Date_Char(10), 'A');
    EXPECT_EQ(IGC_Date_Char(31), 'V');
}

// Every file under folder, relative, with "/" separators.
std::set<std::string> Files_Under(const std::string& folder) {
    std::set<std::string> files;
    // A folder that does not exist gives an empty set; without this the directory iterator would
    // throw.
    if (!fs::exists(folder)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files.insert(fs::relative(e.path(), folder).generic_string() +
                     (e.is_directory() ? "/" : ""));
    return files;
}

// Gives the entry names in archive order. An archive that cannot be opened gives an empty list,
// which then fails the comparison in the test.
std::vector<std::string> Zip_Entries(const std::string& path) {
    std::vector<std::string> names;
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!z) return names;
    // Each name is copied into a string before the archive is closed, because the pointers from
    // zip_get_name belong to the archive.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_close(z);
    return names;
}

// Latin-1 letters and XML markup characters in one name, so the KML and GPX files are tested for
// encoding and escaping at once.
const std::string Pilot_Name = "J\xE9r\xF4me & <Co>     "; // 20 characters

// Holds what one run needs. Tests change the public state, the track path or files on disk after
// construction and before Run, since the settings are read during the run.
struct Fan_Out : Export_Competition {
    // The base class is built before the members, so state and the clock already exist when the
    // writer receives them.
    IGC_Writer writer{state, t.clock};
    Track_Colour_Picker colours;
    std::string track;
    Fan_Out() {
        state.Current_Pilot.Pilot_Number = 7;
        state.Current_Pilot.Pilot_Name = Pilot_Name;
        // Both copy settings stay on in these tests, which is why the expected sets hold two more
        // IGC names beside 00007TASK03.IGC.
        state.IGC_Long_Name_Copy = "Y";
        state.IGC_Short_Name_Copy = "Y";
        state.Use_Earth_Google = "Y";
        // With a viewer set, the launcher records the calls that the tests count.
        state.Earth_Google_Exe = "/opt/earth";
        // The download's track file lies in the work folder, not the task's.
        dir.Write("work/trk0.csv",
                  Read_File(test::Test_Data("formats/goal_race_track.csv")).value_or(""));
        track = File("work/trk0.csv");
    }
    // Returns the messages of what went wrong; an empty list means that no step failed.
    std::vector<std::string> Run() {
        return CSVtoTaskxxIGC(state, t.services, writer, colours, track);
    }
};

TEST(FanOut, EverySwitchCombinationLeavesExactlyItsFiles) {
    // Present whatever the switches say. The four folders are made even when KML and GPX are off,
    // and task.csv was there before the run.
    const std::set<std::string> always = {"IGC/",
                                          "KML/",
                                          "KMZ/",
                                          "GPX/",
                                          "task.csv",
                                          "IGC/00007TASK03.IGC",
                                          "IGC/2005-07-25-CAP   -TASK3-7.IGC",
                                          "IGC/57P0071.igc"};
    // Nine combinations in all. A capital Y alone turns an export on; N, a blank and a small y
    // leave it off.
    for (const char* kml : {"Y", "N", " "})
        for (const char* gpx : {"Y", "N", "y"}) {
            SCOPED_TRACE(std::string("KML ") + kml + ", GPX " + gpx);
            // A fresh folder for each combination, so files from an earlier pass cannot hide a
            // missing one or appear as extra.
            Fan_Out f;
            f.state.Create_KML = kml;
            f.state.Create_GPX = gpx;
            EXPECT_TRUE(f.Run().empty());
            std::set<std::string> expected = always;
            // The settings are turned into strings first because comparing two char pointers would
            // compare addresses, not letters.
            const bool with_kml = std::string(kml) == "Y", with_gpx = std::string(gpx) == "Y";
            if (with_kml) expected.insert({"KML/00007TASK03.kml", "KMZ/00007TASK03.kmz"});
            if (with_gpx) expected.insert("GPX/00007TASK03.gpx");
            EXPECT_EQ(Files_Under(f.File("comp/task")), expected);
            // Nothing written anywhere else.
            EXPECT_EQ(Files_Under(f.File("work")), std::set<std::string>{"trk0.csv"});
            // The viewer opens the archive only when there is one.
            EXPECT_EQ(f.t.launcher.Calls.size(), with_kml ? 1u : 0u);
            if (with_kml) {
                EXPECT_EQ(f.t.launcher.Calls[0].Arguments,
                          std::vector<std::string>{f.File("comp/task/KMZ/00007TASK03.kmz")});
            }
            EXPECT_TRUE(f.t.list.Lines.empty());
        }
}

TEST(FanOut, TheFilesAreTheIGCFilesFlightAndOutsideReadersTakeThem) {
    Fan_Out f;
    f.state.Create_KML = "Y";
    f.state.Create_GPX = "Y";
    f.Run();
    const std::string igc = f.Read("comp/task/IGC/00007TASK03.IGC");
    // B records are the fixes, so this count is the measure for the points that the outside
    // readers find below.
    int b_records = 0;
    for (const std::string& line : Split_Lines(igc))
        b_records += !line.empty() && line[0] == 'B';
    // Stops here on a wrong count, since the later comparisons would mean nothing against it.
    ASSERT_EQ(b_records, 5);
    // The copies are the IGC file.
    EXPECT_EQ(f.Read("comp/task/IGC/57P0071.igc"), igc);
    EXPECT_EQ(f.Read("comp/task/IGC/2005-07-25-CAP   -TASK3-7.IGC"), igc);
    // The archive holds the KML document under its own name.
    EXPECT_EQ(Zip_Entries(f.File("comp/task/KMZ/00007TASK03.kmz")),
              std::vector<std::string>{"00007TASK03.kml"});

    const std::string kml = f.File("comp/task/KML/00007TASK03.kml");
    const std::string gpx = f.File("comp/task/GPX/00007TASK03.gpx");
    pugi::xml_document kml_doc, gpx_doc;
    ASSERT_TRUE(kml_doc.load_file(kml.c_str()));
    ASSERT_TRUE(gpx_doc.load_file(gpx.c_str()));
    const pugi::xml_node placemark = kml_doc.child("kml").child("Placemark");
    EXPECT_STREQ(placemark.attribute("id").value(), "Pilot7TASK03");
    // The same name as Pilot_Name but in UTF-8, which is how pugixml hands text back. The trailing
    // blanks are kept.
    const std::string utf8_name = "J\xC3\xA9r\xC3\xB4me & <Co>     ";
    EXPECT_EQ(std::string(placemark.child_value("name")), utf8_name);
    const pugi::xml_node trk = gpx_doc.child("gpx").child("trk");
    EXPECT_EQ(std::string(trk.child_value("name")), utf8_name);
    EXPECT_STREQ(trk.child_value("number"), "7");
    EXPECT_STREQ(trk.child_value("type"), "IGC");
    // The GPX times are the IGC file's B times, which are UTC.
    const std::string first_b = igc.substr(igc.find("\r\nB") + 3, 6);
    const std::string first_time = trk.child("trkseg").child("trkpt").child_value("time");
    // In a time such as 2005-07-25T10:15:30Z the clock part starts at index 11 and is 8 characters
    // long. The six IGC digits are joined with colons to match it.
    EXPECT_EQ(first_time.substr(11, 8),
              first_b.substr(0, 2) + ":" + first_b.substr(2, 2) + ":" + first_b.substr(4, 2));

    if (test::Have_Tool("xmllint")) {
        EXPECT_EQ(test::Xmllint(kml), "");
        EXPECT_EQ(test::Xmllint(gpx), "");
    }
    if (test::Have_Tool("gpsbabel")) {
        EXPECT_EQ(test::Gpsbabel_Points("kml", kml), b_records);
        EXPECT_EQ(test::Gpsbabel_Points("gpx", gpx), b_records);
    }
    if (test::Have_Tool("unzip")) {
        // With -Z1 unzip prints bare entry names, one to a line, so the whole output is the single
        // name and its line end.
        EXPECT_EQ(
            test::Run_Command("unzip -Z1 " + test::Quoted(f.File("comp/task/KMZ/00007TASK03.kmz")))
                .Text,
            "00007TASK03.kml\n");
    }
}

// A track whose first fix carries no new-segment flag (a Garmin track log
// that wrapped round): the IGC file is dated all the same, so gpsbabel takes
// it and the GPX built from it carries the flight's own date.
TEST(FanOut, ATrackWhoseFirstFixStartsNoSegmentGivesADatedIGCFile) {
    Fan_Out f;
    f.state.Create_GPX = "Y";
    // Second 491220930 is 5685 whole days after 1989-12-31, which is 2005-07-25, plus 36930
    // seconds, which is 10:15:30. The flag field is 0 in all three lines.
    f.dir.Write("work/trk0.csv", "-33.9,18.5,491220930,0,1234.9\r\n"
                                 "-33.90125,18.50211,491220931,0,1250\r\n"
                                 "-33.91,18.51,491220990,0,1300\r\n");
    EXPECT_EQ(f.Run(), std::vector<std::string>{});
    const std::string igc = f.File("comp/task/IGC/00007TASK03.IGC");
    const std::vector<std::string> lines = Split_Lines(f.Read("comp/task/IGC/00007TASK03.IGC"));
    const auto first_b = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.starts_with("B"); });
    // Both checks must stop the test, because the next one steps back two lines from the first B
    // record.
    ASSERT_NE(first_b, lines.end());
    ASSERT_GE(first_b - lines.begin(), 2);
    // The date line stands two lines above the first fix, with one other record between them. The
    // date is written as day, month and year.
    EXPECT_EQ(*(first_b - 2), "HFDTE250705");
    pugi::xml_document gpx;
    ASSERT_TRUE(gpx.load_file(f.File("comp/task/GPX/00007TASK03.gpx").c_str()));
    EXPECT_EQ(std::string(
                  gpx.child("gpx").child("trk").child("trkseg").child("trkpt").child_value("time"))
                  .substr(0, 10),
              "2005-07-25");

    // Placed after the checks that need no outside program, so those have run before gpsbabel is
    // asked for.
    QV_NEED_TOOL("gpsbabel");
    const test::Command_Output out =
        test::Run_Command("gpsbabel -t -i igc -f " + test::Quoted(igc) + " -o unicsv -F -");
    ASSERT_EQ(out.Status, 0) << out.Text;
    const std::vector<std::string> rows = Split_Lines(out.Text);
    // The track twice, by pressure and by GNSS altitude.
    ASSERT_EQ(rows.size(), 1u + 2u * 3u) << out.Text;
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_NE(rows[i].find("2005/07/25"), std::string::npos) << rows[i];
}

// The second run has a shorter track and another pilot, so anything left over from the first run
// would show as too many B records or as the old name.
TEST(FanOut, ASecondRunReplacesEveryFile) {
    Fan_Out f;
    f.state.Create_KML = "Y";
    f.state.Create_GPX = "Y";
    f.Run();
    const std::set<std::string> first = Files_Under(f.File("comp/task"));
    f.state.Current_Pilot.Pilot_Name = "SECOND RUN          ";
    const std::vector<std::string> lines = Split_Lines(f.Read("work/trk0.csv"));
    // The lines were split without their ends, so these are put back. Two fixes remain of the
    // five.
    f.dir.Write("work/trk0.csv", lines[0] + "\r\n" + lines[1] + "\r\n");
    f.Run();
    // The names depend on pilot number, task and date, none of which changed, so the second run
    // must leave the same set.
    EXPECT_EQ(Files_Under(f.File("comp/task")), first);
    for (const char* file : {"IGC/00007TASK03.IGC", "IGC/57P0071.igc"}) {
        int b_records = 0;
        for (const std::string& line : Split_Lines(f.Read(std::string("comp/task/") + file)))
            b_records += line[0] == 'B';
        EXPECT_EQ(b_records, 2) << file;
    }
    for (const char* file : {"KML/00007TASK03.kml", "GPX/00007TASK03.gpx"})
        EXPECT_NE(f.Read(std::string("comp/task/") + file).find("SECOND RUN"), std::string::npos)
            << file;
}

// A missing track does not stop the run. The IGC file is written empty, its short-named copy is
// made, and the KML and GPX files are still well-formed documents.
TEST(FanOut, AMissingTrackFileLeavesAnEmptyIGCFileAndTrackFilesWithoutFixes) {
    Fan_Out f;
    f.state.Create_KML = "Y";
    f.state.Create_GPX = "Y";
    f.track = f.File("work/none.csv");
    const std::vector<std::string> said = f.Run();
    EXPECT_EQ(said, std::vector<std::string>{" Could not read " + f.track});
    // What is returned to the caller is also what is shown in the list.
    EXPECT_EQ(f.t.list.Lines, said);
    EXPECT_EQ(f.Read("comp/task/IGC/00007TASK03.IGC"), "");
    EXPECT_TRUE(fs::exists(f.File("comp/task/IGC/57P0071.igc")));
    pugi::xml_document kml, gpx;
    EXPECT_TRUE(kml.load_file(f.File("comp/task/KML/00007TASK03.kml").c_str()));
    EXPECT_TRUE(gpx.load_file(f.File("comp/task/GPX/00007TASK03.gpx").c_str()));
    EXPECT_TRUE(gpx.child("gpx").child("trk").child("trkseg").child("trkpt").empty());
}

TEST(FanOut, AWriteThatFailsIsSaidAndLeavesNoHalfFile) {
    Fan_Out f;
    f.state.Create_KML = "Y";
    f.state.Create_GPX = "Y";
    // KML cannot be a folder, and the GPX file's place is taken by a folder.
    f.dir.Write("comp/task/KML", "a file where the folder should be");
    fs::create_directories(f.File("comp/task/GPX/00007TASK03.gpx"));
    const std::vector<std::string> said = f.Run();
    // The messages come in the order of the steps, KML before GPX, and each names the full path.
    EXPECT_EQ(said, (std::vector<std::string>{
                        " Could not make the folder " + f.File("comp/task/KML"),
                        " Could not write " + f.File("comp/task/GPX/00007TASK03.gpx")}));
    EXPECT_EQ(f.t.list.Lines, said);
    // The other steps ran; no temporary file was left behind.
    EXPECT_EQ(Files_Under(f.File("comp/task")),
              (std::set<std::string>{"IGC/", "KMZ/", "GPX/", "GPX/00007TASK03.gpx/", "KML",
                                     "task.csv", "IGC/00007TASK03.IGC",
                                     "IGC/2005-07-25-CAP   -TASK3-7.IGC", "IGC/57P0071.igc"}));
    // Without an archive there is nothing for the viewer to open.
    EXPECT_TRUE(f.t.launcher.Calls.empty());
    EXPECT_TRUE(f.t.prompter.Log.empty()); // nothing is asked of the operator
}

// Both switches are off, yet the KML, KMZ and GPX files are written. The two IGC copies are left
// out although their settings are on, and the extensions are in capitals, also for the entry
// inside the archive.
TEST(FanOut, TheWebVariantWritesItsFourFilesWhateverTheSettings) {
    Fan_Out f;
    f.state.Create_KML = "N";
    f.state.Create_GPX = "N";
    const std::string web = f.File("comp/WEB/task3");
    EXPECT_TRUE(
        CSVtoWEBTaskxxIGC(f.state, f.t.services, f.writer, f.colours, f.track, web).empty());
    EXPECT_EQ(Files_Under(web),
              (std::set<std::string>{"IGC/", "KML/", "KMZ/", "GPX/", "IGC/00007TASK03.IGC",
                                     "KML/00007TASK03.KML", "KMZ/00007TASK03.KMZ",
                                     "GPX/00007TASK03.GPX"}));
    EXPECT_EQ(Zip_Entries(web + "/KMZ/00007TASK03.KMZ"),
              std::vector<std::string>{"00007TASK03.KML"});
    // The task folder is untouched and no viewer starts.
    EXPECT_EQ(Files_Under(f.File("comp/task")), std::set<std::string>{"task.csv"});
    EXPECT_TRUE(f.t.launcher.Calls.empty());
}

// Three forms of one number: padded to five digits in the long file name (01234), as its four
// digits in the short name (57P12341) and without padding in the label.
TEST(FanOut, PilotNumbersAboveNineHundredNinetyNineKeepTheirDigits) {
    Fan_Out f;
    f.state.Current_Pilot.Pilot_Number = 1234;
    f.state.Create_KML = "Y";
    f.Run();
    EXPECT_TRUE(fs::exists(f.File("comp/task/IGC/01234TASK03.IGC")));
    EXPECT_TRUE(fs::exists(f.File("comp/task/IGC/57P12341.igc")));
    EXPECT_EQ(Track_Label(f.state), "Pilot1234TASK03");
}

} // namespace
} // namespace qv
