/*
 * Small numeric and date helpers of the scans, and the two ring caches behind Distance_Memo.
 * Distance looks for the pair first and only then asks Point for each sphere point, so the
 * trigonometry runs just for positions neither cache holds.
 */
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

double Distance_Memo::Distance(const Lat_Lon& a, const Lat_Lon& b) {
    // Pairs match exactly and in the order given: a distance kept for a, b is not found when b, a
    // is asked.
    for (int i = 0; i < pairs_filled_; ++i)
        if (pairs_[i].A == a && pairs_[i].B == b) return pairs_[i].D;
    const Sphere_Point pa = Point(a);
    const double d = Sphere_Distance(pa, Point(b));
    pairs_[next_pair_] = Pair{a, b, d};
    // Once full, the ring overwrites its oldest pair: slots 0, 1, 2, 3, then 0 again.
    next_pair_ = (next_pair_ + 1) % Pair_Slots;
    if (pairs_filled_ < Pair_Slots) ++pairs_filled_;
    return d;
}

Sphere_Point Distance_Memo::Point(const Lat_Lon& p) {
    for (int i = 0; i < filled_; ++i)
        if (keys_[i] == p) return points_[i];
    const Sphere_Point point = To_Sphere_Point(p);
    keys_[next_] = p;
    points_[next_] = point;
    next_ = (next_ + 1) % Point_Slots;
    if (filled_ < Point_Slots) ++filled_;
    return point;
}

Long Clamp_To_Long(double seconds) {
    constexpr double lo = std::numeric_limits<Long>::min();
    constexpr double hi = std::numeric_limits<Long>::max();
    // The negated test also catches NaN, which gives 0; casting NaN or an out-of-range double
    // would be undefined.
    if (!(seconds >= lo)) return std::isnan(seconds) ? 0 : std::numeric_limits<Long>::min();
    if (seconds > hi) return std::numeric_limits<Long>::max();
    return static_cast<Long>(seconds);
}

} // namespace qv
