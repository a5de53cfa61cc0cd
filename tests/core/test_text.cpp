/*
 * Runs the text helpers on short literals and compares whole results, so a blank wrongly lost or
 * kept at either end fails a check. Text is handled as single bytes: a Latin-1 letter fills one
 * place when padding, and the case helpers leave it as it is. Limits such as empty text and length
 * zero stand beside ordinary input.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace qv {
namespace {

TEST(Text, FixedPadsOrCutsToTheLength) {
    struct Case {
        std::string text;
        std::size_t n;
        std::string expected;
    };
    const Case cases[] = {
        {"A01", 6, "A01   "},
        {"COMPID", 6, "COMPID"},
        {"TOO LONG NAME", 6, "TOO LO"},
        {"", 4, "    "},
        {"GO", 0, ""},
        {"AB  ", 2, "AB"},
        {"\xC9T\xC9", 4, "\xC9T\xC9 "}, // Latin-1 bytes are characters like any other
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fixed(c.text, c.n), c.expected) << '"' << c.text << "\" " << c.n;
}

TEST(Text, TrimmingKeepsInnerBlanks) {
    struct Case {
        std::string text, trimmed, right_trimmed;
    };
    const Case cases[] = {
        {"  SMITH JOHN  ", "SMITH JOHN", "  SMITH JOHN"},
        {"\t12 \t", "12", "\t12 \t"}, // Trim_Right takes blanks only
        {"    ", "", ""},
        {"", "", ""},
        {"X", "X", "X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.text), c.trimmed) << '"' << c.text << '"';
        EXPECT_EQ(Trim_Right(c.text), c.right_trimmed) << '"' << c.text << '"';
    }
}

TEST(Text, CaseHelpersTouchAsciiLettersOnly) {
    EXPECT_EQ(Upper("task01.csv \xe9"), "TASK01.CSV \xe9");
    EXPECT_TRUE(Equals_Ignore_Case("Task.ini", "TASK.INI"));
    EXPECT_FALSE(Equals_Ignore_Case("TASK.INI", "TASK.IN"));
    // These are the Latin-1 codes of one letter, small and capital; they stay different because
    // only ASCII letters fold.
    EXPECT_FALSE(Equals_Ignore_Case("\xe9", "\xc9"));
    EXPECT_TRUE(Starts_With_Ignore_Case("$gprmc,123", "$GPRMC"));
    EXPECT_TRUE(Starts_With_Ignore_Case("abc", ""));
    EXPECT_FALSE(Starts_With_Ignore_Case("$GP", "$GPRMC"));
}

TEST(Text, CutAtNullTakesTheTextBeforeTheFirstNul) {
    // The length is passed because a string built from the bare literal would end at the first
    // NUL; 5 letters, 2 NULs and 4 letters make 11.
    EXPECT_EQ(Cut_At_Null(std::string("PILOT\0\0junk", 11)), "PILOT");
    EXPECT_EQ(Cut_At_Null("NO NUL"), "NO NUL");
    EXPECT_EQ(Cut_At_Null(std::string("\0X", 2)), "");
}

} // namespace
} // namespace qv
