#include "nmea_degrees.h"

#include "core/numbers.h"

#include <cmath>

namespace qv {

double Degrees_to_DDMM(double degrees) {
    const double d = std::fabs(degrees);
    double whole = std::floor(d);
    // Thousandths of a minute, rounded as the written form rounds them.
    double milli = std::round((d - whole) * 60000.0);
    if (milli >= 60000.0) {
        whole += 1;
        milli -= 60000.0;
    }
    return whole * 100.0 + milli / 1000.0;
}

std::string Format_DDMM(double degrees, const char* pattern) {
    return Format_Pattern(Degrees_to_DDMM(degrees), pattern);
}

} // namespace qv
