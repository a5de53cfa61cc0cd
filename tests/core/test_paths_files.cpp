/*
 * Checks the path lookup and the file helpers by what ends up on disk or in the returned value.
 * Tests that touch files build a small tree in their own Temp_Dir, call the helper, then read the
 * bytes back or count what is left. The writing tests cover the whole-file replace and the append,
 * including two processes at once, a full disk and links. Line splitting and name checking are
 * pure functions, run over tables of inputs.
 */
#include "core/files.h"
#include "core/paths.h"
#include "support/doubles.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

using test::Full_Disk;
using test::Temp_Dir;

TEST(Find_Existing, MatchesNamesWithoutRegardToCase) {
    Temp_Dir dir;
    dir.Write("task03/TASK.INI", "[TASK]\r\n");
    auto found = Find_Existing(dir.Str(), "TASK03/Task.ini");
    // Stops here when nothing is found, because reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(found.has_value());
    // The result carries the spelling on disk, not the one asked for.
    EXPECT_EQ(*found, dir.File("task03/TASK.INI"));
    // Backslashes from Windows settings work the same.
    EXPECT_EQ(Find_Existing(dir.Str(), "Task03\\task.ini"), found);
    EXPECT_FALSE(Find_Existing(dir.Str(), "TASK04/Task.ini").has_value());
    EXPECT_FALSE(Find_Existing(dir.File("missing"), "x").has_value());
}

TEST(Find_Existing, PrefersTheExactSpelling) {
    Temp_Dir dir;
    // The two names differ in case alone, so the file system must tell case apart for both to
    // exist.
    dir.Write("a/task.csv", "lower");
    dir.Write("a/TASK.csv", "upper");
    EXPECT_EQ(*Find_Existing(dir.Str(), "a/TASK.csv"), dir.File("a/TASK.csv"));
}

TEST(Resolve, KeepsExistingSpellingAndGivesNewNamesTheirOwn) {
    Temp_Dir dir;
    dir.Write("Task01/x.txt", "");
    // Task01 exists and keeps its spelling; the two parts after it do not, so they stay as asked.
    EXPECT_EQ(Resolve(dir.Str(), "TASK01/PILOTDATA/00017TRK.csv"),
              dir.File("Task01/PILOTDATA/00017TRK.csv"));
}

TEST(Is_Safe_File_Name, RefusesNamesThatLeaveTheFolder) {
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", " .. "})
        EXPECT_FALSE(Is_Safe_File_Name(bad)) << bad;
    for (const char* good : {"ABC123", "AB    ", "x.y"}) EXPECT_TRUE(Is_Safe_File_Name(good)) << good;
}

TEST(Write_File_Atomic, ReplacesWholeOrLeavesTheOldFile) {
    Temp_Dir dir;
    const std::string path = dir.File("f.txt");
    ASSERT_TRUE(Write_File_Atomic(path, "one\r\n"));
    // The second write meets an existing file; reading back only "two" shows it was replaced, not
    // added to.
    ASSERT_TRUE(Write_File_Atomic(path, "two\r\n"));
    EXPECT_EQ(*Read_File(path), "two\r\n");
    // A folder that does not exist: failure reported, nothing made.
    EXPECT_FALSE(Write_File_Atomic(dir.File("none/f.txt"), "x"));
    // No temporary file is left beside it.
    int n = 0;
    // The one entry is f.txt; a leftover temporary file or a "none" folder would make it two.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++n;
    EXPECT_EQ(n, 1);
}

TEST(Append_Text, TwoProcessesAppendingLeaveWholeLines) {
    Temp_Dir dir;
    const std::string path = dir.File("log.csv");
    // One repeated letter per process makes a torn or mixed line show by its letters or its
    // length.
    const std::string a = std::string(300, 'a') + "\r\n";
    const std::string b = std::string(300, 'b') + "\r\n";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const std::string& mine = child == 0 ? a : b;
    for (int i = 0; i < 1000; ++i) Append_Text(path, mine);
    // _exit runs no destructors or exit handlers, so the child leaves the shared folder alone and
    // never reaches the checks meant for the parent.
    if (child == 0) _exit(0);
    int status = 0;
    // Without the wait the file could be read before the child's last lines are in it.
    waitpid(child, &status, 0);
    auto lines = Read_Lines(path);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 2000u);
    for (const auto& l : *lines) ASSERT_TRUE(l == a.substr(0, 300) || l == b.substr(0, 300));
}

TEST(Split_Lines, TakesEveryLineEndOfWindowsAndUnixEditors) {
    using Lines = std::vector<std::string>;
    // A CR CR LF counts as one line end, but LF followed by CR counts as two, so "a\n\rb" has a
    // blank line in the middle.
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"", {}},
        {"a\rb\r", {"a", "b"}},                  // a lone CR (old Mac editors)
        {"a\r\r\nb\r\r\n", {"a", "b"}},          // CR CR LF: one line end, no stray CR
        {"a\r\rb", {"a", "", "b"}},              // a blank line of a CR file
        {"a\n\nb\r\n\r\nc", {"a", "", "b", "", "c"}}, // blank lines stay
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split_Lines(c.text), c.lines) << '"' << c.text << '"';
}

TEST(Read_File, PassesOverAByteOrderMark) {
    Temp_Dir dir;
    dir.Write("bom.csv", "\xEF\xBB\xBFone\r\ntwo\r\n");
    dir.Write("plain.csv", "\xEF\xBBone"); // not a mark: the bytes stay
    EXPECT_EQ(*Read_File(dir.File("bom.csv")), "one\r\ntwo\r\n");
    EXPECT_EQ(*Read_Lines(dir.File("bom.csv")), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(*Read_File(dir.File("plain.csv")), "\xEF\xBBone");
}

// What a failed append leaves: nothing of the record, and a record appended
// after it starts a line of its own.
TEST(Append_Text, AWriteStoppedByAFullDiskLeavesNoHalfRecord) {
    Temp_Dir dir;
    const std::string path = dir.File("XC_Score.csv");
    ASSERT_TRUE(Append_Text(path, "5,\"FIVE\",23.4\r\n"));
    const std::string before = *Read_File(path);
    {
        // The first record is 15 bytes long, so the limit is 19 and the next record stops inside
        // its second field.
        Full_Disk disk(before.size() + 4); // room for "77,\"" only
        EXPECT_FALSE(Append_Text(path, "77,\"SEVEN\",12.5\r\n"));
        EXPECT_EQ(*Read_File(path), before);
        EXPECT_FALSE(Append_Text(path, "77,\"SEVEN\",12.5\r\n")); // the disk is still full
        EXPECT_EQ(*Read_File(path), before);
    }
    // Runs after the scope of the full disk has ended, so this append must succeed.
    ASSERT_TRUE(Append_Text(path, "7,\"SEVEN\",12.5\r\n"));
    EXPECT_EQ(*Read_File(path), before + "7,\"SEVEN\",12.5\r\n");
}

TEST(Append_Text, StartsOnALineOfItsOwn) {
    Temp_Dir dir;
    const struct {
        const char* old;
        const char* expected;
    } cases[] = {
        {"77,\"SEV", "77,\"SEV\r\n7,1\r\n"}, // a fragment another program left
        {"a\r\n", "a\r\n7,1\r\n"},
        {"a\n", "a\n7,1\r\n"},
        {"a\r", "a\r7,1\r\n"},
        {"", "7,1\r\n"},
    };
    int n = 0;
    // Each case gets its own file, f0.csv to f4.csv, so no case sees another's bytes.
    for (const auto& c : cases) {
        const std::string name = "f" + std::to_string(n++) + ".csv";
        dir.Write(name, c.old);
        // Only the old text without a line end gets a CR LF put before the record; a lone CR
        // already counts as an end.
        ASSERT_TRUE(Append_Text(dir.File(name), "7,1\r\n"));
        EXPECT_EQ(dir.Read(name), c.expected) << '"' << c.old << '"';
    }
    ASSERT_TRUE(Append_Text(dir.File("new.csv"), "7,1\r\n"));
    EXPECT_EQ(dir.Read("new.csv"), "7,1\r\n");
}

TEST(Write_File_Atomic, ALinkStaysALinkAndItsTargetIsReplaced) {
    Temp_Dir dir;
    dir.Write("shared/qv.ini", "old\r\n");
    std::filesystem::create_directories(dir.File("comp"));
    // A relative link is resolved from its own folder, so from comp this leads to shared/qv.ini.
    std::filesystem::create_symlink("../shared/qv.ini", dir.File("comp/link1"));
    std::filesystem::create_symlink("link1", dir.File("comp/qv.ini")); // a chain of two
    ASSERT_TRUE(Write_File_Atomic(dir.File("comp/qv.ini"), "new\r\n"));
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the shared one old.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("comp/qv.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("comp/link1")));
    EXPECT_EQ(dir.Read("shared/qv.ini"), "new\r\n");
    // A link to a file not there yet makes that file.
    std::filesystem::create_symlink("made.ini", dir.File("comp/dangling.ini"));
    ASSERT_TRUE(Write_File_Atomic(dir.File("comp/dangling.ini"), "x"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("comp/dangling.ini")));
    EXPECT_EQ(dir.Read("comp/made.ini"), "x");
}

} // namespace
} // namespace qv
