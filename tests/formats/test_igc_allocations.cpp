// Reading and writing a long flight allocates nothing per fix: once the
// buffers are warm, a whole conversion allocates at most a handful of times.
#include "core/date_time.h"
#include "formats/igc_reader.h"
#include "formats/igc_writer.h"
#include "scoring/allocation_counter.h"
#include "support/doubles.h"
#include "synthetic_igc.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(IGC_Conversions, AllocateNothingPerFix) {
    const std::string igc = test::Synthetic_IGC(36000, true);
    std::string track;
    ASSERT_EQ(Convert_IGC_Text_To_Track(igc, track).Fixes, 36000); // warms the fix buffer
    std::string again;
    again.reserve(track.size());
    {
        test::Allocation_Scope scope;
        Convert_IGC_Text_To_Track(igc, again);
        EXPECT_LE(scope.Stop(), 2);
    }
    EXPECT_EQ(again, track);

    Program_State state;
    test::Fake_Clock clock;
    IGC_Writer writer(state, clock);
    std::string out;
    out.reserve(igc.size() * 2);
    {
        test::Allocation_Scope scope;
        EXPECT_EQ(writer.Write_IGC_Text(track, out, nullptr).Fixes, 36000);
        EXPECT_LE(scope.Stop(), 40); // the header lines and the G record, never per fix
    }
}

} // namespace
} // namespace qv
