// The IGC record fields: what the writer puts in them and what the reader
// takes from them, the date line, the two-digit year and the G record.
#include "core/date_time.h"
#include "formats/igc_records.h"
#include "formats/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// Truncated, not rounded (59.9999 minutes stay 59.999), but a value that is
// a whole thousandth of a minute is that thousandth although its double lies
// a hair below it: -33.9 is 33 degrees 54.000 minutes.
TEST(IGC_Fields, CoordinatesAreTruncatedNeverRounded) {
    struct Case {
        double value;
        const char* latitude;
        const char* longitude;
    };
    const Case cases[] = {
        {-33.9, "3354000S", "03354000W"},
        {18.5, "1830000N", "01830000E"},
        {0.0, "0000000N", "00000000E"},
        {45.558, "4533480N", "04533480E"},
        {-0.00001, "0000000S", "00000000W"},
        {179.99999, "9000000N", "17959999E"},
        {12.9999999, "1259999N", "01259999E"},
        // Off the Earth (no reader lets it through): the field's end, never
        // an overflowing number.
        {1e300, "9000000N", "18000000E"},
        {-500.0, "9000000S", "18000000W"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format_IGC_Latitude(c.value), c.latitude) << c.value;
        EXPECT_EQ(Format_IGC_Longitude(c.value), c.longitude) << c.value;
    }
}

TEST(IGC_Fields, TimesAltitudesAndDates) {
    EXPECT_EQ(Format_IGC_Time(Make_Date(2005, 7, 25, 10, 15, 30)), "101530");
    EXPECT_EQ(Format_IGC_Time(std::nullopt), "000000");
    EXPECT_EQ(Format_IGC_Date(Make_Date(2005, 7, 25, 23, 0, 0)), "250705");
    EXPECT_EQ(Format_IGC_Date(Make_Date(1999, 12, 31)), "311299");
    const std::pair<Single, const char*> altitudes[] = {
        {1234.9f, "01234"}, {-12.0f, "-0012"},    {-0.5f, "00000"},
        {0.0f, "00000"},    {123456.0f, "99999"}, {-12345.0f, "-9999"},
    };
    for (const auto& [alt, text] : altitudes) {
        std::string field;
        Append_IGC_Altitude(field, alt);
        EXPECT_EQ(field, text) << alt;
    }
}

TEST(IGC_Fields, BRecordFields) {
    IGC_B_Fix fix;
    ASSERT_TRUE(Parse_IGC_B_Record("B1015304533480N01530000EA0123401300", fix));
    EXPECT_EQ(fix.Seconds_Of_Day, 36930);
    EXPECT_DOUBLE_EQ(fix.Latitude, 45 + 33.480 / 60);
    EXPECT_DOUBLE_EQ(fix.Longitude, 15.5);
    EXPECT_EQ(fix.Pressure_Altitude, 1234);
    EXPECT_EQ(fix.GNSS_Altitude, 1300);
    // Any letter but S and W is north and east; a signed altitude field.
    ASSERT_TRUE(Parse_IGC_B_Record("B1015304533480X01530000XV-0012-0015", fix));
    EXPECT_GT(fix.Latitude, 0);
    EXPECT_GT(fix.Longitude, 0);
    EXPECT_EQ(fix.Pressure_Altitude, -12);
    EXPECT_EQ(fix.GNSS_Altitude, -15);
    // Without the GNSS field the record still reads.
    ASSERT_TRUE(Parse_IGC_B_Record("B1015304533480N01530000EA01234", fix));
    EXPECT_EQ(fix.GNSS_Altitude, 0);
    for (const char* broken :
         {"B1015304533480N01530000EA0123", "B2515304533480N01530000EA0123401300",
          "B1060304533480N01530000EA0123401300", "B1015304560480N01530000EA0123401300",
          "B1015304560000N01530000EA0123401300", "B1015304533480N01560000EA0123401300",
          "B1015304533480N01530000EA01x3401300", "B10153045334"})
        EXPECT_FALSE(Parse_IGC_B_Record(broken, fix)) << broken;
}

TEST(IGC_Fields, DateLines) {
    const Long day_2005_07_25 =
        static_cast<Long>((Days_From_Civil(2005, 7, 25) - Days_From_Civil(1989, 12, 31)) * 86400);
    struct Case {
        const char* line;
        IGC_Date_Line kind;
        Long offset;
    };
    const Long day_2026_12_27 =
        static_cast<Long>((Days_From_Civil(2026, 12, 27) - Days_From_Civil(1989, 12, 31)) * 86400);
    const Case cases[] = {
        {"HFDTE250705", IGC_Date_Line::Date, day_2005_07_25},
        {"HFDTE271226", IGC_Date_Line::Date, day_2026_12_27}, // ten-digit GPS seconds
        {"HFDTEDATE:271226,02", IGC_Date_Line::Date, day_2026_12_27},
        {"HFDTEDATE:250705,01", IGC_Date_Line::Date, day_2005_07_25},
        {"HPDTE250705", IGC_Date_Line::Date, day_2005_07_25},
        {"HSDTEDATE: 250705", IGC_Date_Line::Date, day_2005_07_25},
        {"HFDTE311289", IGC_Date_Line::Bad_Date, 0}, // 2089: beyond 32-bit GPS seconds
        {"HFDTE010190", IGC_Date_Line::Date, 86400},
        {"HFDTE310405", IGC_Date_Line::Bad_Date, 0},
        {"HFDTE2507", IGC_Date_Line::Bad_Date, 0},
        {"HFDTM100GPSDATUM: WGS84", IGC_Date_Line::Not_A_Date, 0},
        {"HFTZN2", IGC_Date_Line::Not_A_Date, 0},
    };
    for (const Case& c : cases) {
        Long offset = 0;
        EXPECT_EQ(Parse_IGC_HFDTE(c.line, offset), c.kind) << c.line;
        if (c.kind == IGC_Date_Line::Date) {
            EXPECT_EQ(offset, c.offset) << c.line;
        }
    }
    EXPECT_EQ(IGC_Full_Year(5), 2005);
    EXPECT_EQ(IGC_Full_Year(89), 2089);
    EXPECT_EQ(IGC_Full_Year(90), 1990);
    EXPECT_EQ(IGC_Full_Year(99), 1999);
}

TEST(IGC_Fix_Clock, AddsADayOnlyWhenTheTimeFallsBackMoreThanTwelveHours) {
    IGC_Fix_Clock clock;
    clock.Set_Date(1000000);
    EXPECT_EQ(clock.Fix_Time(86399), 1086399);
    EXPECT_EQ(clock.Fix_Time(2), 1086402);     // past midnight
    EXPECT_EQ(clock.Fix_Time(1), 1086401);     // a second back stays
    EXPECT_EQ(clock.Fix_Time(50000), 1136400); // same day
    clock.Set_Date(2000000);                   // a new date line starts afresh
    EXPECT_EQ(clock.Fix_Time(10), 2000010);
}

TEST(IGC_G_Record, DigestOfTheNameFieldAndTheTwoSums) {
    const CSHA256 sha;
    EXPECT_EQ(IGC_G_Record("JOHN", 12345, 0),
              "G" + sha.SHA256("JOHN                000012345000000000"));
    // A sum above 999999999 keeps all its digits; the name is its 20 places.
    EXPECT_EQ(IGC_G_Record("A NAME LONGER THAN TWENTY", 1234567890, 7),
              "G" + sha.SHA256("A NAME LONGER THAN T1234567890000000007"));
}

} // namespace
} // namespace qv
