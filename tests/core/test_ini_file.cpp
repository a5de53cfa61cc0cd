/*
 * Checks an INI document held in memory and the functions that read and write one on disk.
 * Ini_Document is built from the bytes of a file, answers lookups, changes single values and gives
 * its bytes back, so most rules are tested on plain strings without a file. The file tests then
 * work in a temporary folder and cover what only a disk can show: a missing file, a name in
 * another letter case, a write that fails, and several writes made at once.
 */
#include "core/files.h"
#include "core/ini_file.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qv {
namespace {

using test::Temp_Dir;

// Two tests share this text, the lookups and the listing of entries, so a line added here can
// change the expected list as well. The order counts: the first DUP and the first [QVGPS] are the
// ones that win, and the last line must stay without a line end.
const std::string Sample = "; hand-made\r\n"
                           "KEY=before any section\r\n"
                           "[QVGPS]\r\n"
                           "SCORE_A_COMP=Y\r\n"
                           "  TimeZone  =   3  \r\n"
                           "EMPTY=\r\n"
                           "no equals sign\r\n"
                           "DUP=first\r\n"
                           "DUP=second\r\n"
                           "\r\n"
                           "[ race ]\r\n"
                           "RACE_PATH = C:\\RACE\\ \t\r\n"
                           "A=B=C\r\n"
                           "[QVGPS]\r\n"
                           "HIDDEN=later section of the same name\r\n"
                           "[LAST]\r\n"
                           "END=no line end";

TEST(Ini_Document, LooksKeysUp) {
    struct Case {
        const char* section;
        const char* key;
        const char* default_value;
        const char* expected;
    };
    const Case cases[] = {
        {"QVGPS", "SCORE_A_COMP", "N", "Y"},
        {"qvgps", "score_a_comp", "N", "Y"},      // names without regard to case
        {"QVGPS", "TIMEZONE", "2", "3"},          // blanks around key and value
        {"QVGPS", "EMPTY", "x", ""},              // present but empty
        {"QVGPS", "MISSING", "  dflt  ", "dflt"}, // the default, trimmed
        {"NOSECTION", "SCORE_A_COMP", "N", "N"},  // missing section
        {"QVGPS", "no equals sign", "d", "d"},    // not a key line
        {"QVGPS", "DUP", "", "first"},            // the first of duplicates
        {"QVGPS", "HIDDEN", "d", "d"},            // the first of duplicate sections
        {"QVGPS", "KEY", "d", "d"},               // lines before any section
        {"RACE", "RACE_PATH", "", "C:\\RACE\\"},  // "[ race ]", tab trimmed
        {"RACE", "A", "", "B=C"},                 // the first "=" splits
        {"RACE", "SCORE_A_COMP", "d", "d"},       // keys belong to their section
        {"LAST", "END", "", "no line end"},
    };
    const Ini_Document doc(Sample);
    for (const auto& c : cases)
        EXPECT_EQ(doc.Get_Value(c.section, c.key, c.default_value), c.expected)
            << c.section << "/" << c.key;
}

TEST(Ini_Document, CutsValuesAndDefaultsTo255Characters) {
    const std::string long_value(300, 'v');
    // The value is 300 characters long in the document and only the lookup result is held to 255.
    // The default goes through the same cut, so a caller never gets a longer text either way.
    const Ini_Document doc("[S]\r\nK=" + long_value + "\r\n");
    EXPECT_EQ(doc.Get_Value("S", "K", ""), std::string(255, 'v'));
    EXPECT_EQ(doc.Get_Value("S", "MISSING", std::string(300, 'd')), std::string(255, 'd'));
}

TEST(Ini_Document, SetsValuesKeepingEveryOtherByte) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // Each case compares the whole file, so a byte changed elsewhere fails too. Only the line of
    // the key is rewritten: "Max_Speed = 80" becomes "Max_Speed=90", losing the blanks around the
    // equals sign, while "A = 1 " keeps its own and MAX_SPEED in [TASK] stays 9. New lines take
    // the line end the file already uses, and a last line without one gets it first, or the new
    // text would run on from it.
    const Case cases[] = {
        {"replace in place, key keeps its spelling",
         "; c\r\n[COMP]\r\nA = 1 \r\nMax_Speed = 80\r\nB=2\r\n[TASK]\r\nMAX_SPEED=9\r\n", "comp",
         "MAX_SPEED", "90",
         "; c\r\n[COMP]\r\nA = 1 \r\nMax_Speed=90\r\nB=2\r\n[TASK]\r\nMAX_SPEED=9\r\n"},
        {"new key after the section's last line, before the blank line",
         "[COMP]\r\nA=1\r\n\r\n[TASK]\r\nT=1\r\n", "COMP", "B", "2",
         "[COMP]\r\nA=1\r\nB=2\r\n\r\n[TASK]\r\nT=1\r\n"},
        {"new key in the last section, file without a final line end", "[A]\r\nX=1", "A", "Y", "2",
         "[A]\r\nX=1\r\nY=2\r\n"},
        {"new key in an empty section", "[A]\r\n[B]\r\n", "a", "K", "v", "[A]\r\nK=v\r\n[B]\r\n"},
        {"new section at the end", "[A]\r\nX=1\r\n", "B", "K", "v", "[A]\r\nX=1\r\n[B]\r\nK=v\r\n"},
        {"new section after a last line without line end", "[A]\r\nX=1", "B", "K", "v",
         "[A]\r\nX=1\r\n[B]\r\nK=v\r\n"},
        {"a file with LF line ends keeps them", "[A]\nX=1\n", "B", "K", "v",
         "[A]\nX=1\n[B]\nK=v\n"},
        {"LF file, new key", "[A]\nX=1\n[C]\n", "A", "Y", "", "[A]\nX=1\nY=\n[C]\n"},
        {"a CR file keeps its CRs and every key", "[A]\rX=1\rZ=3\r[C]\r", "A", "Y", "2",
         "[A]\rX=1\rZ=3\rY=2\r[C]\r"},
        {"CR file, key replaced in place", "[A]\rX=1\rZ=3\r", "A", "Z", "4", "[A]\rX=1\rZ=4\r"},
        {"CR file, new section after a last line without line end", "[A]\rX=1", "B", "K", "v",
         "[A]\rX=1\r[B]\rK=v\r"},
        {"a CR CR LF file gets CR LF for its new lines", "[A]\r\r\nX=1\r\r\n", "A", "Y", "2",
         "[A]\r\r\nX=1\r\r\nY=2\r\n"},
        {"CR CR LF file, value replaced without a stray CR", "[A]\r\r\nX=1\r\r\n", "A", "X", "5",
         "[A]\r\r\nX=5\r\r\n"},
        {"an empty file gets CR LF", "", "QVGPS", "SCORE_A_COMP", "Y",
         "[QVGPS]\r\nSCORE_A_COMP=Y\r\n"},
        {"the first of duplicate keys is the one written", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", "3",
         "[A]\r\nK=3\r\nK=2\r\n"},
    };
    for (const auto& c : cases) {
        Ini_Document doc(c.before);
        doc.Set_Value(c.section, c.key, c.value);
        EXPECT_EQ(doc.Bytes(), c.after) << c.name;
        // The value is read back from the same document, so a lookup after a change must see the
        // new text and not what was there at construction. No case writes "?", which makes a key
        // that was not found stand out.
        EXPECT_EQ(doc.Get_Value(c.section, c.key, "?"), c.value) << c.name;
    }
}

TEST(Ini_Document, ListsTheEntriesALookupFinds) {
    const auto entries = Ini_Document(Sample).Entries();
    std::vector<std::string> seen;
    for (const auto& e : entries)
        seen.push_back(e.Section + "/" + e.Key + "=" + e.Value);
    // The list keeps the order of the file and the spelling of its names, as in TimeZone and race,
    // with blanks trimmed. What a lookup cannot reach is left out: the line before any section,
    // the one without an equals sign, the second DUP and the whole second [QVGPS].
    EXPECT_EQ(seen, (std::vector<std::string>{"QVGPS/SCORE_A_COMP=Y", "QVGPS/TimeZone=3",
                                              "QVGPS/EMPTY=", "QVGPS/DUP=first",
                                              "race/RACE_PATH=C:\\RACE\\", "race/A=B=C",
                                              "LAST/END=no line end"}));
    // Sections and keys match whatever their letter case: the first one stays.
    const auto twice = Ini_Document("[A]\r\nk=1\r\n[a]\r\nk=2\r\n").Entries();
    // Stops the test on an empty list, before the next line would index into it.
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].Value, "1");
}

TEST(Ini_File, MissingFileGivesTheDefaultAndAWriteCreatesIt) {
    Temp_Dir dir;
    const std::string path = dir.File("qv.ini");
    EXPECT_FALSE(Find_Ini_File(path));
    // Reading does not need the file: the default comes back, trimmed as in a lookup that finds no
    // key.
    EXPECT_EQ(Read_Ini_Value(path, "QVGPS", "TIMEZONE", " 2 "), "2");
    ASSERT_TRUE(Write_Ini_Value(path, "QVGPS", "TIMEZONE", "3"));
    EXPECT_EQ(dir.Read("qv.ini"), "[QVGPS]\r\nTIMEZONE=3\r\n");
    EXPECT_EQ(Read_Ini_Value(path, "qvgps", "timezone", "2"), "3");
}

TEST(Ini_File, MatchesTheFileNameWithoutRegardToCase) {
    Temp_Dir dir;
    dir.Write("TASK01/TASK.INI", "[TIME]\r\nTASK=1\r\n");
    // The name differs from TASK.INI only in letter case. On a file system that tells the two
    // apart, a plain open would miss the file, the read would give "0" and the write would make a
    // second one.
    const std::string asked = dir.File("TASK01/Task.ini");
    EXPECT_EQ(Read_Ini_Value(asked, "TIME", "TASK", "0"), "1");
    ASSERT_TRUE(Write_Ini_Value(asked, "TIME", "TASK", "2"));
    // The existing file was edited, no second one made beside it.
    EXPECT_EQ(dir.Read("TASK01/TASK.INI"), "[TIME]\r\nTASK=2\r\n");
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path() / "TASK01"))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(Ini_File, AWriteThatCannotBeMadeReportsFailure) {
    Temp_Dir dir;
    // A folder that does not exist: nothing is made, failure is reported.
    EXPECT_FALSE(Write_Ini_Value(dir.File("nofolder/qv.ini"), "QVGPS", "K", "v"));
    // The failed write must not leave the missing folder behind either.
    EXPECT_FALSE(std::filesystem::exists(dir.File("nofolder")));
    // A folder where the file should be.
    std::filesystem::create_directory(dir.File("COMP.INI"));
    EXPECT_FALSE(Write_Ini_Value(dir.File("COMP.INI"), "COMP", "AUTO_TASK", "01"));
    EXPECT_FALSE(Write_Ini_Values("", {{"A", "B", "C"}}));
}

TEST(Ini_File, SeveralWritesLeaveWhatSingleWritesWould) {
    Temp_Dir dir;
    dir.Write("a.ini", "[X]\r\nK=1\r\n");
    dir.Write("b.ini", "[X]\r\nK=1\r\n");
    // The order is the point: X, then a new section Y, then X again. The last entry must still
    // land under [X], above the [Y] that was added in between.
    const std::vector<Ini_Entry> entries{{"X", "K", "2"}, {"Y", "A", "1"}, {"X", "B", "3"}};
    ASSERT_TRUE(Write_Ini_Values(dir.File("a.ini"), entries));
    for (const auto& e : entries)
        ASSERT_TRUE(Write_Ini_Value(dir.File("b.ini"), e.Section, e.Key, e.Value));
    EXPECT_EQ(dir.Read("a.ini"), "[X]\r\nK=2\r\nB=3\r\n[Y]\r\nA=1\r\n");
    // The line above pins the exact bytes; this one ties the batch to the single writes, so the
    // two ways cannot drift apart.
    EXPECT_EQ(dir.Read("a.ini"), dir.Read("b.ini"));
}

} // namespace
} // namespace qv
