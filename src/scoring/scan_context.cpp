#include "scan_context.h"

#include "core/date_time.h"
#include "core/time_base.h"

#include <cmath>
#include <limits>

namespace qv {

std::string Date_Text(const Program_State& state, Long gps_seconds) {
    return Format_General_Date(Seconds_To_Local_Date(gps_seconds, state.Time_Zone));
}

std::string Date_Text(Date_Time date) {
    return Format_General_Date(date);
}

double Safe_Ratio(double numerator, double denominator) {
    if (denominator == 0.0) return 0.0;
    const double r = numerator / denominator;
    return std::isfinite(r) ? r : 0.0;
}

Long Clamp_To_Long(double seconds) {
    constexpr double lo = std::numeric_limits<Long>::min();
    constexpr double hi = std::numeric_limits<Long>::max();
    if (!(seconds >= lo)) return std::isnan(seconds) ? 0 : std::numeric_limits<Long>::min();
    if (seconds > hi) return std::numeric_limits<Long>::max();
    return static_cast<Long>(seconds);
}

} // namespace qv
