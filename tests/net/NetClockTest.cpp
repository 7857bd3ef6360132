#include <gtest/gtest.h>

#include "platform/net/NetClock.h"

namespace ew {
namespace {

TEST(NetClockTest, TrustsTheShortestRoundTrip) {
    NetClock clock;
    EXPECT_FALSE(clock.HasEstimate());
    EXPECT_EQ(clock.Offset(), 0);
    // The relay runs 100 s ahead. A reply that sat in a queue on the way back reads late...
    clock.AddSample(10.0, 110.01, 10.2);  // round trip 0.2, offset 100 - 0.09
    EXPECT_NEAR(clock.Offset(), 99.91, 1e-9);
    // ...and a quick exchange wins over it.
    clock.AddSample(11.0, 111.01, 11.02);
    EXPECT_NEAR(clock.Offset(), 100.0, 1e-9);
    EXPECT_NEAR(clock.RoundTrip(), 0.02, 1e-9);
    EXPECT_NEAR(clock.RelayTime(12.0), 112.0, 1e-9);
    clock.AddSample(13.0, 0, 12.0);  // received before it was sent: not ours, ignored
    EXPECT_NEAR(clock.Offset(), 100.0, 1e-9);
}

TEST(NetClockTest, OldSamplesAgeOut) {
    NetClock clock;
    clock.AddSample(0.0, 100.005, 0.01);  // a fast one with offset 100
    for (int i = 1; i <= static_cast<int>(NetClock::kSamples); ++i)
        clock.AddSample(i, i + 50.05, i + 0.1);  // slower, offset 50 (the relay restarted)
    EXPECT_NEAR(clock.Offset(), 50.0, 1e-9);
}

}  // namespace
}  // namespace ew
