/*
 * These tests pin the text form of comma-separated records, from the writer's chained calls to the
 * fields the reader returns. The writer adds one field per call, and Line() ends the record with
 * CR LF. The reader splits a line into fields that remember whether they were quoted, and each
 * field is then interpreted on request as text, number, truth value or date. The first tests fix
 * the exact output, the middle one sends values through both sides, and the last ones feed the
 * reader hand-written and malformed lines.
 */
#include "core/date_time.h"
#include "core/records.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

TEST(Records, WriterLaysOutEveryFieldKind) {
    // One call for each field kind, in the order of the expected line. Raw goes out without
    // quotes, and the float appears as 28.19 without the digits that widening it to a double would
    // bring in.
    const std::string line = Record_Writer()
                                 .Text("RENAME_FILE")
                                 .Date(Make_Date(2005, 10, 22, 9, 5, 7))
                                 .Whole(17)
                                 .Text(Fixed("SMITH", 20))
                                 .Number(0.004)
                                 .Number(-25.75)
                                 .Single_Number(28.19f)
                                 .Truth(true)
                                 .Truth(false)
                                 .Raw("RAW")
                                 .Date(Make_Date(2005, 10, 22))
                                 .Line();
    EXPECT_EQ(line, "\"RENAME_FILE\",#2005-10-22 09:05:07#,17,\"SMITH               \",0.004,"
                    "-25.75,28.19,#TRUE#,#FALSE#,RAW,#2005-10-22 00:00:00#\r\n");
    // A record without fields is still a line.
    EXPECT_EQ(Record_Writer().Line(), "\r\n");
    // A day alone writes its date; one second into it writes the time too.
    EXPECT_EQ(Record_Writer()
                  .Date_Or_Day(Make_Date(2005, 10, 22))
                  .Date_Or_Day(Make_Date(2005, 10, 22, 0, 0, 1))
                  .Line(),
              "#2005-10-22#,#2005-10-22 00:00:01#\r\n");
}

// Doubling the inner quotes lets the reader tell them from the closing one, and the comma inside
// the quotes does not split the field.
TEST(Records, QuoteInsideAStringIsDoubled) {
    EXPECT_EQ(Record_Writer().Text("say \"hi\", then go").Whole(1).Line(),
              "\"say \"\"hi\"\", then go\",1\r\n");
}

TEST(Records, EveryFieldKindReadsBackAsWritten) {
    // Holds what could upset the splitting: blanks at both ends, commas, single quotes marks and a
    // doubled one.
    const std::string awkward = " lead, \"quoted\" ,\"\", trail  ";
    const Date_Time when = Make_Date(2024, 2, 29, 23, 59, 58);
    // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 on its own does not
    // fit an int.
    const std::string line = Record_Writer()
                                 .Text(awkward)
                                 .Text("")
                                 .Text(Fixed("A01", 6))
                                 .Number(-25.123456789012)
                                 .Single_Number(1432.5f)
                                 .Whole(-2147483647 - 1)
                                 .Truth(true)
                                 .Truth(false)
                                 .Date(when)
                                 .Line();
    // The second round replaces CR LF by a bare LF, so that files with either line end read the
    // same.
    for (const std::string& read : {line, line.substr(0, line.size() - 2) + "\n"}) {
        const auto fields = Read_Record(read);
        ASSERT_EQ(fields.size(), 9u) << read;
        EXPECT_EQ(fields[0].Text, awkward);
        // The mark separates a string from a bare value with the same text, which matters below
        // for "#TRUE#".
        EXPECT_TRUE(fields[0].Quoted);
        EXPECT_EQ(fields[1].Text, "");
        EXPECT_TRUE(fields[1].Quoted);
        EXPECT_EQ(fields[2].Text, "A01   "); // fixed length kept
        EXPECT_FALSE(fields[3].Quoted);
        EXPECT_EQ(fields[3].Strict(), -25.123456789012);
        // Number() gives a double, so it is narrowed again before it is compared with the float
        // that was written.
        EXPECT_EQ(static_cast<float>(fields[4].Number()), 1432.5f);
        EXPECT_EQ(fields[5].Strict(), -2147483648.0);
        EXPECT_EQ(fields[6].Truth(), true);
        EXPECT_EQ(fields[7].Truth(), false);
        EXPECT_EQ(fields[8].Date(), when);
    }
}

// Blanks around an unquoted value are dropped, while those inside quotes are kept.
TEST(Records, ReaderSplitsAndTrims) {
    struct Case {
        std::string line;
        std::vector<std::string> texts;
    };
    // A comma always makes a field on each side of it, so "a," has two and "," has two empty ones.
    // A line with nothing but its end has none, not one empty field.
    const Case cases[] = {
        {" 12 , abc ,\t-3\r\n", {"12", "abc", "-3"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"\r\n", {}},
        {"", {}},
        {"  \"x,y\"  ,2", {"x,y", "2"}}, // blanks outside the quotes are no part
        {"\"ab\"junk,2", {"ab", "2"}},   // nor is anything after the closing quote
        {"\"unterminated, text", {"unterminated, text"}},
        {"\"\"\"\"", {"\""}},
        {"1\n", {"1"}},
    };
    for (const auto& c : cases) {
        const auto fields = Read_Record(c.line);
        // Stops the test on a wrong count, since the loop below uses one index for both lists.
        ASSERT_EQ(fields.size(), c.texts.size()) << '"' << c.line << '"';
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i].Text, c.texts[i]) << '"' << c.line << "\" field " << i;
    }
}

TEST(Records, FieldValues) {
    struct Case {
        std::string line;
        std::optional<bool> truth;
        std::optional<Date_Time> date;
        double number;
    };
    // Truth values and dates need their # marks and must not be quoted. 29 February 2005, month 13
    // and hour 24 are refused, as is a time without seconds. The number is read leniently from the
    // front: 2005-10-22 gives 2005, and text without a leading number gives 0.
    const Case cases[] = {
        {"#TRUE#", true, std::nullopt, 0},
        {"#false#", false, std::nullopt, 0},
        {"\"#TRUE#\"", std::nullopt, std::nullopt, 0}, // a string, not a truth value
        {"#2005-10-22#", std::nullopt, Make_Date(2005, 10, 22), 0},
        {"#2005-10-22 12:00:00#", std::nullopt, Make_Date(2005, 10, 22, 12), 0},
        {"\"#2005-10-22#\"", std::nullopt, std::nullopt, 0},
        {"#2005-02-29#", std::nullopt, std::nullopt, 0},
        {"#2005-13-01#", std::nullopt, std::nullopt, 0},
        {"#2005-10-22 24:00:00#", std::nullopt, std::nullopt, 0},
        {"#2005-10-22 12:00#", std::nullopt, std::nullopt, 0},
        {"2005-10-22", std::nullopt, std::nullopt, 2005},
        {"\"12.5 km\"", std::nullopt, std::nullopt, 12.5},
    };
    for (const auto& c : cases) {
        const auto fields = Read_Record(c.line);
        ASSERT_EQ(fields.size(), 1u) << c.line;
        EXPECT_EQ(fields[0].Truth(), c.truth) << c.line;
        EXPECT_EQ(fields[0].Date(), c.date) << c.line;
        EXPECT_DOUBLE_EQ(fields[0].Number(), c.number) << c.line;
    }
    // Strict() wants the whole field to be a number, so the text after 12.5 yields no value where
    // Number() gave 12.5.
    EXPECT_EQ(Read_Record("\"12.5 km\"")[0].Strict(), std::nullopt);
    EXPECT_EQ(Read_Record(" 12.5 ")[0].Strict(), 12.5);
}

} // namespace
} // namespace qv
