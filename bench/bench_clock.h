// The clock of the writers' benchmarks: the date of writing, fixed.
#pragma once

#include "core/date_time.h"
#include "core/seams.h"

namespace qv::bench {

class Fixed_Clock : public Clock {
  public:
    Date_Time Now() override { return Make_Date(2005, 7, 26); }
    int64_t Monotonic_Ms() override { return 0; }
    void Pause(double) override {}
};

} // namespace qv::bench
