// KML track, task and turnpoint documents and their KMZ archives: golden
// bytes from the fixture flight, track and task; what outside readers make
// of them (xmllint, gpsbabel, pugixml, libzip); the viewer's start.
#include "core/files.h"
#include "export_fixture.h"
#include "formats/kml_writer.h"
#include "formats/kmz.h"

#include <pugixml.hpp>
#include <zip.h>

#include <filesystem>
#include <set>

namespace qv {
namespace {

using test::Expect_Golden;
using test::Export_Competition;
using test::Fixture;
namespace fs = std::filesystem;

// The entries of a zip archive; empty when it does not open.
std::vector<std::string> Zip_Entries(const std::string& path, std::string* first_entry = nullptr) {
    // Stays empty for a file that is no zip archive. In that case, or when the archive has no
    // entries, first_entry is left as it was, so callers check the names as well.
    std::vector<std::string> names;
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!z) return names;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    // The names are copied into strings here because libzip owns the originals and they must not
    // be used after zip_close.
    for (zip_int64_t i = 0; i < n; ++i)
        names.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    if (first_entry && n > 0) {
        zip_stat_t st;
        zip_stat_index(z, 0, 0, &st);
        zip_file_t* f = zip_fopen_index(z, 0, 0);
        // The uncompressed size from zip_stat_index sets the length first, since zip_fread writes
        // into a buffer that must already be large enough.
        first_entry->resize(st.size);
        zip_fread(f, first_entry->data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return names;
}

TEST(KMLTrack, FromTheFixtureFlightAndTrackByteForByte) {
    // One picker serves both writes, and its colours run on as a sequence, so keep the flight
    // before the track: the order bears on the colour in the second golden file.
    Track_Colour_Picker colours;
    std::string igc_kml;
    const KML_Result igc = Write_IGC_KML(Fixture("flight.igc"), igc_kml, "Pilot7TASK03",
                                         "Pilot7TASK03", "JOHN SMITH          ", colours);
    // B records before the first G record only; H, C and L lines pass.
    EXPECT_EQ(igc.Fixes, 5);
    EXPECT_TRUE(igc.Complete);
    Expect_Golden(igc_kml, "flight.kml");

    std::string track_kml;
    const KML_Result track =
        Write_Track_KML(Fixture("track.csv"), track_kml, "track", "track", "track", colours);
    EXPECT_EQ(track.Fixes, 5);
    Expect_Golden(track_kml, "track.kml");
}

TEST(KMLTrack, FirstFixPlacesTheViewAndAltitudesFollowTheIGCRules) {
    Track_Colour_Picker colours;
    std::string kml;
    Write_IGC_KML(Fixture("flight.igc"), kml, "a", "b", "c", colours);
    // Pressure altitude 00000: the GNSS altitude 1234 is taken, range 2234.
    EXPECT_NE(kml.find("   <range>2234</range>\r\n"), std::string::npos);
    // Near the equator no exponent: xsd:decimal and KML readers want none.
    EXPECT_NE(kml.find(" -0.0000166666666666667,0,1234\r\n"), std::string::npos);
    // 4612345S 00712345W; a negative pressure altitude is kept.
    EXPECT_NE(kml.find(" -7.20575,-46.20575,-12\r\n"), std::string::npos);
}

// An empty source is no error for the writer. It leaves out the coordinates altogether but still
// closes its elements, so that the result parses.
TEST(KMLTrack, WithoutFixesTheDocumentStaysWellFormed) {
    Track_Colour_Picker colours;
    std::string kml;
    EXPECT_EQ(Write_IGC_KML("", kml, "Pilot1TASK01", "Pilot1TASK01", "X", colours).Fixes, 0);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(kml.c_str()));
    EXPECT_EQ(kml.find("coordinates"), std::string::npos);
}

TEST(KMLTrack, ABrokenRecordEndsTheTrackWithAClosedDocument) {
    Track_Colour_Picker colours;
    std::string kml;
    // A date line that is no date plays no part in a KML track.
    const KML_Result r = Write_IGC_KML("HFDTE250705\r\nB1000004612345S00712345WA0001201300\r\n"
                                       "HFDTE999999\r\nB1000054612345S00712345WA0001201300\r\n"
                                       "B10000546\r\nB1000104612345S00712345WA0001201300\r\n",
                                       kml, "a", "a", "a", colours);
    // The fixes at 10:00:00 and 10:00:05 count. The bad date line between them is passed over,
    // unlike in Read_IGC_Fixes, where it stops the read; the short B record does stop it, so the
    // good one after it is not counted.
    EXPECT_EQ(r.Fixes, 2);
    EXPECT_FALSE(r.Complete);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(kml.c_str()));
}

TEST(KMLTrack, ColoursContinueOneSequenceThatStartsAlikeEveryTime) {
    // Two pickers made the same way and drawn from in step must agree, which rules out a seed
    // taken from the time or from state shared between pickers.
    Track_Colour_Picker first_run, second_run;
    std::vector<std::string> a, b;
    for (int i = 0; i < 8; ++i) {
        a.emplace_back(first_run.Pick_Track_Colour());
        b.emplace_back(second_run.Pick_Track_Colour());
    }
    EXPECT_EQ(a, b);
    // A picker that gave one colour every time would pass the comparison above, so at least three
    // different ones are asked for among the eight.
    EXPECT_GT(std::set<std::string>(a.begin(), a.end()).size(), 2u);
    Track_Colour_Picker sequence;
    for (int i = 0; i < 10000; ++i) {
        const double r = sequence.Next();
        // The range includes 0 and excludes 1. As an ASSERT it ends the test at the first bad
        // value instead of reporting up to 10,000 of them.
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(KMLTrack, OutsideNamesAreEscapedAndReadBackWhole) {
    Track_Colour_Picker colours;
    std::string kml;
    // The bytes E9 and F4 are accented letters in a single-byte encoding. They must come out as
    // the UTF-8 pairs C3 A9 and C3 B4, while &, < and > have to be escaped in the file.
    const std::string name = "J\xE9r\xF4me & <Co> \"x\"";
    Write_IGC_KML(Fixture("flight.igc"), kml, "id&<", "desc>", name, colours);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kml.c_str()));
    const pugi::xml_node placemark = doc.child("kml").child("Placemark");
    // pugixml has already turned the entities back into characters, so the name is compared as a
    // reader would see it, not as it stands in the file.
    EXPECT_STREQ(placemark.child_value("name"), "J\xC3\xA9r\xC3\xB4me & <Co> \"x\"");
    EXPECT_STREQ(placemark.attribute("id").value(), "id&<");
}

TEST(KMLTrack, FilesAreReadByOutsideReaders) {
    QV_NEED_TOOL("xmllint");
    QV_NEED_TOOL("gpsbabel");
    Export_Competition c;
    Track_Colour_Picker colours;
    const std::string kml = c.File("flight.kml");
    // Goes from file to file this time, because the outside tools need a document on disk.
    EXPECT_EQ(Convert_IGC_To_KML(c.File("comp/flight.igc"), kml, "a", "b", "c", colours).Fixes, 5);
    EXPECT_EQ(test::Xmllint(kml), "");
    EXPECT_EQ(test::Gpsbabel_Points("kml", kml), 5);
    const std::string track_kml = c.File("track.kml");
    Convert_Track_To_KML(c.File("comp/track.csv"), track_kml, "a", "b", "c", colours);
    EXPECT_EQ(test::Xmllint(track_kml), "");
    EXPECT_EQ(test::Gpsbabel_Points("kml", track_kml), 5);
}

TEST(KMLTrack, ASourceThatCannotBeReadWritesNothing) {
    Export_Competition c;
    Track_Colour_Picker colours;
    EXPECT_FALSE(
        Convert_IGC_To_KML(c.File("none.igc"), c.File("x.kml"), "a", "b", "c", colours).Written);
    // No empty or half document may be left where the KML would have gone.
    EXPECT_FALSE(fs::exists(c.File("x.kml")));
}

// ---- KMZ

TEST(KMZ, OneEntryUnderTheBareNameReplacingAnOldArchive) {
    Export_Competition c;
    // The file's name on disk is in upper case and the call below asks for TASK2.kml. The entry
    // must take the name from the disk, without its folders.
    c.dir.Write("deep/er/folder/TASK2.KML", "<kml/>\r\n");
    const std::string kmz = c.File("out/TASK2.KMZ");
    fs::create_directories(c.File("out"));
    // Opening this as an archive would fail, so the new one has to be written from nothing and not
    // added to what is there.
    c.dir.Write("out/TASK2.KMZ", "an old archive that is not even a zip file");
    // The name is matched without regard to case.
    EXPECT_EQ(Create_Zip(c.File("deep/er/folder"), "TASK2.kml", kmz, &c.t.prompter), "");
    std::string entry;
    EXPECT_EQ(Zip_Entries(kmz, &entry), std::vector<std::string>{"TASK2.KML"});
    EXPECT_EQ(entry, "<kml/>\r\n");
    // Nothing else is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(c.File("out")), fs::directory_iterator()), 1);
    if (test::Have_Tool("unzip")) {
        const test::Command_Output listing = test::Run_Command("unzip -Z1 " + test::Quoted(kmz));
        EXPECT_EQ(listing.Text, "TASK2.KML\n");
    }
}

TEST(KMZ, AMissingFileIsSaidAndLeavesTheOldArchive) {
    Export_Competition c;
    c.dir.Write("a/x.kml", "<kml/>");
    const std::string kmz = c.File("a/x.kmz");
    // The first archive has to exist before the failing call, as its bytes are what must survive.
    ASSERT_EQ(Create_Zip(c.File("a"), "x.kml", kmz, nullptr), "");
    const std::string before = c.Read("a/x.kmz");
    const std::string said = Create_Zip(c.File("a"), "missing.kml", kmz, &c.t.prompter);
    EXPECT_NE(said.find("  Error in Create_Zip  "), std::string::npos);
    // The text that is returned is also shown, once, when a prompter is given. The calls with
    // nullptr only return it.
    EXPECT_EQ(c.t.prompter.Texts(), std::vector<std::string>{said});
    EXPECT_EQ(c.Read("a/x.kmz"), before);
    // A folder that does not exist: no archive, no half file.
    EXPECT_NE(Create_Zip(c.File("a"), "x.kml", c.File("nowhere/x.kmz"), nullptr), "");
    // Create_Zip does not make the target's folder.
    EXPECT_FALSE(fs::exists(c.File("nowhere")));
}

// An archive path that is a symbolic link (a chain of two, one relative)
// stays a link: the file it leads to gets the new archive.
TEST(KMZ, ALinkedArchiveStaysALink) {
    Export_Competition c;
    c.dir.Write("k/t.kml", "<kml/>");
    c.dir.Write("shared/t.kmz", "an old archive");
    fs::create_symlink(c.File("shared/t.kmz"), c.File("k/link1"));
    // A relative link is resolved from the folder it lies in, k, and not from the current
    // directory. The way is t.kmz to link1 to shared/t.kmz.
    fs::create_symlink("link1", c.File("k/t.kmz"));
    EXPECT_EQ(Create_Zip(c.File("k"), "t.kml", c.File("k/t.kmz"), nullptr), "");
    // Replacing the path by a rename would turn the link into a plain file and leave the shared
    // archive old, so both links and the content at the far end are checked.
    EXPECT_TRUE(fs::is_symlink(c.File("k/t.kmz")));
    EXPECT_TRUE(fs::is_symlink(c.File("k/link1")));
    std::string entry;
    EXPECT_EQ(Zip_Entries(c.File("shared/t.kmz"), &entry), std::vector<std::string>{"t.kml"});
    EXPECT_EQ(entry, "<kml/>");
    EXPECT_EQ(std::distance(fs::directory_iterator(c.File("shared")), fs::directory_iterator()),
              1); // no temporary file left beside it
}

TEST(KMZ, TheCurrentDirectoryStays) {
    Export_Competition c;
    c.dir.Write("k/t.kml", "<kml/>");
    // The current directory belongs to the whole process, so a change made while zipping would
    // move the relative paths of all other code.
    const fs::path before = fs::current_path();
    EXPECT_EQ(Create_Zip(c.File("k"), "t.kml", c.File("k/t.kmz"), nullptr), "");
    EXPECT_EQ(fs::current_path(), before);
}

// ---- viewer

TEST(EarthGoogle, StartsOnlyWhenSwitchedOnWithTheWholePathAsOneArgument) {
    Export_Competition c;
    // The blanks around the path must be trimmed and the one inside it kept, since it is part of
    // the program's name.
    c.state.Earth_Google_Exe = "  /opt/google earth/googleearth  ";
    c.state.Use_Earth_Google = "N";
    // Being switched off is not a failure: the answer is true and nothing is launched.
    EXPECT_TRUE(Start_Earth_Google(c.state, c.t.services, "/a b/x.kmz"));
    EXPECT_TRUE(c.t.launcher.Calls.empty());
    c.state.Use_Earth_Google = "Y";
    EXPECT_TRUE(Start_Earth_Google(c.state, c.t.services, "/a b/x.kmz"));
    ASSERT_EQ(c.t.launcher.Calls.size(), 1u);
    EXPECT_EQ(c.t.launcher.Calls[0].Program, "/opt/google earth/googleearth");
    // The path has a blank in it and must still arrive as a single argument.
    EXPECT_EQ(c.t.launcher.Calls[0].Arguments, std::vector<std::string>{"/a b/x.kmz"});
    // From here the launcher reports failure, which has to reach the caller as false.
    c.t.launcher.Result = false;
    EXPECT_FALSE(Start_Earth_Google(c.state, c.t.services, "/x.kmz"));
}

// ---- task and turnpoint exports

TEST(KMLExports, TaskTaskPointsAndTurnpointsByteForByte) {
    Export_Competition c;
    // With the viewer switched on, each export also makes one launcher call, and these are counted
    // further down.
    c.state.Use_Earth_Google = "Y";
    c.state.Earth_Google_Exe = "earth";
    Export_Task_KML(c.state, c.t.services);
    Export_Task2_KML(c.state, c.t.services);
    Export_Turnpoints_KML(c.state, c.t.services);
    Expect_Golden(c.Read("comp/task/TASK.KML"), "TASK.KML");
    Expect_Golden(c.Read("comp/task/TASK2.KML"), "TASK2.KML");
    // The three blanks of the id are in the file names too.
    Expect_Golden(c.Read("comp/CAP   .KML"), "CAP.KML");
    const std::string task_kml = c.File("comp/task/TASK.KML");
    const std::string task2_kml = c.File("comp/task/TASK2.KML");
    const std::string tp_kml = c.File("comp/CAP   .KML");
    const std::string tp_kmz = c.File("comp/CAP   .KMZ");
    // The messages come in the order of the three exports. The task messages name the KML file
    // alone, the turnpoint message both files.
    EXPECT_EQ(c.t.prompter.Texts(),
              (std::vector<std::string>{"KML and KMZ " + task_kml + " created ",
                                        "KML and KMZ " + task2_kml + " created ",
                                        "KML and KMZ " + tp_kml + " " + tp_kmz + " created "}));
    // Must hold before Calls[2] is looked at.
    ASSERT_EQ(c.t.launcher.Calls.size(), 3u);
    // The viewer is given the KMZ archive, not the KML file.
    EXPECT_EQ(c.t.launcher.Calls[2].Arguments, std::vector<std::string>{tp_kmz});
    EXPECT_EQ(Zip_Entries(c.File("comp/task/TASK.KMZ")), std::vector<std::string>{"TASK.KML"});
    EXPECT_EQ(Zip_Entries(c.File("comp/task/TASK2.KMZ")), std::vector<std::string>{"TASK2.KML"});
    EXPECT_EQ(Zip_Entries(tp_kmz), std::vector<std::string>{"CAP   .KML"});
    if (test::Have_Tool("xmllint")) {
        for (const std::string& f : {task_kml, task2_kml, tp_kml})
            EXPECT_EQ(test::Xmllint(f), "");
    }
}

TEST(KMLExports, ATaskFolderWithOrWithoutItsClosingSeparatorGivesTheSameFiles) {
    Export_Competition c;
    // Adds the separator to a folder the other tests use without one. The golden file is the same
    // one, so neither the path nor the content may change.
    c.state.Task_Directory += "/";
    Export_Task_KML(c.state, c.t.services);
    Expect_Golden(c.Read("comp/task/TASK.KML"), "TASK.KML");
    EXPECT_EQ(Zip_Entries(c.File("comp/task/TASK.KMZ")), std::vector<std::string>{"TASK.KML"});
}

TEST(KMLExports, WithoutALoadedTaskOnlyTheMessage) {
    Export_Competition c;
    c.state.Task_Loaded = False_Flag;
    Export_Task_KML(c.state, c.t.services);
    Export_Task2_KML(c.state, c.t.services);
    // One message for each of the two exports, with the same words.
    EXPECT_EQ(c.t.prompter.Texts(),
              std::vector<std::string>(2, "You have to load a Task first. Setup/Task/Load "));
    EXPECT_FALSE(fs::exists(c.File("comp/task/TASK.KML")));
    EXPECT_FALSE(fs::exists(c.File("comp/task/TASK2.KML")));
}

TEST(KMLExports, AMissingTaskFileIsSaidAndTheDocumentStaysWellFormed) {
    Export_Competition c;
    // The task still counts as loaded in the state while its file is gone, so the export starts
    // and meets the problem on the way.
    fs::remove(c.File("comp/task/task.csv"));
    Export_Task2_KML(c.state, c.t.services);
    const std::string problem = " Problem with the " + c.File("comp/task/task.csv") + " file";
    // Only the first message is compared; others may follow it.
    EXPECT_EQ(c.t.prompter.Texts().at(0), problem);
    pugi::xml_document doc;
    // The document is written in spite of the problem, with its elements closed.
    EXPECT_TRUE(doc.load_file(c.File("comp/task/TASK2.KML").c_str()));
}

TEST(KMLExports, WebTaskAndEmptyTurnpointFile) {
    Export_Competition c;
    c.state.Task_Loaded = False_Flag; // the web builder loads each task without this flag
    fs::create_directories(c.File("web/task3"));
    EXPECT_TRUE(Export_Web_Task_KML(c.state, c.t.services, c.File("web/task3")));
    // The task-points layout.
    EXPECT_EQ(c.Read("web/task3/TASK.KML"), Fixture("golden/TASK2.KML"));
    EXPECT_EQ(Zip_Entries(c.File("web/task3/TASK.KMZ")), std::vector<std::string>{"TASK.KML"});
    // The web export runs without a word to the user when all goes well; its return value tells
    // the outcome.
    EXPECT_TRUE(c.t.prompter.Texts().empty());

    // The file is there but empty, which is a different case from a missing one: a document
    // without turnpoints is still written.
    c.dir.Write("comp/turnpoints.csv", "");
    Export_Turnpoints_KML(c.state, c.t.services);
    const std::vector<std::string> lines = Split_Lines(c.Read("comp/CAP   .KML"));
    // Only the opening and closing lines are left. The ASSERT protects the two indexes below.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], "</Folder>");
    EXPECT_EQ(lines[7], "</kml>");
}

TEST(KMLExports, AMissingTurnpointFileIsSaidAndNothingWritten) {
    Export_Competition c;
    // The state names a file that does not exist. The message must repeat this path after its line
    // break, whose two characters are in the order LF, CR.
    c.state.Turnpoint_File = c.File("comp/none.csv");
    Export_Turnpoints_KML(c.state, c.t.services);
    EXPECT_EQ(
        c.t.prompter.Texts(),
        std::vector<std::string>{" Problem with turnpoint data file conversion to KML using \n\r" +
                                 c.state.Turnpoint_File});
    EXPECT_FALSE(fs::exists(c.File("comp/CAP   .KML")));
}

} // namespace
} // namespace qv
