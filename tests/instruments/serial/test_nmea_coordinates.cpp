// Positions as NMEA ddmm.mmm fields, out and back.
#include "instruments/serial/nmea_coordinates.h"

#include <gtest/gtest.h>

#include <tuple>

namespace qv {
namespace {

// Writes degrees as NMEA fields and reads them back: the number is whole degrees times 100 plus
// minutes, the sign survives only as a hemisphere letter, and rounding to thousandths of a minute
// may carry into the degrees.
TEST(NmeaCoordinates, DdmmBothWays) {
    EXPECT_DOUBLE_EQ(Degrees_to_DDMM(-33.5), 3330);
    EXPECT_DOUBLE_EQ(Degrees_to_DDMM(18.25), 1815);
    // The second value is the width of the degrees. 48.1173 leaves 0.1173 * 60 = 7.038 minutes;
    // 7.9999996 leaves 59.999976, which rounds to 60.000 and so becomes 8 degrees 0.
    const std::tuple<double, int, const char*> table[] = {
        {-48.1173, 2, "4807.038"},    {11.5166666666667, 3, "01131.000"},
        {47.99999999, 2, "4800.000"}, {7.9999996, 3, "00800.000"},
        {0.0, 2, "0000.000"},         {-179.5, 3, "17930.000"},
        {46.4531, 2, "4627.186"}};
    for (const auto& [deg, digits, text] : table)
        EXPECT_EQ(Format_DDMM(deg, digits), text) << deg;
    EXPECT_NEAR(Decode_Nmea_Latitude("4807.038"), 48.1173, 1e-12);
    EXPECT_NEAR(Decode_Nmea_Longitude("01131.000"), 11.5166666666667, 1e-12);
    // Unreadable text gives 0, which is also a real latitude.
    EXPECT_EQ(Decode_Nmea_Latitude("xx"), 0);
}

TEST(NmeaCoordinates, FieldsWithTheirHemisphereAndCarry) {
    const struct {
        double value;
        const char* lat;
        const char* lon;
    } cases[] = {
        {45.51, "4530.600,N,", "04530.600,E,"},
        {-6.51, "0630.600,S,", "00630.600,W,"},
        {0.0, "0000.000,N,", "00000.000,E,"},
        {-33.925, "3355.500,S,", "03355.500,W,"},
        // Minutes that round to 60 carry into the degrees.
        {45.99999999, "4600.000,N,", "04600.000,E,"},
        {-0.9999999, "0100.000,S,", "00100.000,W,"},
        {179.5, "17930.000,N,", "17930.000,E,"},
    };
    // Zero counts as north and east; -0.9999999 carries to 1 degree yet keeps S and W.
    for (const auto& c : cases) {
        EXPECT_EQ(Format_Nmea_Lat(c.value), c.lat) << c.value;
        EXPECT_EQ(Format_Nmea_Lon(c.value), c.lon) << c.value;
    }
}

} // namespace
} // namespace qv
