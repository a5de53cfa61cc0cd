// Positions as NMEA ddmm.mmm fields, out and back.
#include "instruments/serial/nmea_coordinates.h"

#include <gtest/gtest.h>

#include <tuple>

namespace qv {
namespace {

TEST(NmeaCoordinates, DdmmBothWays) {
    EXPECT_DOUBLE_EQ(Degrees_to_DDMM(-33.5), 3330);
    EXPECT_DOUBLE_EQ(Degrees_to_DDMM(18.25), 1815);
    const std::tuple<double, int, const char*> table[] = {
        {-48.1173, 2, "4807.038"},    {11.5166666666667, 3, "01131.000"},
        {47.99999999, 2, "4800.000"}, {7.9999996, 3, "00800.000"},
        {0.0, 2, "0000.000"},         {-179.5, 3, "17930.000"},
        {46.4531, 2, "4627.186"}};
    for (const auto& [deg, digits, text] : table)
        EXPECT_EQ(Format_DDMM(deg, digits), text) << deg;
    EXPECT_NEAR(Decode_Nmea_Latitude("4807.038"), 48.1173, 1e-12);
    EXPECT_NEAR(Decode_Nmea_Longitude("01131.000"), 11.5166666666667, 1e-12);
    EXPECT_EQ(Decode_Nmea_Latitude("xx"), 0);
}

} // namespace
} // namespace qv
