/*
 * Writes the size of a coordinate as degrees and minutes; the sign survives only as the hemisphere
 * letter.
 */
#include "gardown_text.h"

#include "numbers.h"

#include <cmath>

namespace qv {

namespace {

std::string Gardown_Degrees_Minutes(double value, std::string_view degree_pattern) {
    const double a = std::fabs(value);
    double whole = std::trunc(a);
    std::string minutes = Format_Pattern((a - whole) * 60.0, "00.0000");
    // The text is tested, not the number: 17.9999999 leaves 59.999994 minutes, which become 60
    // only when rounded to four decimals.
    if (minutes == "60.0000") { // rounded up to a whole degree: carry it
        whole += 1;
        minutes = "00.0000";
    }
    return Format_Pattern(whole, degree_pattern) + " " + minutes;
}

} // namespace

std::string Format_Gardown_Latitude(double latitude) {
    return (latitude >= 0 ? "N" : "S") + Gardown_Degrees_Minutes(latitude, "00");
}

std::string Format_Gardown_Longitude(double longitude) {
    return std::string(longitude >= 0 ? " E" : " W") + Gardown_Degrees_Minutes(longitude, "000");
}

} // namespace qv
