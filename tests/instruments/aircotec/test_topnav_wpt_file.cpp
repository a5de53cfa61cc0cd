// The Top Navigator and XC-Trainer waypoint-file lines: names with their
// altitude codes, truncated coordinates, and the case-blind sort.
#include "instruments/aircotec/topnav_wpt_file.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using namespace aircotec;

// The tests compare the exact text of waypoint-file lines for both instruments, the shortened
// XC-Trainer id, and the lines prepared from a whole file. This helper builds the records for the
// single-line cases, while the whole-file test starts from CSV text. An id may be shorter than six
// characters, and the comment is left unset because no expected line shows one.
Waypoint_Record Wp(const char* id, double lat, double lon, Single altitude) {
    Waypoint_Record wp;
    wp.Name = id;
    wp.Position = {lat, lon};
    wp.Altitude = altitude;
    return wp;
}

// The three characters after the id part are the start of the altitude padded to four digits: 56
// becomes 0056 and gives 005, -20 becomes -0020 and gives -00. Only the XC-Trainer pads the
// altitude column as well. Positions are cut, not rounded, to whole seconds, so 33.99999 gives
// 335959.
TEST(TopnavWptFile, LinesForEitherInstrument) {
    struct Case {
        Waypoint_Record Wp;
        Wpt_Instrument Instrument;
        const char* Line;
    };
    const auto TN = Wpt_Instrument::Top_Navigator;
    const auto XC = Wpt_Instrument::XC_Trainer;
    const Case cases[] = {
        {Wp("A01   ", -25.5, 28.25, 1234), TN,
         "A01_123____\tZA\tTPT\tS\t253000\tE\t281500\t1234\tM"},
        {Wp("A01   ", -25.5, 28.25, 1234), XC,
         "A0__123____\tZA\tTPT\tS\t253000\tE\t281500\t1234\tM"},
        {Wp("A01   ", 0, 0, 150), XC, "A0__015____\tZA\tTPT\tN\t000000\tE\t000000\t0150\tM"},
        // Altitude 0 takes its code from the id's characters 4 to 6.
        {Wp("T01120", 1, 8.5, 0), XC, "01__120____\tZA\tTPT\tN\t010000\tE\t083000\t0000\tM"},
        {Wp("G01", 1, -120.25, 56), XC, "G1__005____\tZA\tTPT\tN\t010000\tW\t1201500\t0056\tM"},
        {Wp("L05", 1, 1, 1000), XC, "L5__100____\tZA\tTPT\tN\t010000\tE\t010000\t1000\tM"},
        {Wp("t05 ab", 1, 1, 0), XC, "t0___ab____\tZA\tTPT\tN\t010000\tE\t010000\t0000\tM"},
        {Wp("AB", 1, 1, 0), TN, "AB_________\tZA\tTPT\tN\t010000\tE\t010000\t0\tM"},
        {Wp("B", 33.99999, 1, 12345), TN, "B___123____\tZA\tTPT\tN\t335959\tE\t010000\t12345\tM"},
        {Wp("C", 1, 1, -20), TN, "C___-00____\tZA\tTPT\tN\t010000\tE\t010000\t-20\tM"},
        {Wp("C", 1, 1, -20), XC, "C___-00____\tZA\tTPT\tN\t010000\tE\t010000\t-0020\tM"},
        // Stored just below the value: still its whole minutes, never 60.
        {Wp("D", 18.2, 45.99999999999999, 10), TN,
         "D___001____\tZA\tTPT\tN\t181200\tE\t460000\t10\tM"},
        {Wp("E", 59.999999, -0.0002, 10), TN, "E___001____\tZA\tTPT\tN\t595959\tW\t000000\t10\tM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Wpt_File_Line(c.Wp, c.Instrument, "ZA", "TPT"), c.Line);
    }
}

// The id is taken by reference. For G01 the 0 is dropped in a new string and the argument stays as
// it was; AB C reaches the last case, which replaces the blanks with underscores in the caller's
// own string.
TEST(TopnavWptFile, TheXcTrainerIdChangesTheCallersIdOnlyInItsLastCase) {
    std::string g = "G01   ", other = "AB C  ";
    EXPECT_EQ(Make_XC_Trainer_Id(g), "G1______");
    EXPECT_EQ(g, "G01   ");
    EXPECT_EQ(Make_XC_Trainer_Id(other), "AB_C__");
    EXPECT_EQ(other, "AB_C__");
}

// The empty line is skipped, but the unreadable one ends the preparation, which is why A00 is
// absent although it would sort first. A case-sensitive sort would put b02 after C03.
TEST(TopnavWptFile, PreparedLinesAreSortedWithoutRegardToCaseAndStopAtABadRecord) {
    const std::vector<std::string> file{"\"b02   \",1,1,10,\"\"", "",
                                        "\"A01   \",1,1,10,\"\"", "\"C03   \",1,1,10,\"\"",
                                        "not a record",           "\"A00   \",1,1,10,\"\""};
    const auto lines = Prepare_Wpt_Lines(file, Wpt_Instrument::Top_Navigator, "ZA", "+");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 4), "A01_");
    EXPECT_EQ(lines[1].substr(0, 4), "b02_");
    EXPECT_EQ(lines[2].substr(0, 4), "C03_");
    EXPECT_EQ(Wpt_Output_Path("/c/TP.csv", Wpt_Instrument::XC_Trainer), "/c/TP_xct.wpt");
    EXPECT_EQ(Wpt_Output_Path("/c/TP.csv", Wpt_Instrument::Top_Navigator), "/c/TP.wpt");
}

} // namespace
} // namespace qv::test
