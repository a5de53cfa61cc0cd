// Distances and plane vectors under all scoring. Vectors are Lat_Lon pairs
// in raw degrees (latitude component first, no cosine scaling).
#pragma once

#include "program_state.h"
#include "types.h"

namespace qv {

// Chord formula on a sphere of diameter 12742 km. Allocates nothing.
double Get_Distance(const Lat_Lon& p, const Lat_Lon& q);

// A position as a point on the unit sphere. A scan that measures many
// distances from the same fixes and task points computes each point once:
// Sphere_Distance(To_Sphere_Point(p), To_Sphere_Point(q)) is exactly
// Get_Distance(p, q).
struct Sphere_Point {
    double X = 0.0, Y = 0.0, Z = 0.0;
};
Sphere_Point To_Sphere_Point(const Lat_Lon& p);
double Sphere_Distance(const Sphere_Point& p, const Sphere_Point& q);
double Calc_Arc_Sin(double x);

Lat_Lon Project_To_Local_Km(const Program_State& state, const Lat_Lon& point);
Single Set_Projection_Centre(Program_State& state, const Lat_Lon& a, const Lat_Lon& b);
Lat_Lon Scale_Point_Longitude(const Program_State& state, const Lat_Lon& centre,
                              const Lat_Lon& point);
void Get_Map_Square(const Program_State& state, const Lat_Lon& a, const Lat_Lon& b, Single& min_lon,
                    Single& max_lon, Single& min_lat, Single& max_lat);

// Longitudes east of b minus b, wrapped into -180..180: a task across the
// 180th meridian measures directions the short way round, as distances do.
// Exactly a - b when the two lie within 180 degrees of each other.
double Lon_Difference(double a, double b);
// lon moved by a whole turn, when that brings it within 180 degrees of
// reference (the same value otherwise).
double Lon_Near(double lon, double reference);

void Normalize_Vector(Lat_Lon& v);
Lat_Lon Get_Unit_Vector(const Lat_Lon& q, const Lat_Lon& r);
double Calc_Dot_Product(const Lat_Lon& a, const Lat_Lon& b);
double Get_Distance_Past_Line(const Program_State& state, const Task_Point& point);
Flag Check_Line_Crossing(const Program_State& state, const Task_Point& point);
void Set_Sector_Vectors(Program_State& state, Integer index, const Task_Point& previous,
                        const Task_Point& point, const Task_Point& next);
Track_Fix Interpolate_Point(const Program_State& state);

} // namespace qv
