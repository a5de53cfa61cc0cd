#include "core/gardown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

struct Gardown_Case {
    double Value;
    const char* Latitude;
    const char* Longitude;
};

TEST(GardownText, LatitudeAndLongitudeTexts) {
    const Gardown_Case cases[] = {
        {-33.5, "S33 30.0000", " W033 30.0000"},
        {18.25, "N18 15.0000", " E018 15.0000"},
        {0.0, "N00 00.0000", " E000 00.0000"},
        {-0.0001, "S00 00.0060", " W000 00.0060"},
        // Minutes that round to 60 carry into the degrees.
        {33.999999999, "N34 00.0000", " E034 00.0000"},
        {-179.99999999, "S180 00.0000", " W180 00.0000"},
        {-179.99999, "S179 59.9994", " W179 59.9994"},
        {28.1234567, "N28 07.4074", " E028 07.4074"},
        // Half a unit of the fourth decimal rounds away from zero.
        {10.00000125, "N10 00.0001", " E010 00.0001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format_Gardown_Latitude(c.Value), c.Latitude) << c.Value;
        EXPECT_EQ(Format_Gardown_Longitude(c.Value), c.Longitude) << c.Value;
    }
    EXPECT_EQ(Format_Gardown_Latitude(-89.5).size(), 11u);
    EXPECT_EQ(Format_Gardown_Longitude(-179.5).size(), 13u);
}

} // namespace
} // namespace qv
