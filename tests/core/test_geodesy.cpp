/*
 * Checks distances on a sphere, direction vectors, line crossings, the projection to local
 * kilometres, map squares and sector vectors. Points are latitude and longitude in degrees,
 * distances are kilometres. What a function needs beyond its arguments it reads from a
 * Program_State, so the tests fill in the fixes, the axis or the scale before calling it. Some
 * expectations are fixed numbers, others come from an independent formula or from Get_Distance
 * itself.
 */
#include "core/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

// An independent haversine on the same sphere and the same degree factor.
double Haversine(Lat_Lon p, Lat_Lon q) {
    // The rounded factor matters: with the full pi/180 the Pretoria pair below, some 53 km apart,
    // would differ by about 1.5e-6 km, far outside its tolerance of 1e-9.
    const double k = 0.017453293;
    const double dlat = (q.Lat - p.Lat) * k, dlon = (q.Lon - p.Lon) * k;
    const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(p.Lat * k) * std::cos(q.Lat * k) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * 6371.0 * std::asin(std::sqrt(a));
}

TEST(Get_Distance, KnownValues) {
    const Lat_Lon a{-25.75, 28.19};
    EXPECT_EQ(Get_Distance(a, a), 0.0);
    // One degree is 6371 * 0.017453293 = 111.1949297 km. The exact pi/180 gives 111.1949266, so
    // the tolerance of 5e-7 also tells the two factors apart.
    EXPECT_NEAR(Get_Distance({0, 10}, {1, 10}), 111.194930, 5e-7);
    EXPECT_NEAR(Get_Distance({45, 10}, {46, 10}), 111.194930, 5e-7);
    // The arc sine of 1 (or a rounding excess past it) is trapped to 0.
    EXPECT_EQ(Calc_Arc_Sin(1.0), 0.0);
    EXPECT_EQ(Calc_Arc_Sin(1.0000001), 0.0);
    EXPECT_NEAR(Calc_Arc_Sin(0.5), 0.5235987755982988, 1e-15);
    // A real pair (Pretoria - Johannesburg area) against the haversine.
    const Lat_Lon p{-25.7461, 28.1881}, q{-26.2041, 28.0473};
    EXPECT_NEAR(Get_Distance(p, q), Haversine(p, q), 1e-9);
    const Lat_Lon r{46.5, 7.9}, s{46.9, 8.6};
    EXPECT_NEAR(Get_Distance(r, s), Haversine(r, s), 1e-9);
}

TEST(Vectors, NormalizeAndDot) {
    Lat_Lon v{3, 4};
    Normalize_Vector(v);
    EXPECT_DOUBLE_EQ(v.Lat, 0.6);
    EXPECT_DOUBLE_EQ(v.Lon, 0.8);
    Lat_Lon z{0, 0};
    // A vector of length 0 has no direction and must come back unchanged, not as the NaN a
    // division by its length would give.
    Normalize_Vector(z);
    EXPECT_EQ(z, (Lat_Lon{0, 0}));
    EXPECT_DOUBLE_EQ(Calc_Dot_Product({1, 2}, {3, 4}), 11.0);
    // The vector points from the second argument to the first; swapped arguments would turn the
    // sign.
    const Lat_Lon u = Get_Unit_Vector({1, 1}, {0, 0});
    EXPECT_NEAR(u.Lat, std::sqrt(0.5), 1e-15);
}

struct Crossing_Case {
    Lat_Lon axis;
    Lat_Lon previous, current;
    bool crossed;
};

// The axis points to the side the line is approached from. A crossing needs the previous fix at a
// product with the axis of 0 or more and the current fix at 0 or less: 0.01 then -0.01 crosses,
// 0.01 then 0.02 does not.
TEST(Check_Line_Crossing, Table) {
    const Crossing_Case cases[] = {
        {{1, 0}, {0.01, 0}, {-0.01, 0}, true},   // from the axis side to the other
        {{1, 0}, {-0.01, 0}, {0.01, 0}, false},  // the wrong way
        {{1, 0}, {0.0, 0}, {-0.01, 0}, true},    // previous on the line
        {{1, 0}, {0.01, 0}, {0.0, 0}, true},     // current on the line
        {{1, 0}, {0.01, 0}, {0.02, 0}, false},   // stays on the axis side
        {{0, 0}, {0.01, 0}, {0.02, 0}, true},    // zero axis: both products 0
    };
    for (const auto& c : cases) {
        Program_State s;
        s.Crossing_Axis = c.axis;
        s.Previous_Fix.Lat = c.previous.Lat;
        s.Previous_Fix.Lon = c.previous.Lon;
        s.Current_Fix.Lat = c.current.Lat;
        s.Current_Fix.Lon = c.current.Lon;
        Task_Point p;
        EXPECT_EQ(Check_Line_Crossing(s, p), To_Flag(c.crossed))
            << c.previous.Lat << " -> " << c.current.Lat;
    }
}

// Across the 180th meridian directions are taken the short way round.
TEST(Check_Line_Crossing, AcrossTheDateLine) {
    // The plain difference is -359.98; a full turn added gives 0.02, first longitude minus second.
    EXPECT_NEAR(Lon_Difference(-179.99, 179.99), 0.02, 1e-12);
    EXPECT_NEAR(Lon_Difference(179.99, -179.99), -0.02, 1e-12);
    EXPECT_EQ(Lon_Difference(28.25, 28.0), 28.25 - 28.0);
    const Lat_Lon east = Get_Unit_Vector({0, -179.99}, {0, 179.99});
    EXPECT_NEAR(east.Lon, 1.0, 1e-12);

    // A line at -179.995 crossed eastwards, the axis pointing back west.
    Program_State s;
    s.Crossing_Axis = {0, -1};
    Task_Point p;
    p.Position = {0, -179.995};
    auto crossing = [&](double from, double to) {
        s.Previous_Fix.Lon = from;
        s.Current_Fix.Lon = to;
        return Check_Line_Crossing(s, p);
    };
    // Seen from the line, 179.995 lies 0.01 degrees west and -179.985 lies 0.01 east. With the
    // axis pointing west the products are 0.01 and -0.01, so this is a crossing.
    EXPECT_EQ(crossing(179.995, -179.985), True_Flag);
    EXPECT_EQ(crossing(-179.985, 179.995), False_Flag); // the wrong way
    // The lambda writes into the shared state and its last call left the current fix at 179.995,
    // so the fix is put back past the line before the distance is taken.
    s.Current_Fix.Lon = -179.985;
    EXPECT_NEAR(Get_Distance_Past_Line(s, p), Get_Distance({0, -179.985}, p.Position), 1e-12);
}

TEST(Get_Distance_Past_Line, IsTheDistanceAlongTheAxis) {
    Program_State s;
    s.Crossing_Axis = {1, 0};
    // South of the line while the axis points north: already past it, so the distance is positive,
    // about 1.11 km.
    s.Current_Fix.Lat = -0.01;
    Task_Point p;
    EXPECT_NEAR(Get_Distance_Past_Line(s, p), Get_Distance({-0.01, 0}, {0, 0}), 1e-12);
}

TEST(Projection, LocalKilometres) {
    Program_State s;
    s.Degrees_Per_Km = 1.0 / 111.194926642;
    s.Projection_Centre = {46, 8};
    EXPECT_EQ(Project_To_Local_Km(s, {46, 8}), (Lat_Lon{0, 0}));
    const Lat_Lon south = Project_To_Local_Km(s, {45.9, 8});
    EXPECT_LT(south.Lat, 0);
    EXPECT_EQ(south.Lon, 0);
    const Lat_Lon scaled = Scale_Point_Longitude(s, {46, 8}, {46, 8});
    EXPECT_EQ(scaled.Lon, 8);
}

TEST(Get_Map_Square, IdenticalCornersGiveTheLeastSquare) {
    Program_State s;
    s.Degrees_Per_Km = 1.0 / 111.194926642;
    s.Half_Square = 10.0;
    s.Zoom_Factor = 1.2;
    Single a, b, c, d;
    Get_Map_Square(s, {46, 8}, {46, 8}, a, b, c, d);
    // The half side is 10 km * 1.2 = 12 km, about 0.108 degrees. The same t serves longitude and
    // latitude, with no widening for the latitude of 46. The outputs are west, east, south and
    // north, and being Singles they need the wider tolerance.
    const double t = 12.0 / 111.194926642;
    EXPECT_NEAR(a, 8 - t, 1e-5);
    EXPECT_NEAR(b, 8 + t, 1e-5);
    EXPECT_NEAR(c, 46 - t, 1e-5);
    EXPECT_NEAR(d, 46 + t, 1e-5);
}

TEST(Interpolate_Point, EstimatesBetweenFixes) {
    Program_State s;
    s.Second_Previous_Fix.Lat = 0;
    s.Previous_Fix.Lat = 1;
    s.Current_Fix.Lat = 2;
    // Both results fit the previous fix plus a quarter of the way from the second previous to the
    // current one: 1 + 2/4 = 1.5 here, 1 + 0/4 = 1 below. The midpoint of the last two fixes would
    // give 0.5 there.
    EXPECT_DOUBLE_EQ(Interpolate_Point(s).Lat, 1.5);
    s.Current_Fix.Lat = 0;
    EXPECT_DOUBLE_EQ(Interpolate_Point(s).Lat, 1.0);
    // Across the 180th meridian, on either side of it.
    s.Second_Previous_Fix.Lon = 179.98;
    s.Previous_Fix.Lon = 179.99;
    s.Current_Fix.Lon = -180.0;
    EXPECT_NEAR(Interpolate_Point(s).Lon, 179.995, 1e-9);
    s.Second_Previous_Fix.Lon = 179.99;
    s.Previous_Fix.Lon = -179.99;
    s.Current_Fix.Lon = -179.97;
    EXPECT_NEAR(Interpolate_Point(s).Lon, -179.98, 1e-9);
}

TEST(Set_Sector_Vectors, BisectorAndItsTurns) {
    Program_State s;
    // The legs come in from the south-west and leave to the south-east, so the bisector outside
    // the turn points due north and the other two vectors lie 45 degrees to either side of it.
    Task_Point prev, pt, next;
    prev.Position = {-1, -1};
    pt.Position = {0, 0};
    next.Position = {-1, 1};
    Set_Sector_Vectors(s, 1, prev, pt, next);
    const auto& tp = s.Turnpoint_Table[1];
    EXPECT_NEAR(tp.Vector_1.Lat, 1, 1e-12); // points north, away from both legs
    EXPECT_NEAR(tp.Vector_1.Lon, 0, 1e-12);
    EXPECT_NEAR(tp.Vector_2.Lat, std::sqrt(0.5), 1e-12); // north-west
    EXPECT_NEAR(tp.Vector_2.Lon, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(tp.Vector_3.Lon, std::sqrt(0.5), 1e-12); // north-east
}

} // namespace
} // namespace qv
