/*
 * Checks how numbers become text and text becomes numbers. The general form shows up to 15
 * significant digits for a double and 7 for a float, the plain form does the same without an
 * exponent, and patterns fix the number of digits. Reading comes in a lenient kind that takes what
 * it can from the front and a strict one that wants the whole text. Rounding to whole numbers goes
 * to the even neighbour, and the conversions to integers give no value when the result is out of
 * range. Nearly all of it is table driven; the last test compares the general form with printf.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace qv {
namespace {

TEST(Numbers, DoubleGeneralForm) {
    struct Case {
        double value;
        const char* expected;
    };
    // The edges of the fixed form are in here: 0.0001 is still written out and 0.00001 becomes
    // 1E-05, 999999999999999 is written out and 1e15 becomes 1E+15. The exponent has a sign and at
    // least two digits, and negative zero shows as "0".
    const Case cases[] = {
        {0.004, "0.004"},
        {80, "80"},
        {1.2, "1.2"},
        {-25.75, "-25.75"},
        {46.20575, "46.20575"},
        {0.5, "0.5"},
        {-0.004, "-0.004"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"}, // 15 digits hide the binary noise
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789.123456, "123456789.123456"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {1e16, "1E+16"},
        {1.5e16, "1.5E+16"},
        {-2.5e20, "-2.5E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {-1.25e-7, "-1.25E-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format_Double(c.value), c.expected) << c.expected;
}

TEST(Numbers, SingleGeneralFormShowsTheFloatsOwnValue) {
    struct Case {
        float value;
        const char* expected;
    };
    // Seven digits hide the error of a float: 28.19f really holds about 28.1900005 and shows as
    // 28.19. With 15 digits that error would appear in the text. The exponent starts at 1E+07, one
    // past the largest seven-digit number.
    const Case cases[] = {
        {1432.0f, "1432"},
        {28.19f, "28.19"},
        {1500.0f, "1500"},
        {1234.5f, "1234.5"},
        {-6.5f, "-6.5"},
        {0.1f, "0.1"},
        {-0.0f, "0"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},
        {123456.7f, "123456.7"},
        {3.14159265f, "3.141593"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format_Single(c.value), c.expected) << c.expected;
}

TEST(Numbers, WholeNumbersAndStr) {
    EXPECT_EQ(Format_Long(0), "0");
    EXPECT_EQ(Format_Long(-17), "-17");
    EXPECT_EQ(Format_Long(2147483647), "2147483647");
    // Str keeps the place of the sign: a blank in front of zero and positive numbers, the minus in
    // front of negative ones. Negative zero counts as zero and gets the blank.
    EXPECT_EQ(Str(17), " 17");
    EXPECT_EQ(Str(-3), "-3");
    EXPECT_EQ(Str(0.5), " 0.5");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(-0.0), " 0");
}

TEST(Numbers, GeneralFormIgnoresTheProcessLocale) {
    // Qt sets the user's locale at start-up; a comma there must never reach
    // a file.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    const char* set = nullptr;
    // The spelling of a locale's name depends on the machine. setlocale returns null for one that
    // is not installed and leaves the current locale alone, so the skip below has nothing to undo.
    for (const char* name : names)
        if ((set = std::setlocale(LC_ALL, name)) != nullptr) break;
    if (set == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(Format_Double(1.5), "1.5");
    EXPECT_EQ(Format_Single(28.19f), "28.19");
    EXPECT_EQ(Format_Pattern(3.5, "000.000"), "003.500");
    EXPECT_DOUBLE_EQ(Leading_Number("12.6"), 12.6);
    EXPECT_EQ(Strict_Number("1.25"), 1.25);
    // The locale belongs to the whole process. Left as it is, the printf texts in the last test of
    // this file would carry a comma and fail. The checks above do not leave the test on failure,
    // so this line is reached.
    std::setlocale(LC_ALL, "C");
}

TEST(Numbers, PlainFormNeverUsesAnExponent) {
    struct Case {
        double value;
        bool single;
        const char* expected;
    };
    for (const Case& c :
         {Case{1.0 / 60000, false, "0.0000166666666666667"},
          Case{-1.0 / 60000, false, "-0.0000166666666666667"}, Case{0.00001, false, "0.00001"},
          Case{1e-9, false, "0.000000001"}, Case{0.0001, false, "0.0001"},
          Case{-46.20575, false, "-46.20575"}, Case{0, false, "0"}, Case{1234, true, "1234"},
          Case{0.00002, true, "0.00002"}, Case{1500.5, true, "1500.5"}}) {
        // The functions append, so the text starts with an "x" that must still stand in front of
        // the number afterwards.
        std::string out = "x";
        if (c.single)
            Append_Plain_Single(out, static_cast<float>(c.value));
        else
            Append_Plain_Double(out, c.value);
        EXPECT_EQ(out, std::string("x") + c.expected) << c.value;
        // The same number as the general form gives.
        EXPECT_EQ(std::stod(out.substr(1)),
                  std::stod(c.single ? Format_Single(static_cast<float>(c.value))
                                     : Format_Double(c.value)));
    }
}

TEST(Numbers, PatternFormats) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // Rounding works on the decimal a number shows: 1.005 is stored slightly below that value, yet
    // gives 1.01. A half goes away from zero, unlike in Round_Half_Even. A "0" always prints a
    // digit and a "#" only a needed one, so 0.4 with "#" leaves nothing and 1 with "0.##" keeps
    // its bare point. The minus goes when every digit shown is zero. A pattern of "@" pads on the
    // left to its own length and cuts nothing.
    const Case cases[] = {
        {3.5, "000.000", "003.500"},
        {17, "00000", "00017"},
        {-2.25, "0.0", "-2.3"}, // half away from zero
        {2.5, "00", "03"},
        {-2.5, "00", "-03"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"}, // the decimal the number shows, not its binary shade below
        {2.675, "0.00", "2.68"},
        {0.124999, "0.00", "0.12"},
        {9.9996, "0.000", "10.000"}, // the carry reaches the whole part
        {59.9995, "00.000", "60.000"},
        {(28.9999999 - 28) * 60, "00.000", "60.000"},
        {3.14159, "00.0000", "03.1416"},
        {7, "00.0000", "07.0000"},
        {12345, "000", "12345"}, // a longer whole part is shown in full
        {0.05, "#0.0", "0.1"},
        {0.04, "#0.0", "0.0"},
        {-0.04, "0.0", "0.0"}, // no "-0.0"
        {12.34, "#0.0", "12.3"},
        {0.4, "#", ""},
        {0.5, "#", "1"},
        {5, " ##00", " 05"}, // a literal blank in front stays
        {123, " ##00", " 123"},
        {1.5, "0.##", "1.5"},
        {1, "0.##", "1."},
        {0.5, "0.0", "0.5"},
        {1e20, "0", "100000000000000000000"},
        {0.0, "0.00", "0.00"},
        {0.001, "0.00", "0.00"},
        {0.005, "0.00", "0.01"},
        {123.4, "@@@@@@", " 123.4"},
        {1234567, "@@@", "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format_Pattern(c.value, c.pattern), c.expected)
            << c.value << " with \"" << c.pattern << '"';
}

TEST(Numbers, FormatAtRightAlignsWithoutCutting) {
    EXPECT_EQ(Format_At("AB", 6), "    AB");
    EXPECT_EQ(Format_At("ABCDEF", 6), "ABCDEF");
    EXPECT_EQ(Format_At("ABCDEFG", 6), "ABCDEFG");
    EXPECT_EQ(Format_At("", 3), "   ");
}

TEST(Numbers, LeadingNumberReadsLikeVal) {
    struct Case {
        const char* text;
        double expected;
    };
    // Reading skips blanks in front and stops at the first character that cannot belong to the
    // number: " -3.5e2x" gives -350 and "0x10" gives the 0 before the x. An "e" counts only with
    // digits after it, so "1e+" is 1. A number too large for a double gives 0, not infinity.
    const Case cases[] = {
        {"12.6", 12.6}, {"abc", 0},    {" -3.5e2x", -350}, {"", 0},
        {"  +7", 7},    {"\t42", 42},  {".5", 0.5},        {"-.5", -0.5},
        {"5.", 5},      {"1e", 1},     {"1e+", 1},         {"2E3", 2000},
        {"1.2.3", 1.2}, {"12abc", 12}, {"-", 0},           {".", 0},
        {"0x10", 0},    {"1 2", 1},    {"1,5", 1},         {"inf", 0},
        {"1e999", 0},   {"1e-400", 0}, {"0.004", 0.004},   {"  -25.75  ", -25.75},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Leading_Number(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Numbers, StrictNumberWantsTheWholeText) {
    struct Good {
        const char* text;
        double expected;
    };
    const Good good[] = {{"12.5", 12.5}, {" 12.5\t", 12.5}, {"-3e2", -300}, {"+4", 4},
                         {"5.", 5},      {".5", 0.5},       {"0", 0},       {"1E-05", 1e-5}};
    for (const auto& c : good) {
        auto value = Strict_Number(c.text);
        // Without a value there is nothing to compare, and the next line would dereference an
        // empty optional.
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(*value, c.expected) << '"' << c.text << '"';
    }
    // Several of these give a number in the lenient reading, such as 12 for "12abc" and 1 for
    // "1,5". Here any rest but blanks around the number means no value, and so does an overflow.
    const char* bad[] = {"",   "   ", "abc", "12abc", "1 2",  ".",   "-",
                         "1e", "1e+", "inf", "nan",   "0x10", "1,5", "1e999"};
    for (const char* text : bad)
        EXPECT_FALSE(Strict_Number(text).has_value()) << '"' << text << '"';
}

TEST(Numbers, RoundHalfEven) {
    struct Case {
        double value, expected;
    };
    // The large value is 2^52 + 1, where doubles lie a whole 1 apart. Rounding by adding 0.5 and
    // taking the floor would turn it into the even number above.
    const Case cases[] = {
        {2.5, 2},       {3.5, 4},
        {-2.5, -2},     {-3.5, -4},
        {0.5, 0},       {1.5, 2},
        {-0.5, 0},      {2.4999, 2},
        {2.5000001, 3}, {-0.4, 0},
        {1234.5, 1234}, {1235.5, 1236},
        {-7.6, -8},     {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round_Half_Even(c.value), c.expected) << c.value;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the table cannot catch a negative zero and the
    // sign bit is looked at here.
    EXPECT_FALSE(std::signbit(Round_Half_Even(-0.5))); // shows as "0", never "-0"
}

TEST(Numbers, WholeNumberRangesAreChecked) {
    // Rounding comes first and the range check after it: 32767.4 becomes 32767 and fits, while
    // 32767.5 goes to its even neighbour 32768 and does not.
    EXPECT_EQ(To_Integer(32767.4), 32767);
    EXPECT_EQ(To_Integer(-32768.5), -32768); // even neighbour stays in range
    EXPECT_EQ(To_Integer(32767.5), std::nullopt);
    EXPECT_EQ(To_Integer(-32769), std::nullopt);
    EXPECT_EQ(To_Integer(12.5), 12);
    EXPECT_EQ(To_Long(2147483647.0), 2147483647);
    // Written as a subtraction because 2147483648 by itself does not fit a 32-bit int.
    EXPECT_EQ(To_Long(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(To_Long(2147483648.0), std::nullopt);
    EXPECT_EQ(To_Long(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(To_Integer(std::numeric_limits<double>::infinity()), std::nullopt);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// The general form's fast paths (whole numbers, shortest texts of up to 15
// digits) against printf's %.15G / %.7G over coordinates, altitudes and
// values of every size.
TEST(Numbers, GeneralFormEqualsPrintfForRandomValues) {
    // The edges of the fixed form and of the 15th digit.
    for (double v : {0.0001, 0.00009999999999999999, 0.000100000000000001, 999999999999999.9,
                     99999999999999.99, 9.9999999999999995, 9.999999999999995, 0.30000000000000004,
                     123456789012345.6, 1.0000000000000002, 0.1, 2.5, 1e14 + 0.5, 45.558}) {
        for (double x : {v, -v}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.15G", x);
            EXPECT_EQ(Format_Double(x), expected) << x;
        }
    }
    // The fixed seed repeats the same engine sequence on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> degrees(-180.0, 180.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    // A quarter of the values stay plain coordinates, the others become thousandths of a minute,
    // values scaled by 2^-30 to 2^30, and whole numbers up to 18000. The scaled ones also reach
    // the exponent form, as they go far below 0.0001.
    for (int i = 0; i < 200000; ++i) {
        double v = degrees(random);
        if (i % 4 == 1) v = std::trunc(v * 60000.0) / 60000.0; // IGC positions
        if (i % 4 == 2) v = std::ldexp(v, exponent(random));
        if (i % 4 == 3) v = std::round(v * 100.0);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15G", v);
        // printf writes negative zero as "-0", which rounding a small negative value here can
        // produce, so zero is expected as "0" apart. ASSERT ends the loop at the first difference
        // instead of reporting thousands.
        ASSERT_EQ(Format_Double(v), v == 0.0 ? "0" : expected) << v;
        const float f = static_cast<float>(v);
        std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(f));
        ASSERT_EQ(Format_Single(f), f == 0.0f ? "0" : expected) << f;
    }
}

} // namespace
} // namespace qv
