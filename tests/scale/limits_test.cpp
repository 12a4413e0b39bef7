// Sizes beyond any machine fail loudly through the host allocator; none is
// cut down to a short block that the library would then overrun.
#include "support/qortest.h"

#include <climits>

namespace {

TEST(LimitsDeathTest, ImpossibleGraphCapacityFailsLoudly) {
    EXPECT_DEATH(Sgraph(UINT_MAX), "out of memory");
}

TEST(LimitsDeathTest, ImpossibleTableSizeFailsLoudly) {
    qortest::Graph graph = qortest::NewGraph();
    EXPECT_DEATH(Stable(UINT_MAX, graph.get()), "out of memory");
}

} // namespace
