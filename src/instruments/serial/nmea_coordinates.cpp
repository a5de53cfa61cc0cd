/*
 * Converts between signed decimal degrees and the unsigned degree-and-minute fields of NMEA
 * sentences. Going out, the sign survives only as the hemisphere letter. Coming in, the decoders
 * return the size of the angle, and the caller has to apply the hemisphere.
 */
#include "nmea_coordinates.h"

#include "core/numbers.h"

#include <cmath>
#include <cstdio>

namespace qv {

double Degrees_to_DDMM(double degrees) {
    const double d = std::fabs(degrees);
    // Taken from the absolute value, since the floor of -33.5 would be -34 and spoil the minutes.
    const double whole = std::floor(d);
    return whole * 100 + (d - whole) * 60;
}

std::string Format_DDMM(double degrees, int degree_digits) {
    // Rounded in thousandths of a minute of the whole angle, so a carry out
    // of the minutes lands in the degrees.
    const long long thousandths = std::llround(std::fabs(degrees) * 60000.0);
    // A degree holds 60 x 1000 thousandths of a minute. 18.25 gives 1095000, so 18 whole and 15000
    // left, written "1815.000".
    const long long whole = thousandths / 60000;
    const long long rest = thousandths % 60000;
    char text[48];
    std::snprintf(text, sizeof text, "%0*lld%02lld.%03lld", degree_digits, whole, rest / 1000,
                  rest % 1000);
    return text;
}

std::string Format_Nmea_Lat(double latitude) {
    return Format_DDMM(latitude, 2) + (latitude >= 0 ? ",N," : ",S,");
}

std::string Format_Nmea_Lon(double longitude) {
    return Format_DDMM(longitude, 3) + (longitude >= 0 ? ",E," : ",W,");
}

namespace {

double Decode(std::string_view field, std::size_t degree_chars) {
    const std::string_view deg = field.substr(0, degree_chars);
    // The length test is needed because substr throws when it starts past the end; a short field
    // simply has no minutes. For a latitude, "4730.000" splits into 47 and 30.000, giving 47.5.
    const std::string_view min = field.size() > degree_chars ? field.substr(degree_chars) : "";
    return Leading_Number(deg) + Leading_Number(min) / 60.0;
}

} // namespace

double Decode_Nmea_Latitude(std::string_view field) {
    return Decode(field, 2);
}

double Decode_Nmea_Longitude(std::string_view field) {
    return Decode(field, 3);
}

} // namespace qv
