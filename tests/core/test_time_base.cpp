/*
 * Checks the conversion between signed 32-bit seconds, counted from 1989-12-31 00:00:00 in zone 0,
 * and local dates, then the joining of a time with a day and the splitting of decimal degrees into
 * hemisphere, degrees and minutes. Local dates are fed back through the inverse, which gives an
 * optional so that it can refuse a date outside the range. Tables drive the zone and position
 * cases, while a plain loop sweeps the range of seconds.
 */
#include "core/date_time.h"
#include "core/time_base.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

// One instant and its local reading. The zone is in whole hours added to the count: 0 seconds in
// zone -5 reads 1989-12-30 19:00:00, five hours before the epoch.
struct Zone_Case {
    Long seconds;
    Integer zone;
    Date_Parts local;
};

class Gps_Seconds_To_Local : public ::testing::TestWithParam<Zone_Case> {};

TEST_P(Gps_Seconds_To_Local, ConvertsAndComesBack) {
    const auto& c = GetParam();
    const Date_Time local = Seconds_To_Local_Date(c.seconds, c.zone);
    EXPECT_EQ(Split_Date(local), c.local);
    // The inverse returns an optional, and an empty one is unequal to any number, so a refused
    // date fails here as well.
    EXPECT_EQ(Local_Date_To_Seconds(local, c.zone), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, Gps_Seconds_To_Local,
    ::testing::Values(Zone_Case{0, 2, {1989, 12, 31, 2, 0, 0}},
                      Zone_Case{0, -5, {1989, 12, 30, 19, 0, 0}},
                      Zone_Case{0, 0, {1989, 12, 31, 0, 0, 0}},
                      Zone_Case{0, 14, {1989, 12, 31, 14, 0, 0}},
                      Zone_Case{0, -14, {1989, 12, 30, 10, 0, 0}},
                      // 2005-10-22 00:00:00 UTC seen from zone 12.
                      Zone_Case{498873600, 12, {2005, 10, 22, 12, 0, 0}},
                      // Before the epoch.
                      Zone_Case{-86400, 0, {1989, 12, 30, 0, 0, 0}},
                      // The last second 32 bits hold.
                      Zone_Case{2147483647, 0, {2058, 1, 18, 3, 14, 7}},
                      // Leap day.
                      Zone_Case{194486400, 0, {1996, 2, 29, 0, 0, 0}}));

TEST(Local_Date_To_Seconds, RefusesDatesOutside32Bits) {
    EXPECT_FALSE(Local_Date_To_Seconds(Make_Date(2058, 1, 18, 3, 14, 8), 0).has_value());
    EXPECT_TRUE(Local_Date_To_Seconds(Make_Date(2058, 1, 18, 3, 14, 7), 0).has_value());
    // The zone moves the boundary: local 05:14:07 in zone +2 is still inside.
    EXPECT_TRUE(Local_Date_To_Seconds(Make_Date(2058, 1, 18, 5, 14, 7), 2).has_value());
    // The lowest 32-bit count, -2147483648, falls on 1921-12-12 at 20:45:52, so the first day of
    // that year is already too early.
    EXPECT_FALSE(Local_Date_To_Seconds(Make_Date(1921, 1, 1), 0).has_value());
    EXPECT_FALSE(Local_Date_To_Seconds(Make_Date(9999, 12, 31), 0).has_value());
}

TEST(Gps_Seconds, RoundTripOverManyValuesAndZones) {
    for (Integer zone = -14; zone <= 14; zone += 3) {
        // The counter has 64 bits because the last step goes from 2049382671 to 2148148102, past
        // the 32-bit maximum; a 32-bit counter would overflow before the loop test could end the
        // sweep.
        for (int64_t s = -2000000000LL; s <= 2147483647LL; s += 98765431LL) {
            const Long g = static_cast<Long>(s);
            ASSERT_EQ(Local_Date_To_Seconds(Seconds_To_Local_Date(g, zone), zone), g)
                << "zone " << zone << " seconds " << g;
        }
    }
}

TEST(Combine_Date_Time, AddsTheTimeOfDayToTheDay) {
    const Date_Time day = Make_Date(2005, 10, 22);
    const Date_Time time = Make_Date(1899, 12, 30, 13, 45, 10);
    EXPECT_EQ(Split_Date(Combine_Date_Time(time, day)), (Date_Parts{2005, 10, 22, 13, 45, 10}));
    // A time carrying a date of its own: only its time of day counts.
    EXPECT_EQ(Combine_Date_Time(Make_Date(2001, 1, 1, 13, 45, 10), day), Combine_Date_Time(time, day));
    // A time of day already in the day stays and is added to.
    EXPECT_EQ(Split_Date(Combine_Date_Time(time, Make_Date(2005, 10, 22, 1, 0, 0))),
              (Date_Parts{2005, 10, 22, 14, 45, 10}));
}

// The lat and lon parts are the expected record; the texts come from separate formatters that are
// given the decimal degrees. The two can differ: -12.9999999 stays at 12 degrees 59.999994 minutes
// in the record, but rounded to three decimals its text is S 13 00.000.
struct DM_Case {
    Lat_Lon position;
    Deg_Min_Part lat, lon;
    const char* lat_text;
    const char* lon_text;
};

class Degree_Minutes : public ::testing::TestWithParam<DM_Case> {};

TEST_P(Degree_Minutes, RecordAndTexts) {
    const auto& c = GetParam();
    const Deg_Min dm = Lat_Lon_To_Deg_Min(c.position);
    EXPECT_EQ(dm.Lat.Hemisphere, c.lat.Hemisphere);
    EXPECT_EQ(dm.Lat.Degrees, c.lat.Degrees);
    EXPECT_NEAR(dm.Lat.Minutes, c.lat.Minutes, 1e-4);
    // The tolerance alone would accept 60.0 where 59.999994 is expected, so this line holds the
    // rule that a full 60 minutes has carried into the degrees.
    EXPECT_LT(dm.Lat.Minutes, 60.0f);
    EXPECT_EQ(dm.Lon.Hemisphere, c.lon.Hemisphere);
    EXPECT_EQ(dm.Lon.Degrees, c.lon.Degrees);
    EXPECT_NEAR(dm.Lon.Minutes, c.lon.Minutes, 1e-4);
    EXPECT_LT(dm.Lon.Minutes, 60.0f);
    EXPECT_EQ(Format_DM_Latitude(c.position.Lat), c.lat_text);
    EXPECT_EQ(Format_DM_Longitude(c.position.Lon), c.lon_text);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Degree_Minutes,
    ::testing::Values(
        DM_Case{{-25.5, 28.25}, {"S", 25, 30.0f}, {"E", 28, 15.0f}, "S 25 30.000", "E 028 15.000"},
        DM_Case{{0.0, 0.0}, {"N", 0, 0.0f}, {"E", 0, 0.0f}, "N 00 00.000", "E 000 00.000"},
        // Minutes that round up to 60 carry into the degree.
        DM_Case{{0.9999999999, 0.9999999999}, {"N", 1, 0.0f}, {"E", 1, 0.0f}, "N 01 00.000", "E 001 00.000"},
        DM_Case{{-0.0, -0.0}, {"N", 0, 0.0f}, {"E", 0, 0.0f}, "N 00 00.000", "E 000 00.000"},
        DM_Case{{45.0, 28.058333}, {"N", 45, 0.0f}, {"E", 28, 3.49998f}, "N 45 00.000", "E 028 03.500"},
        DM_Case{{-33.75, -70.125}, {"S", 33, 45.0f}, {"W", 70, 7.5f}, "S 33 45.000", "W 070 07.500"},
        // Minutes that round to 60 carry into the degrees.
        DM_Case{{-12.9999999, 28.9999999}, {"S", 12, 59.999994f}, {"E", 28, 59.999994f},
                "S 13 00.000", "E 029 00.000"},
        // Values no degree field holds are no position, never wrapped round.
        DM_Case{{3e9, -1e300}, {" ", 0, 0.0f}, {" ", 0, 0.0f}, "  -- --.---", "  --- --.---"},
        DM_Case{{std::nan(""), 40000.0}, {" ", 0, 0.0f}, {" ", 0, 0.0f}, "  -- --.---",
                "  --- --.---"}));

} // namespace
} // namespace qv
