// The goal-task scan allocates nothing per fix: a track with seven thousand
// more fixes of cruising costs no more allocations than a short one (only
// the growth of the file's text when it is read).
#include "allocation_counter.h"
#include "scan_fixture.h"
#include "scoring/goal_scan.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct Counted_Scan {
    long Allocations = 0;
    long Fixes = 0;
    size_t Lines = 0;
};

// Take-off, the start left from inside, turnpoint 1 and goal; the long leg
// after the start is cruised in `steps` fixes.
Counted_Scan Scan_With(int steps) {
    test::Scan_Fixture f;
    f.state.SS_From_Inside_Or_Outside = "I";
    f.Set_Task({{"TO", "", "T01", 0, 0},
                {"1", "SS", "T01", 0, 0, 3},
                {"2", "", "B02", 60, 0, 1},
                {"GOAL", "ES", "G01", 60, 20, 1}});
    test::Track_Builder t(f.Local(12, 40), 0, 0, 1000);
    t.Fly_To(0.3, 0, 1, 60, 20);
    t.Fly_To(4, 0, 4, 60, 100);
    t.Fly_To(59.5, 0, steps, 7200 / steps, 900);
    t.Fly_To(60, 19.5, 20, 60, -600);
    test::Temp_Dir dir;
    dir.Write("00027TRK.csv", t.Text());
    test::Counting_Track_Drawing map;
    Scan_Context ctx{f.state, f.analist, f.seams.services, map};
    test::Allocation_Scope counting;
    const Scan_End end = Scan_Goal_Track(ctx, dir.Str(), "00027TRK.csv");
    const long allocations = counting.Stop();
    EXPECT_EQ(end, Scan_End::In_Goal);
    return Counted_Scan{allocations, ctx.vars.Fix_Count, f.analist.Lines.size()};
}

TEST(Scan_Goal_Track, AllocatesNothingPerFix) {
    const Counted_Scan short_scan = Scan_With(120);
    const Counted_Scan long_scan = Scan_With(7200);
    ASSERT_EQ(long_scan.Fixes - short_scan.Fixes, 7080);
    EXPECT_EQ(long_scan.Lines, short_scan.Lines);
    EXPECT_LE(long_scan.Allocations - short_scan.Allocations, 8)
        << short_scan.Allocations << " allocations for " << short_scan.Fixes << " fixes, "
        << long_scan.Allocations << " for " << long_scan.Fixes;
}

} // namespace
} // namespace qv
