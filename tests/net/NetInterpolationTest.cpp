// The pose a remote copy shows for a moment on the network clock, from the states received so far.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/NetInterpolation.h"

namespace ew::test {
namespace {

// Feeds timed poses into a NetInterpolationBuffer and checks what Sample returns for chosen
// moments. Yaw and YawOf convert between degrees and quaternions, so expectations can be written
// as one x and one angle. The first test runs a table of arrivals, each case with its own buffer;
// the others cover refused states and the trimming done by the capacity and DropBefore.
Quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

// Turns +Z by the rotation and reads its heading in the XZ plane: Yaw(90) carries +Z to +X, and
// atan2(1, 0) gives 90 back. Results lie within -180 to 180.
float YawOf(const Quat& q) {
    const Vec3 forward = q * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

struct Arrival {
    double time;
    float x;
    float yaw;
};

struct Case {
    const char* what;
    std::vector<Arrival> arrivals;  // in the order they arrive
    double at;
    float x;
    float yaw;
};

// Options: extrapolation up to 0.25 s, a teleport beyond 5 units between neighbours.
TEST(NetInterpolationTest, ThePoseAtAMomentFollowsTheStatesAroundIt) {
    const std::vector<Arrival> walking = {{1.0, 0, 0}, {1.1, 1, 90}, {1.2, 2, 90}};
    // The last walking step covers 1 unit in 0.1 s, so 1.3 gives 2 + 10 * 0.1 = 3, while 5.0
    // counts only 0.25 s past the end: 2 + 10 * 0.25 = 4.5. In the closing case 0 to 6 is a jump
    // until 4 arrives between them, leaving steps of 4 and 2.
    const Case cases[] = {
        {"between two states: linear position, spherical rotation", walking, 1.05, 0.5f, 45},
        {"on a state", walking, 1.1, 1, 90},
        {"before the first state: the first", walking, 0.5, 0, 0},
        {"after the last, within the limit: on at the last speed", walking, 1.3, 3, 90},
        {"after the last, beyond the limit: held where the limit ends", walking, 5.0, 4.5f, 90},
        {"one state only: held", {{1.0, 3, 30}}, 2.0, 3, 30},
        {"a teleport: the state before it until the jump", {{1.0, 0, 0}, {1.1, 1, 0}, {1.2, 20, 0}}, 1.15, 1, 0},
        {"a teleport: the new place from the jump on", {{1.0, 0, 0}, {1.1, 1, 0}, {1.2, 20, 0}}, 1.2, 20, 0},
        {"no extrapolation from a teleport", {{1.0, 0, 0}, {1.1, 1, 0}, {1.2, 20, 0}}, 1.3, 20, 0},
        {"the long way round is not taken", {{1.0, 0, 170}, {1.1, 0, -170}}, 1.05, 0, 180},
        {"out of order: a late state takes its place in time", {{1.0, 0, 0}, {1.2, 2, 0}, {1.1, 1.5f, 0}}, 1.15,
         1.75f, 0},
        {"out of order: a late state closing a teleport gap blends again",
         {{1.0, 0, 0}, {1.3, 6, 0}, {1.2, 4, 0}}, 1.25, 5, 0},
        {"out of order: a late state that makes a jump is one", {{1.0, 0, 0}, {1.2, 2, 0}, {1.1, 9, 0}}, 1.15, 9, 0},
    };
    for (const Case& c : cases) {
        NetInterpolationBuffer buffer;
        for (const Arrival& a : c.arrivals) EXPECT_TRUE(buffer.Add(a.time, {{a.x, 1, 0}, Yaw(a.yaw)})) << c.what;
        const auto pose = buffer.Sample(c.at);
        ASSERT_TRUE(pose.has_value()) << c.what;
        EXPECT_NEAR(pose->position.x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(pose->position.y, 1, 1e-4) << c.what;
        // The remainder folds the difference into -180 to 180, so a heading read as -180 matches
        // an expected 180.
        EXPECT_NEAR(std::remainder(YawOf(pose->rotation) - c.yaw, 360.0f), 0, 0.01) << c.what;
    }
}

TEST(NetInterpolationTest, NothingToShowBeforeTheFirstStateAndRepeatsAreDropped) {
    NetInterpolationBuffer buffer;
    EXPECT_FALSE(buffer.Sample(1.0).has_value());
    EXPECT_TRUE(buffer.Add(1.0, {{1, 0, 0}, Yaw(0)}));
    EXPECT_FALSE(buffer.Add(1.0, {{7, 0, 0}, Yaw(0)})) << "a second state of the same moment";
    // NaN compares false with every time, so it would have no place in the order.
    EXPECT_FALSE(buffer.Add(std::numeric_limits<double>::quiet_NaN(), {{7, 0, 0}, Yaw(0)}));
    EXPECT_FALSE(buffer.Add(std::numeric_limits<double>::infinity(), {{7, 0, 0}, Yaw(0)}));
    EXPECT_EQ(buffer.size(), 1u);
    EXPECT_FLOAT_EQ(buffer.Sample(1.0)->position.x, 1);
}

TEST(NetInterpolationTest, PlayedStatesAreForgottenButTheSampleStaysTheSame) {
    NetInterpolationBuffer buffer({.extrapolationLimit = 0.25, .teleportDistance = 5, .capacity = 4});
    // Times 0.0 to 0.9 at 5 units per second; a capacity of 4 leaves those from 0.6 on.
    for (int i = 0; i < 10; ++i) buffer.Add(i * 0.1, {{static_cast<float>(i) * 0.5f, 0, 0}, Yaw(0)});
    EXPECT_EQ(buffer.size(), 4u) << "the oldest go past the capacity";
    const double at = 0.85;
    const float before = buffer.Sample(at)->position.x;
    // Only 0.6 goes: 0.8 and 0.9 surround the moment, and 0.7 precedes them.
    buffer.DropBefore(at);
    EXPECT_EQ(buffer.size(), 3u) << "the state before the moment's for the speed, the two around it";
    EXPECT_FLOAT_EQ(buffer.Sample(at)->position.x, before);
    EXPECT_NEAR(before, 4.25f, 1e-4);
    buffer.DropBefore(100);
    EXPECT_EQ(buffer.size(), 2u) << "the last two stay, for the extrapolation";
    // Extrapolated from the two kept states: 4.5 + 5 * 0.05 = 4.75.
    EXPECT_NEAR(buffer.Sample(0.95)->position.x, 4.75f, 1e-4);
}

}  // namespace
}  // namespace ew::test
