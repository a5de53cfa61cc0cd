/*
 * These tests cover how a pilot's number and name travel as a waypoint: the number goes into the
 * comment and the altitude, and its digit sum shifts the position south-west of a reference point
 * as a check. They first pin the digit sum and the built record, then the dialogue that creates
 * one, the position check, and the reading of a downloaded waypoint into the current pilot. The
 * last tests cover the CSV log that maps numbers to names. Most tests run on a temporary folder, a
 * fixed clock and a scripted prompter, whose queued answers must all be used up and whose log
 * holds what was asked.
 */
#include "core/date_time.h"
#include "core/files.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/program_state.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace qv {

// GoogleTest finds this through argument-dependent lookup, so it has to stand in the namespace of
// Waypoint_Record and not in the unnamed one below. Without it a failed comparison would not print
// the fields in readable form.
void PrintTo(const Waypoint_Record& wp, std::ostream* os) {
    *os << "{\"" << wp.Name << "\", " << wp.Position.Lat << ", " << wp.Position.Lon << ", \""
        << wp.Comment << "\", " << wp.Altitude << "}";
}

namespace {

using test::Temp_Dir;
using test::Test_Services;
namespace fs = std::filesystem;

// Expected positions are written as this point minus the digit sum in whole degrees on both axes:
// pilot 12 has the sum 3 and so sits at Ref_Lat - 3, Ref_Lon - 3.
constexpr double Ref_Lat = Pilot_ID_Key::Reference_Latitude;
constexpr double Ref_Lon = Pilot_ID_Key::Reference_Longitude;

// Fills up with blanks to n characters. The text must not be longer than n, because the unsigned
// subtraction would wrap round to a huge count.
std::string Pad(const std::string& s, size_t n) {
    return s + std::string(n - s.size(), ' ');
}

// Gives each test its own folder, services and state, so that prompts, log files and the current
// pilot do not carry over from one case to the next.
struct Id_Setup {
    Temp_Dir dir;
    Test_Services t;
    Program_State state;
    Id_Setup() {
        // The log records end with this name, so it is fixed here for the expected lines. The
        // setting belongs to the process and stays in force after the test.
        setenv("ComputerName", "SCORER1", 1);
        state.Comp_Directory = dir.Str();
        state.Comp_ID = "ABC123";
        // Log records carry this moment, written as #2005-10-22 14:30:05#.
        t.clock.Current = Make_Date(2005, 10, 22, 14, 30, 5);
    }
    // A missing file reads as the empty string, so a comparison with "" holds both when no file
    // was written and when the file is empty.
    std::string File(const std::string& name) const {
        return Is_File(dir.File(name)) ? *Read_File(dir.File(name)) : "";
    }
};

// Pads the comment to its 40 characters but takes the name as given, so a caller with a short id
// must write its blanks itself, as in "AB    ".
Waypoint_Record Waypoint(const std::string& name, double lat, double lon,
                         const std::string& comment, Single altitude) {
    Waypoint_Record wp;
    wp.Name = name;
    wp.Position = {lat, lon};
    wp.Comment = Pad(comment, 40);
    wp.Altitude = altitude;
    return wp;
}

TEST(Pilot_ID, DigitSums) {
    // The digits are added once and the result is not reduced again: 19 gives 10, not 1. 29999
    // gives 38, the largest sum a number up to 32767 can have.
    const std::pair<Integer, Integer> cases[] = {
        {0, 0},   {1, 1},    {12, 3},    {19, 10},    {28, 10},
        {91, 10}, {109, 10}, {9999, 36}, {29999, 38}, {32767, 25},
    };
    for (auto [number, sum] : cases)
        EXPECT_EQ(Pilot_Number_Digit_Sum(number), sum) << number;
}

// The comment is the number in five digits, a blank and the name, and the altitude repeats the
// number. The sum for 32767 is 3+2+7+6+7 = 25, hence the shift of 25 degrees.
TEST(Pilot_ID, BuildingTheWaypoint) {
    struct Case {
        std::string Comp_ID;
        Integer Number;
        std::string Name;
        Waypoint_Record Expected;
    };
    // The long name is cut to 20 characters, which here ends on the blank after THAN. The id "AB"
    // is filled to six characters, and an empty name leaves just the digits and blanks.
    const Case cases[] = {
        {"ABC123", 12, Pad("SMITH JOHN", 20),
         Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3, "00012 SMITH JOHN", 12)},
        {"AB", 32767, "A NAME OF MORE THAN TWENTY",
         Waypoint("AB    ", Ref_Lat - 25, Ref_Lon - 25, "32767 A NAME OF MORE THAN", 32767)},
        {"ABC123", 19, "", Waypoint("ABC123", Ref_Lat - 10, Ref_Lon - 10, "00019", 19)},
        // Pilots with the same digit sum share one position.
        {"ABC123", 109, "", Waypoint("ABC123", Ref_Lat - 10, Ref_Lon - 10, "00109", 109)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        Program_State state;
        state.Comp_ID = c.Comp_ID;
        state.Current_Pilot.Pilot_Number = c.Number;
        state.Current_Pilot.Pilot_Name = c.Name;
        EXPECT_EQ(Build_Pilot_ID_Waypoint(state), c.Expected);
    }
}

// The number is asked for until it is usable or the operator quits, and then the name is asked for
// once. Quitting must leave the earlier pilot in place.
TEST(Pilot_ID, CreatingAsksNumberAndName) {
    const std::string number_prompt = "ABC123 Enter Pilot Number";
    struct Case {
        const char* Name;
        std::vector<std::optional<std::string>> Inputs;
        // Counts the number questions alone; the name question comes on top when a number was
        // accepted.
        int Number_Boxes;
        std::optional<Integer> Number; // nullopt: nothing created
        std::string Pilot_Name;
    };
    // In the second case 0 and "abc" each lead to another question, then 12.5 rounds to the even
    // 12, so there are three number boxes. Numbers out of range end the dialogue at once and do
    // not ask again.
    const Case cases[] = {
        {"number and name; the name is upper-cased", {"12", "smith john"}, 1, 12, "SMITH JOHN"},
        {"0 and no number ask again; a half goes to the even number",
         {"0", "abc", "12.5", "smith"},
         3,
         12,
         "SMITH"},
        {"a cancelled name is blank", {"7", std::nullopt}, 1, 7, ""},
        {"Cancel quits", {std::nullopt}, 1, std::nullopt, ""},
        {"an empty answer quits", {""}, 1, std::nullopt, ""},
        {"a number above 32767 quits", {"32768"}, 1, std::nullopt, ""},
        {"a negative number quits", {"-5"}, 1, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Id_Setup s;
        // A recognisable earlier pilot, so that the quitting cases can show that neither field was
        // touched.
        s.state.Current_Pilot.Pilot_Number = 99;
        s.state.Current_Pilot.Pilot_Name = Pad("EARLIER", 20);
        for (const auto& i : c.Inputs)
            s.t.prompter.Answer_Input(i);
        auto wp = Create_Pilot_ID_Waypoint(s.state, s.t.services);
        // An answer left over would mean that fewer questions were asked than the case lists.
        EXPECT_TRUE(s.t.prompter.Script_Empty());
        // Every answer that was no pilot number was said before the next
        // question.
        std::vector<test::Scripted_Prompter::Asked> log;
        // The log mixes questions and messages in the order they appeared. Picking out the inputs
        // lets the questions be checked by index.
        for (const auto& a : s.t.prompter.Log)
            if (a.Kind == "input") log.push_back(a);
        // Each refused answer brings one message, and the last number box brings none: three boxes
        // make two messages.
        EXPECT_EQ(s.t.prompter.Log.size() - log.size(), static_cast<size_t>(c.Number_Boxes - 1));
        // This has to be an assertion that stops the test, since the checks below index into the
        // list and read its last entry.
        ASSERT_EQ(log.size(), static_cast<size_t>(c.Number_Boxes + (c.Number ? 1 : 0)));
        for (int i = 0; i < c.Number_Boxes; ++i) {
            EXPECT_EQ(log[i].Text, number_prompt);
            EXPECT_EQ(log[i].Title, " Pilot Number Required");
            EXPECT_EQ(log[i].Default_Text, "0");
        }
        if (!c.Number) {
            EXPECT_FALSE(wp.has_value());
            EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 99);
            EXPECT_EQ(s.state.Current_Pilot.Pilot_Name, Pad("EARLIER", 20));
            continue;
        }
        // With a number accepted, the last input is the name question. It shows the number in five
        // digits, such as 00012.
        EXPECT_EQ(log.back().Text,
                  "ABC123 " + std::string(Five_Digit_Number(*c.Number)) + "\n\r Enter Pilot Name ");
        EXPECT_EQ(log.back().Title, "Pilot Name required ");
        EXPECT_EQ(log.back().Default_Text, "");
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, *c.Number);
        // The name is stored at its full 20 characters, so a cancelled name becomes 20 blanks and
        // not an empty string.
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Name, Pad(c.Pilot_Name, 20));
        ASSERT_TRUE(wp.has_value());
        // The pilot is stored in the state first, and the result equals what the builder makes
        // from that state. The layout itself is pinned in BuildingTheWaypoint.
        EXPECT_EQ(*wp, Build_Pilot_ID_Waypoint(s.state));
    }
}

// A bound on the questions keeps a run of unusable answers from looping for ever.
TEST(Pilot_ID, CreatingGivesUpOnEndlessZeros) {
    Id_Setup s;
    // Five answers more than can be used, so that it is the limit that ends the loop and not an
    // exhausted script.
    for (int i = 0; i < Max_Pilot_Number_Asks + 5; ++i)
        s.t.prompter.Answer_Input("0");
    EXPECT_FALSE(Create_Pilot_ID_Waypoint(s.state, s.t.services).has_value());
    // Each ask logs one input, and each but the last is followed by a message:
    // Max_Pilot_Number_Asks inputs plus one message fewer.
    EXPECT_EQ(s.t.prompter.Log.size(), 2u * Max_Pilot_Number_Asks - 1);
}

// The number comes from the comment if it starts with a usable one, otherwise from the altitude.
// Its digit sum must then match the position, longitude first; on a mismatch the operator decides,
// and No gives -1.
TEST(Pilot_ID, CheckingTheNumberAgainstThePosition) {
    const std::string smith = "00012 SMITH JOHN";
    struct Case {
        const char* Name;
        Waypoint_Record Wp;
        std::optional<Answer> Operator; // the answer to the mismatch question, if asked
        Integer Expected;
        // Stays 0 in the cases without a question, where it is not read.
        Integer Shown; // the number the question names
    };
    // clang-format off
    const Case cases[] = {
        {"the built waypoint",
         Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3, smith, 12), {}, 12, 0},
        {"the comment wins over the altitude",
         Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3, smith, 15), {}, 12, 0},
        {"a comment that starts with a blank: the altitude",
         Waypoint("ABC123", Ref_Lat - 6, Ref_Lon - 6, " 00012 SMITH", 15), {}, 15, 0},
        {"a comment without a number: the altitude",
         Waypoint("ABC123", Ref_Lat - 6, Ref_Lon - 6, "SMITH JOHN", 15), {}, 15, 0},
        {"a comment whose number is 0: the altitude",
         Waypoint("ABC123", Ref_Lat - 6, Ref_Lon - 6, "00000 SMITH", 15), {}, 15, 0},
        {"a blank comment: the altitude",
         Waypoint("ABC123", Ref_Lat - 6, Ref_Lon - 6, "", 15), {}, 15, 0},
        {"a comment without any blank: the altitude",
         Waypoint("ABC123", Ref_Lat - 6, Ref_Lon - 6, "0001234567890123456789012345678901234567", 15),
         {}, 15, 0},
        {"within the tolerance",
         Waypoint("ABC123", Ref_Lat - 3 + 0.005, Ref_Lon - 3 - 0.005, smith, 12), {}, 12, 0},
        {"longitude off, answered Yes: the latitude is not looked at",
         Waypoint("ABC123", Ref_Lat + 7, Ref_Lon - 3.02, smith, 12), Answer::Yes, 12, 12},
        {"longitude off, answered No",
         Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3.02, smith, 12), Answer::No, -1, 12},
        {"latitude off, answered Yes",
         Waypoint("ABC123", Ref_Lat - 2.98, Ref_Lon - 3, smith, 12), Answer::Yes, 12, 12},
        {"latitude off, answered No",
         Waypoint("ABC123", Ref_Lat - 2.98, Ref_Lon - 3, smith, 12), Answer::No, -1, 12},
        {"the digit sum of the altitude's number decides",
         Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3, "SMITH", 15), Answer::No, -1, 15},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The altitude cases use 15, whose digit sum 6 matches Ref - 6. An offset of 0.005 degrees
        // passes and 0.02 does not. In the case at Ref_Lat + 7 the latitude is off as well, yet
        // one Yes settles it.
        SCOPED_TRACE(c.Name);
        Id_Setup s;
        if (c.Operator) s.t.prompter.Answer_Message(*c.Operator);
        EXPECT_EQ(Check_Pilot_ID_Waypoint(s.t.services, c.Wp), c.Expected);
        EXPECT_TRUE(s.t.prompter.Script_Empty());
        if (!c.Operator) {
            EXPECT_TRUE(s.t.prompter.Log.empty());
            continue;
        }
        // Even with both axes off there must be one question, and the assertion guards the access
        // to Log[0].
        ASSERT_EQ(s.t.prompter.Log.size(), 1u);
        // The question names the number without leading zeros, 12 and not 00012, while the comment
        // is shown at its full 40 characters.
        const std::string n = std::to_string(c.Shown);
        EXPECT_EQ(s.t.prompter.Log[0].Text, " Pilot Number " + n +
                                                "\n\r does not match encryption key for\n\r" +
                                                c.Wp.Comment + "\n\r Use " + n + " ?");
        EXPECT_EQ(s.t.prompter.Log[0].Buttons_Shown, Buttons::Yes_No);
    }
}

// A waypoint counts as an identification when its name equals the competition id, letter case
// included. The number then comes from the position check and the name from the 20 characters
// after the digits and their blank.
TEST(Pilot_ID, RecognisingADownloadedWaypoint) {
    struct Case {
        const char* Name;
        Waypoint_Record Wp;
        std::optional<Answer> Operator;
        // Tells whether the name matched, not whether the number was accepted: a refused mismatch
        // still gives true and leaves -1 as the pilot number.
        bool Recognised;
        Integer Number;
        std::string Pilot_Name;
    };
    // clang-format off
    const Case cases[] = {
        {"read back whole, without a leading blank",
         Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3, "00012 SMITH JOHN", 12), {},
         true, 12, "SMITH JOHN"},
        {"a name of 20 characters keeps its last one",
         Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3, "00012 ABCDEFGHIJKLMNOPQRST", 12), {},
         true, 12, "ABCDEFGHIJKLMNOPQRST"},
        {"from the altitude, blank comment: blank name",
         Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3, "", 12), {},
         true, 12, ""},
        {"a refused mismatch leaves -1 and takes the name",
         Waypoint("ABC123", Ref_Lat, Ref_Lon, "00012 SMITH JOHN", 12), Answer::No,
         true, -1, "SMITH JOHN"},
        {"an accepted mismatch keeps the number",
         Waypoint("ABC123", Ref_Lat, Ref_Lon, "00012 SMITH JOHN", 12), Answer::Yes,
         true, 12, "SMITH JOHN"},
        {"the id in lower case is no identification waypoint",
         Waypoint("abc123", Ref_Lat - 3, Ref_Lon - 3, "00012 SMITH JOHN", 12), {},
         false, 0, "EARLIER"},
        {"an ordinary turnpoint",
         Waypoint("A01   ", -25.75, 28.19, "TAKE OFF", 1432), {},
         false, 0, "EARLIER"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Id_Setup s;
        // Marks the name so that an unrecognised waypoint can be seen to leave it alone. The
        // number starts at 0, which is what those cases expect to find.
        s.state.Current_Pilot.Pilot_Name = Pad("EARLIER", 20);
        if (c.Operator) s.t.prompter.Answer_Message(*c.Operator);
        EXPECT_EQ(Read_Pilot_ID_Waypoint(s.state, s.t.services, c.Wp, "GARMINDOWNLOAD"),
                  c.Recognised);
        EXPECT_TRUE(s.t.prompter.Script_Empty());
        EXPECT_EQ(s.t.prompter.Log.size(), c.Operator ? 1u : 0u);
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, c.Number);
        EXPECT_EQ(s.state.Current_Pilot.Pilot_Name, Pad(c.Pilot_Name, 20));
        // No pilot was set before the read, so nothing may be logged as a second identification.
        EXPECT_EQ(s.File("qvlog.csv"), "");
    }
}

// A second identification is reported and logged, but it still replaces the first.
TEST(Pilot_ID, TwoIdentificationWaypointsInOneDownload) {
    Id_Setup s;
    const auto first = Waypoint("ABC123", Ref_Lat - 3, Ref_Lon - 3, "00012 SMITH JOHN", 12);
    // The digits of 34 add up to 7, so this position is consistent and the message about multiple
    // waypoints is the only one to appear.
    const auto second = Waypoint("ABC123", Ref_Lat - 7, Ref_Lon - 7, "00034 JONES", 34);
    EXPECT_TRUE(Read_Pilot_ID_Waypoint(s.state, s.t.services, first, "MLR"));
    EXPECT_TRUE(s.t.prompter.Log.empty());
    EXPECT_TRUE(Read_Pilot_ID_Waypoint(s.state, s.t.services, second, "MLR"));
    EXPECT_EQ(s.t.prompter.Texts(), std::vector<std::string>{" Multiple ABC123 Waypoints "});
    // The log names the pilot of the first one; the second one's pilot stays.
    EXPECT_EQ(s.File("qvlog.csv"), "\"MULTIPLE_COMP_ID_WAYPOINTS\",#2005-10-22 14:30:05#,12,"
                                   "\"SMITH JOHN          \",\"MLR\",\"SCORER1\"\r\n");
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Number, 34);
    EXPECT_EQ(s.state.Current_Pilot.Pilot_Name, Pad("JONES", 20));
}

// Names are padded to 20 characters on writing and come back at that length. The second name holds
// a quote and a comma, which would break the record if they were not quoted.
TEST(Pilot_ID, TheLogRecordAndItsRoundTrip) {
    Id_Setup s;
    s.state.Current_Pilot.Pilot_Number = 12;
    s.state.Current_Pilot.Pilot_Name = "SMITH JOHN";
    Write_Pilot_ID_Log(s.state, s.t.services, "GARMIN");
    // The second write must append to the log and leave the first record as it was.
    s.state.Current_Pilot.Pilot_Number = 3;
    s.state.Current_Pilot.Pilot_Name = "O\"NEIL, PAT";
    Write_Pilot_ID_Log(s.state, s.t.services, "LOG_IT");
    EXPECT_EQ(s.File("xref.csv"),
              "12,\"SMITH JOHN          \",\"GARMIN\",#2005-10-22 14:30:05#,\"SCORER1\"\r\n"
              "3,\"O\"\"NEIL, PAT         \",\"LOG_IT\",#2005-10-22 14:30:05#,\"SCORER1\"\r\n");
    EXPECT_EQ(Lookup_Pilot_Name(s.state, 12), "SMITH JOHN          ");
    EXPECT_EQ(Lookup_Pilot_Name(s.state, 3), "O\"NEIL, PAT         ");

    // A failure is passed over.
    s.state.Comp_Directory = s.dir.File("no such folder");
    // Writing into a folder that does not exist must neither throw nor create the folder.
    Write_Pilot_ID_Log(s.state, s.t.services, "GARMIN");
    EXPECT_FALSE(fs::exists(s.state.Comp_Directory));
}

TEST(Pilot_ID, LookingNamesUp) {
    Id_Setup s;
    // The fixture supplies an xref.csv with a repeated number and malformed lines, which the
    // writer would not produce by itself.
    s.dir.Copy_Fixture("core/pilot_id");
    const std::pair<Integer, std::string> cases[] = {
        {7, "FIRST NAME          "}, // the first of two records
        {12, "SMITH JOHN          "},
        {21, "AFTER THE BAD LINES "}, // malformed lines before it are passed over
        {13, ""},
        {14, ""},
        {15, ""}, // those malformed lines themselves
        {99, ""},
    };
    // A number that is not found gives an empty string, whereas a found name has its 20
    // characters, so the two can be told apart.
    for (const auto& [number, name] : cases)
        EXPECT_EQ(Lookup_Pilot_Name(s.state, number), name) << number;

    // The log is found whatever the letter case of its name.
    fs::rename(s.dir.File("xref.csv"), s.dir.File("XREF.CSV"));
    EXPECT_EQ(Lookup_Pilot_Name(s.state, 12), "SMITH JOHN          ");
    // No log yet.
    fs::remove(s.dir.File("XREF.CSV"));
    EXPECT_EQ(Lookup_Pilot_Name(s.state, 12), "");
}

} // namespace
} // namespace qv
