// Positions in the NMEA 0183 way: ddmm.mmm for latitudes, dddmm.mmm for
// longitudes, without sign; the hemisphere letter travels in a field of its
// own. One copy for every instrument that sends or reads such fields (the
// Brauniger, Magellan and MLR waypoint uploads, the Magellan downloads).
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The ddmm.mmm number of an angle: |degrees| as whole degrees x 100 plus the
// remaining minutes; -33.5 gives 3330, 18.25 gives 1815.
double Degrees_to_DDMM(double degrees);

// Degrees_to_DDMM as text with degree_digits digits before the minutes
// (2 for a latitude, "0000.000"; 3 for a longitude, "00000.000"), rounded to
// the nearest thousandth of a minute. Minutes that would round to 60.000
// carry into the degrees: 47.9999999 is "4800.000", never "4760.000".
std::string Format_DDMM(double degrees, int degree_digits);

// The latitude field and its hemisphere, "ddmm.mmm,N," ("S" below 0), and
// the longitude's, "dddmm.mmm,E," ("W" below 0): Format_DDMM and a comma
// after each.
std::string Format_Nmea_Lat(double latitude);
std::string Format_Nmea_Lon(double longitude);

// Unsigned degrees of a received field: the first two (latitude) or three
// (longitude) characters are the degrees, the rest the minutes. A text that
// holds no number there counts 0.
double Decode_Nmea_Latitude(std::string_view field);
double Decode_Nmea_Longitude(std::string_view field);

} // namespace qv
