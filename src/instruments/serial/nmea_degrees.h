// Decimal degrees as the NMEA ddmm.mmm number that the waypoint uploads of
// the MLR and Magellan receivers send (sign left out: the caller writes the
// hemisphere letter).
#pragma once

#include <string>

namespace qv {

// Whole degrees × 100 plus the minutes, the minutes rounded to the three
// decimals the sentences carry; minutes that would round to 60.000 carry
// into the degrees (45.9999999 gives 4600, not 4560). -33.5 gives 3330.
double Degrees_to_DDMM(double degrees);

// The same number written with the pattern ("0000.000" for a latitude,
// "00000.000" for a longitude).
std::string Format_DDMM(double degrees, const char* pattern);

} // namespace qv
