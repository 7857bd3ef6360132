/*
 * Checks EaseValue, which turns a time fraction into a progress fraction for a chosen curve. The
 * tests pin the exact ends, some values worked out by hand, the mirror relation inside each In,
 * Out and InOut family, and the behaviour over a fine grid. Linear belongs to no family, so the
 * mirror test leaves it out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/Ease.h"

namespace ew {
namespace {

// The end-point and range tests loop over this list, so a curve missing here goes unchecked there
// without any failure.
const std::vector<Ease> kAllEases = {Ease::Linear,     Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
                                     Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,
                                     Ease::OutQuart,   Ease::InOutQuart, Ease::InBounce,   Ease::OutBounce,
                                     Ease::InOutBounce};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EaseValue(ease, 0), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f);
        // Input outside 0 to 1 is held at the nearer end, so a step that overshoots the end of a
        // tween still gives exactly 1.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // An InOut curve is the In curve at double speed and half height, then its mirror: InOutQuad
    // at 0.25 is InQuad(0.5) / 2 = 0.125, and at 0.75 it is 1 - 0.125 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first fall lands
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f);
    }
}

TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutIsSymmetric) {
    const Ease families[][3] = {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                                {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                                {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
                                {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}};
    for (const auto& f : families) {
        SCOPED_TRACE(static_cast<int>(f[0]));
        for (int i = 0; i <= 20; ++i) {
            const float t = static_cast<float>(i) / 20;
            // For the quad family at t = 0.25, Out gives 0.4375 and 1 - In(0.75) is 1 - 0.5625,
            // the same.
            EXPECT_NEAR(EaseValue(f[1], t), 1 - EaseValue(f[0], 1 - t), 1e-5f) << t;
            EXPECT_NEAR(EaseValue(f[2], t), 1 - EaseValue(f[2], 1 - t), 1e-5f) << t;
        }
    }
}

TEST(EaseTest, PowerCurvesNeverTurnBackAndBouncesStayInRange) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        const bool bounce = ease == Ease::InBounce || ease == Ease::OutBounce || ease == Ease::InOutBounce;
        // Zero is the value at t = 0, so the first grid step is compared too.
        float last = 0;
        for (int i = 1; i <= 200; ++i) {
            const float v = EaseValue(ease, static_cast<float>(i) / 200);
            // A bounce falls back between hits, so only its range can be checked.
            if (!bounce) {
                EXPECT_GE(v, last) << i;
            }
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            last = v;
        }
    }
}

}  // namespace
}  // namespace ew
