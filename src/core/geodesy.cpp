/*
 * Measures distances over a sphere and handles directions as plane vectors. Get_Distance puts both
 * positions on the unit sphere and turns the chord between them into an arc; the projection, map
 * and line functions build on it. Get_Unit_Vector gives the directions for the sector and crossing
 * tests. Program_State carries the shared values: the projection centre must be set before points
 * are projected, and the crossing axis and fixes before a line is tested.
 */
#include "geodesy.h"

#include <cmath>

namespace qv {

namespace {
// The stored degree-to-radian factor of the original, not the exact pi/180:
// distances must agree with the results already handed to RACE.
constexpr double Radians_Per_Degree = 0.017453293;
constexpr double Earth_Diameter_Km = 12742.0;
} // namespace

double Calc_Arc_Sin(double x) {
    const double d = 1.0 - x * x;
    // Keeps the root and the division below away from zero and negative values. Written as a
    // negation so that a NaN is caught too and gives 0.
    if (!(d > 0.0)) return 0.0;
    const double r = std::atan(x / std::sqrt(d));
    return std::isfinite(r) ? r : 0.0;
}

Sphere_Point To_Sphere_Point(const Lat_Lon& p) {
    const double lat = p.Lat * Radians_Per_Degree, lon = p.Lon * Radians_Per_Degree;
    const double c = std::cos(lat);
    return Sphere_Point{c * std::cos(lon), c * std::sin(lon), std::sin(lat)};
}

// Half the chord is the sine of half the angle between the points, so the diameter times that half
// angle is the arc length. One degree comes to about 111.2 km.
double Sphere_Distance(const Sphere_Point& p, const Sphere_Point& q) {
    const double dx = p.X - q.X, dy = p.Y - q.Y, dz = p.Z - q.Z;
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    return Earth_Diameter_Km * Calc_Arc_Sin(0.5 * chord);
}

double Get_Distance(const Lat_Lon& p, const Lat_Lon& q) {
    return Sphere_Distance(To_Sphere_Point(p), To_Sphere_Point(q));
}

// One turn is enough for longitudes within -180..180: 179 minus -179 is 358, which becomes -2.
double Lon_Difference(double a, double b) {
    const double d = a - b;
    if (d > 180.0) return d - 360.0;
    if (d < -180.0) return d + 360.0;
    return d;
}

double Lon_Near(double lon, double reference) {
    const double d = lon - reference;
    if (d > 180.0) return lon - 360.0;
    if (d < -180.0) return lon + 360.0;
    return lon;
}

// The result holds kilometres, not degrees: north of the centre in Lat, east of it in Lon. East is
// measured along the point's own latitude. Distances have no sign, so each one gets it from a
// comparison with the centre.
Lat_Lon Project_To_Local_Km(const Program_State& state, const Lat_Lon& point) {
    const Lat_Lon& c = state.Projection_Centre;
    const Lat_Lon t{point.Lat, c.Lon};
    double north = Get_Distance(c, t);
    if (point.Lat < c.Lat) north = -north;
    double east = Get_Distance(point, t);
    if (Lon_Difference(point.Lon, c.Lon) < 0.0) east = -east;
    return Lat_Lon{north, east};
}

Single Set_Projection_Centre(Program_State& state, const Lat_Lon& a, const Lat_Lon& b) {
    // b is moved to a's side before averaging: 179 and -179 become 179 and 181 with mean 180,
    // where a plain mean gives 0. The centre must be stored before the two projections below,
    // which read it.
    state.Projection_Centre =
        Lat_Lon{(a.Lat + b.Lat) / 2.0, Lon_Near((a.Lon + Lon_Near(b.Lon, a.Lon)) / 2.0, 0.0)};
    const Lat_Lon pa = Project_To_Local_Km(state, a);
    const Lat_Lon pb = Project_To_Local_Km(state, b);
    // The mean of the eastward and northward steps from a to b, with sign: about 10 km east and 4
    // km north gives 7, 10 km west and 4 km north gives -3.
    return static_cast<Single>(((pb.Lon - pa.Lon) + (pb.Lat - pa.Lat)) / 2.0);
}

// Keeps the latitude and redraws the east-west distance with one degrees-per-km factor, so that
// equal distances span equal longitudes at every latitude.
Lat_Lon Scale_Point_Longitude(const Program_State& state, const Lat_Lon& centre,
                              const Lat_Lon& point) {
    const double d = Get_Distance(point, Lat_Lon{point.Lat, centre.Lon});
    const double lon = Lon_Difference(point.Lon, centre.Lon) > 0.0
                           ? centre.Lon + state.Degrees_Per_Km * d
                           : centre.Lon - state.Degrees_Per_Km * d;
    return Lat_Lon{point.Lat, lon};
}

void Get_Map_Square(const Program_State& state, const Lat_Lon& a, const Lat_Lon& b, Single& min_lon,
                    Single& max_lon, Single& min_lat, Single& max_lat) {
    const double mid_lat = (a.Lat + b.Lat) / 2.0, mid_lon = (a.Lon + b.Lon) / 2.0;
    const double ns = Get_Distance(Lat_Lon{b.Lat, mid_lon}, Lat_Lon{a.Lat, mid_lon});
    const double ew = Get_Distance(Lat_Lon{mid_lat, a.Lon}, Lat_Lon{mid_lat, b.Lon});
    // The longer side sets the size, so both points fit: 40 km by 30 km gives a half side of 20,
    // unless Half_Square is larger.
    double half = (ew > ns ? ew : ns) / 2.0;
    if (half < state.Half_Square) half = state.Half_Square;
    const double t = state.Zoom_Factor * state.Degrees_Per_Km * half;
    min_lon = static_cast<Single>(mid_lon - t);
    max_lon = static_cast<Single>(mid_lon + t);
    min_lat = static_cast<Single>(mid_lat - t);
    max_lat = static_cast<Single>(mid_lat + t);
}

void Normalize_Vector(Lat_Lon& v) {
    double len = std::sqrt(v.Lat * v.Lat + v.Lon * v.Lon);
    // A zero vector stays zero instead of turning into NaN, and its dot products are then 0.
    if (len == 0.0) len = 0.0001;
    v.Lat /= len;
    v.Lon /= len;
}

Lat_Lon Get_Unit_Vector(const Lat_Lon& q, const Lat_Lon& r) {
    Lat_Lon v{q.Lat - r.Lat, Lon_Difference(q.Lon, r.Lon)};
    Normalize_Vector(v);
    return v;
}

double Calc_Dot_Product(const Lat_Lon& a, const Lat_Lon& b) {
    return a.Lat * b.Lat + a.Lon * b.Lon;
}

double Get_Distance_Past_Line(const Program_State& state, const Task_Point& point) {
    const Lat_Lon fix{state.Current_Fix.Lat, state.Current_Fix.Lon};
    const Lat_Lon u = Get_Unit_Vector(point.Position, fix);
    // The distance to the point, reduced to its part along the crossing axis: with a unit axis, 2
    // km at 60 degrees to it gives 1 km. The side is dropped.
    return std::fabs(Calc_Dot_Product(state.Crossing_Axis, u) * Get_Distance(fix, point.Position));
}

// True when the previous fix is on the positive side of the axis or on the line, and the current
// one on the negative side or on it.
Flag Check_Line_Crossing(const Program_State& state, const Task_Point& point) {
    const Lat_Lon prev{state.Previous_Fix.Lat, state.Previous_Fix.Lon};
    if (Calc_Dot_Product(state.Crossing_Axis, Get_Unit_Vector(prev, point.Position)) < 0.0)
        return False_Flag;
    const Lat_Lon cur{state.Current_Fix.Lat, state.Current_Fix.Lon};
    return To_Flag(Calc_Dot_Product(state.Crossing_Axis, Get_Unit_Vector(cur, point.Position)) <=
                   0.0);
}

void Set_Sector_Vectors(Program_State& state, Integer index, const Task_Point& previous,
                        const Task_Point& point, const Task_Point& next) {
    const Lat_Lon a = Get_Unit_Vector(previous.Position, point.Position);
    const Lat_Lon s = Get_Unit_Vector(next.Position, point.Position);
    // Both unit vectors start at the turnpoint, so their negated mean points away from the two
    // legs, along the outer bisector.
    Lat_Lon f{(a.Lat + s.Lat) / -2.0, (a.Lon + s.Lon) / -2.0};
    Normalize_Vector(f);
    // v2 and v3 are f turned by 45 degrees to either side: f = (1, 0) gives the directions of
    // (0.5, -0.5) and (0.5, 0.5).
    Lat_Lon v2{(f.Lat + f.Lon) / 2.0, (f.Lon - f.Lat) / 2.0};
    Normalize_Vector(v2);
    Lat_Lon v3{(f.Lat - f.Lon) / 2.0, (f.Lat + f.Lon) / 2.0};
    Normalize_Vector(v3);
    Task_Point& tp = state.Turnpoint_Table.at(static_cast<size_t>(index));
    tp.Vector_1 = f;
    tp.Vector_2 = v2;
    tp.Vector_3 = v3;
}

Track_Fix Interpolate_Point(const Program_State& state) {
    // Averages the midpoint of the last two fixes with a point half a step beyond the previous
    // one: c = 10, p = 6, s = 4 gives 8 and 7, so 7.5.
    auto est = [](double c, double p, double s) {
        const double mid = (c + p) / 2.0;
        const double ahead = p + (p - s) / 2.0;
        return (mid + ahead) / 2.0;
    };
    Track_Fix r;
    r.Lat = est(state.Current_Fix.Lat, state.Previous_Fix.Lat, state.Second_Previous_Fix.Lat);
    // Across the 180th meridian the three longitudes are taken on the
    // previous fix's side, and the estimate brought back into -180..180.
    const double p = state.Previous_Fix.Lon;
    r.Lon = Lon_Near(
        est(Lon_Near(state.Current_Fix.Lon, p), p, Lon_Near(state.Second_Previous_Fix.Lon, p)),
        0.0);
    return r;
}

} // namespace qv
