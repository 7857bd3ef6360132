/*
 * Checks that the analytics manager, added to a world without a client, records each event it is
 * given, in call order and with repeats kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "services/AnalyticsConst.h"
#include "services/AnalyticsManager.h"

namespace ew {
namespace {

TEST(AnalyticsManager, RecordsEveryEventInTheOrderSent) {
    ComponentRegistry registry;
    World world(registry);
    world.AddSystem<AnalyticsManager>();
    AnalyticsManager* analytics = world.GetSystem<AnalyticsManager>();
    // Stops the test here if the lookup fails, since the pointer is dereferenced right after.
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(analytics->Sent().empty());

    // A repeated trigger sends its event again: nothing is folded away.
    analytics->AnalyticsEventRegister(AnalyticsConst::KEY_034);
    analytics->AnalyticsEventRegister(AnalyticsConst::KEY_034);
    analytics->AnalyticsEventRegister(AnalyticsConst::KEY_001);
    analytics->AnalyticsEventRegister(AnalyticsConst::KEY_034);
    analytics->AnalyticsEventRegister(AnalyticsConst::KEY_113);

    // KEY_034 comes twice in a row and once more later, so dropping either neighbouring or distant
    // repeats would show up as a shorter list.
    const std::vector<std::string> expected{AnalyticsConst::KEY_034, AnalyticsConst::KEY_034,
                                            AnalyticsConst::KEY_001, AnalyticsConst::KEY_034,
                                            AnalyticsConst::KEY_113};
    EXPECT_EQ(analytics->Sent(), expected);
}

}  // namespace
}  // namespace ew
