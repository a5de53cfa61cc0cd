// GPS seconds (whole seconds since 1989-12-31 00:00:00 UTC, 32-bit) to and
// from naive local date-times, local = UTC + the competition's whole-hour
// time zone; and positions in degrees and minutes.
#pragma once

#include "types.h"

#include <optional>
#include <string>

namespace qv {


Date_Time Seconds_To_Local_Date(Long gps_seconds, Integer time_zone);
// nullopt when the date lies outside what 32-bit GPS seconds can hold.
std::optional<Long> Local_Date_To_Seconds(Date_Time local, Integer time_zone);
// The day plus the time of day of `time`.
Date_Time Combine_Date_Time(Date_Time time, Date_Time day);

Deg_Min Lat_Lon_To_Deg_Min(const Lat_Lon& position);
// "E 028 03.500" / "S 25 30.000". Minutes that would round to 60.000 carry
// into the degrees.
std::string Format_DM_Longitude(double longitude);
std::string Format_DM_Latitude(double latitude);

} // namespace qv
