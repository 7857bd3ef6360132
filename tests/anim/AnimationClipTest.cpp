/*
 * Checks how a channel of keys is sampled at a given time and how a clip turns playing time into a
 * time inside itself. No world or animator takes part: the channels are built by hand, so the
 * expected values follow from the keys alone.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/AnimationClip.h"
#include "support/MathAsserts.h"

namespace ew::test {
namespace {

TEST(AnimationChannelTest, LinearKeysInterpolateAndHoldAtTheEnds) {
    // The first key is at 1, so time 0 lies before the keys and must give the first value. The
    // gaps are uneven: 3 is halfway from 2 to 4 and gives (2, 2, 4), which shows that the blend
    // uses the length of its own gap.
    const AnimationChannel c = Channel("A", AnimatedProperty::Translation, {1, 2, 4},
                                       {Vec4(0, 0, 0, 0), Vec4(2, 4, 0, 0), Vec4(2, 0, 8, 0)});
    struct Case {
        float t;
        Vec3 expected;
    };
    for (const Case& k : {Case{0, {0, 0, 0}}, Case{1, {0, 0, 0}}, Case{1.5f, {1, 2, 0}}, Case{2, {2, 4, 0}},
                          Case{3, {2, 2, 4}}, Case{4, {2, 0, 8}}, Case{9, {2, 0, 8}}}) {
        SCOPED_TRACE(k.t);
        ExpectNear(c.SampleVec3(k.t), k.expected);
    }
}

TEST(AnimationChannelTest, StepKeysHoldUntilTheNextKey) {
    const AnimationChannel c = Channel("A", AnimatedProperty::Scale, {0, 1},
                                       {Vec4(1, 1, 1, 0), Vec4(3, 3, 3, 0)}, KeyInterpolation::Step);
    ExpectNear(c.SampleVec3(0.99f), {1, 1, 1});
    // A key's value counts from its own time on, so exactly 1.0 already gives 3.
    ExpectNear(c.SampleVec3(1.0f), {3, 3, 3});
}

TEST(AnimationChannelTest, RotationsSlerpAtConstantAngularSpeed) {
    const AnimationChannel c =
        Channel("A", AnimatedProperty::Rotation, {0, 1},
                {AnimationClip::FromQuat(YawQuat(0)), AnimationClip::FromQuat(YawQuat(90))});
    // A normalised linear blend would give 21.6 degrees at a quarter; a slerp gives 22.5.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(YawOf(c.SampleQuat(t)), 90 * t, 0.01f);
        EXPECT_NEAR(glm::length(c.SampleQuat(t)), 1.0f, 1e-5f);
    }
}

TEST(AnimationChannelTest, RotationsTakeTheShorterArcWhenKeysHaveOppositeSigns) {
    // -q is the same rotation as q: from 0 to -(yaw 90) must still turn 45 degrees by halfway.
    const Quat end = -YawQuat(90);
    const AnimationChannel c = Channel("A", AnimatedProperty::Rotation, {0, 1},
                                       {AnimationClip::FromQuat(YawQuat(0)), AnimationClip::FromQuat(end)});
    // Blending the raw numbers without flipping a sign would turn 270 degrees the other way and
    // stand at -135 by halfway.
    EXPECT_NEAR(YawOf(c.SampleQuat(0.5f)), 45.0f, 0.01f);
}

TEST(AnimationClipTest, LocalTimeWrapsForLoopingClipsAndHoldsOtherwise) {
    AnimationClip clip;
    clip.length = 2;
    clip.loop = true;
    EXPECT_FLOAT_EQ(clip.LocalTime(5.5), 1.5f);
    // Negative time wraps upwards, -0.5 + 2 = 1.5; a plain fmod would leave -0.5, outside the
    // clip.
    EXPECT_FLOAT_EQ(clip.LocalTime(-0.5), 1.5f);
    clip.loop = false;
    EXPECT_FLOAT_EQ(clip.LocalTime(5.5), 2.0f);
    EXPECT_FLOAT_EQ(clip.LocalTime(-0.5), 0.0f);
}

}  // namespace
}  // namespace ew::test
