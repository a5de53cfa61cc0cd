#include "scoring/goal_line.h"

#include "core/geodesy.h"
#include "scan_fixture.h"
#include "scoring/track_colours.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

TEST(Set_Goal_Line, PerpendicularToTheLastLegThroughTheEndOfSpeedSection) {
    test::Scan_Fixture f;
    f.state.Goal_Point.Radius = 1.0;
    const Lat_Lon previous{-25.80, 28.10}, es{-25.75, 28.20};
    Set_Goal_Line(f.state, es, previous, &f.map);
    const Task_Point& g = f.state.Goal_Point;
    const double r = 1.0 / 111.194926642;
    // Vector_1: unit direction of the last leg in raw degrees.
    const double dlat = es.Lat - previous.Lat, dlon = es.Lon - previous.Lon;
    const double len = std::hypot(dlat, dlon);
    EXPECT_NEAR(g.Vector_1.Lat, dlat / len, 1e-15);
    EXPECT_NEAR(g.Vector_1.Lon, dlon / len, 1e-15);
    EXPECT_NEAR(g.Vector_1.Lat, 1 / std::sqrt(5.0), 1e-12);
    // End A is to the left of the leg, end B to the right, each r away.
    EXPECT_NEAR(g.Vector_2.Lat, es.Lat - r * g.Vector_1.Lon, 1e-15);
    EXPECT_NEAR(g.Vector_2.Lon, es.Lon + r * g.Vector_1.Lat, 1e-15);
    EXPECT_NEAR(g.Vector_3.Lat, es.Lat + r * g.Vector_1.Lon, 1e-15);
    EXPECT_NEAR(g.Vector_3.Lon, es.Lon - r * g.Vector_1.Lat, 1e-15);
    const Lat_Lon half{g.Vector_2.Lat - es.Lat, g.Vector_2.Lon - es.Lon};
    EXPECT_NEAR(Calc_Dot_Product(half, g.Vector_1), 0.0, 1e-13);
    EXPECT_NEAR(std::hypot(half.Lat, half.Lon), r, 1e-13);
    // Drawn as two magenta halves meeting at the end of speed section.
    ASSERT_EQ(f.map.Lines.size(), 2u);
    EXPECT_EQ(f.map.Lines[0].From, To_Map_Point(g.Vector_2));
    EXPECT_EQ(f.map.Lines[1].From, To_Map_Point(g.Vector_3));
    EXPECT_EQ(f.map.Lines[0].To, To_Map_Point(es));
    EXPECT_EQ(f.map.Lines[1].Colour, Colour_Magenta);
}

TEST(Set_Goal_Line, NoLegGivesAPointLine) {
    test::Scan_Fixture f;
    f.state.Goal_Point.Radius = 1.0;
    const Lat_Lon es{-25.75, 28.20};
    Set_Goal_Line(f.state, es, es);
    EXPECT_EQ(f.state.Goal_Point.Vector_1, (Lat_Lon{0, 0}));
    EXPECT_EQ(f.state.Goal_Point.Vector_2, es);
    EXPECT_EQ(f.state.Goal_Point.Vector_3, es);
}

} // namespace
} // namespace qv
