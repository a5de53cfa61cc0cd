#include "core/files.h"
#include "core/paths.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

using test::Temp_Dir;

TEST(Find_Existing, MatchesNamesWithoutRegardToCase) {
    Temp_Dir dir;
    dir.Write("task03/TASK.INI", "[TASK]\r\n");
    auto found = Find_Existing(dir.Str(), "TASK03/Task.ini");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, dir.File("task03/TASK.INI"));
    // Backslashes from Windows settings work the same.
    EXPECT_EQ(Find_Existing(dir.Str(), "Task03\\task.ini"), found);
    EXPECT_FALSE(Find_Existing(dir.Str(), "TASK04/Task.ini").has_value());
    EXPECT_FALSE(Find_Existing(dir.File("missing"), "x").has_value());
}

TEST(Find_Existing, PrefersTheExactSpelling) {
    Temp_Dir dir;
    dir.Write("a/task.csv", "lower");
    dir.Write("a/TASK.csv", "upper");
    EXPECT_EQ(*Find_Existing(dir.Str(), "a/TASK.csv"), dir.File("a/TASK.csv"));
}

TEST(Resolve, KeepsExistingSpellingAndGivesNewNamesTheirOwn) {
    Temp_Dir dir;
    dir.Write("Task01/x.txt", "");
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
    ASSERT_TRUE(Write_File_Atomic(path, "two\r\n"));
    EXPECT_EQ(*Read_File(path), "two\r\n");
    // A folder that does not exist: failure reported, nothing made.
    EXPECT_FALSE(Write_File_Atomic(dir.File("none/f.txt"), "x"));
    // No temporary file is left beside it.
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++n;
    EXPECT_EQ(n, 1);
}

TEST(Append_Text, TwoProcessesAppendingLeaveWholeLines) {
    Temp_Dir dir;
    const std::string path = dir.File("log.csv");
    const std::string a = std::string(300, 'a') + "\r\n";
    const std::string b = std::string(300, 'b') + "\r\n";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    const std::string& mine = child == 0 ? a : b;
    for (int i = 0; i < 1000; ++i) Append_Text(path, mine);
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    auto lines = Read_Lines(path);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 2000u);
    for (const auto& l : *lines) ASSERT_TRUE(l == a.substr(0, 300) || l == b.substr(0, 300));
}

TEST(Split_Lines, TakesCrLfAndLf) {
    EXPECT_EQ(Split_Lines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Split_Lines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(Split_Lines("").empty());
}

} // namespace
} // namespace qv
