#include "time_base.h"

#include "date_time.h"
#include "numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace qv {

namespace {

constexpr Date_Time Gps_Epoch = Make_Date(1989, 12, 31);

// A value whose whole degrees the degree field cannot hold (or no number
// at all) is no position: it shows as such, never as a wrapped-round figure.
bool Holds_Degrees(double value) {
    return std::fabs(value) < std::numeric_limits<Integer>::max();
}

// Whole degrees and minutes rounded to three decimals, with a minute value
// that rounds to 60.000 carried into the degrees.
void Split_Degrees(double value, int& degrees, double& minutes) {
    const double a = std::fabs(value);
    degrees = static_cast<int>(a);
    const double thousandths = std::round((a - degrees) * 60.0 * 1000.0);
    minutes = thousandths / 1000.0;
    if (thousandths >= 60000.0) {
        degrees += 1;
        minutes = 0.0;
    }
}

std::string Format_DM(double value, const char* positive, const char* negative, int width) {
    if (!Holds_Degrees(value))
        return "  " + std::string(static_cast<size_t>(width), '-') + " --.---";
    int degrees = 0;
    double minutes = 0.0;
    Split_Degrees(value, degrees, minutes);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %0*d %06.3f", value >= 0.0 ? positive : negative, width,
                  degrees, minutes);
    return buf;
}

Deg_Min_Part Part_Of(double value, const char* positive, const char* negative) {
    Deg_Min_Part part;
    if (!Holds_Degrees(value)) return part; // the blank part
    part.Hemisphere = value >= 0.0 ? positive : negative;
    const double a = std::fabs(value);
    const double whole = std::trunc(a);
    float minutes = static_cast<float>((a - whole) * 60.0);
    int degrees = static_cast<int>(whole);
    // A value a hair below the next whole degree must not show 60 minutes.
    if (minutes >= 60.0f) {
        minutes = 0.0f;
        degrees += 1;
    }
    part.Degrees = static_cast<Integer>(degrees);
    part.Minutes = minutes;
    return part;
}

} // namespace

Date_Time Seconds_To_Local_Date(Long gps_seconds, Integer time_zone) {
    const int32_t zone = static_cast<int32_t>(time_zone) * 3600;
    return Add_Seconds(Gps_Epoch, static_cast<int64_t>(zone) + gps_seconds);
}

std::optional<Long> Local_Date_To_Seconds(Date_Time local, Integer time_zone) {
    const int32_t zone = static_cast<int32_t>(time_zone) * 3600;
    const int64_t s = local.Seconds - Gps_Epoch.Seconds - zone;
    if (s < std::numeric_limits<Long>::min() || s > std::numeric_limits<Long>::max())
        return std::nullopt;
    return static_cast<Long>(s);
}

Date_Time Combine_Date_Time(Date_Time time, Date_Time day) {
    return Add_Seconds(day, Seconds_Of_Day(time));
}

Deg_Min Lat_Lon_To_Deg_Min(const Lat_Lon& position) {
    Deg_Min dm;
    dm.Lon = Part_Of(position.Lon, "E", "W");
    dm.Lat = Part_Of(position.Lat, "N", "S");
    return dm;
}

std::string Format_DM_Longitude(double longitude) { return Format_DM(longitude, "E", "W", 3); }
std::string Format_DM_Latitude(double latitude) { return Format_DM(latitude, "N", "S", 2); }

} // namespace qv
