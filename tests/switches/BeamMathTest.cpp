// The beam's geometry: reflection about a mirror's forward axis, the end before a surface, texture
// repeats and the rotation that points an effect along the beam.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/MathAsserts.h"
#include "stage/BeamMath.h"

namespace ew {
namespace {

const float kHalfRoot2 = std::sqrt(0.5f);

struct ReflectCase {
    std::string name;
    Vec3 in;
    Vec3 normal;
    Vec3 out;
};

class Reflection : public ::testing::TestWithParam<ReflectCase> {};

TEST_P(Reflection, LeavesAsTheMirrorLaw) {
    const ReflectCase& c = GetParam();
    test::ExpectNear(BeamMath::Reflect(c.in, c.normal), c.out);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Reflection, ::testing::Values(
    // A mirror at 45 degrees to the beam turns it by 90 degrees.
    ReflectCase{"FortyFiveDownwards", {1, 0, 0}, {-kHalfRoot2, -kHalfRoot2, 0}, {0, -1, 0}},
    ReflectCase{"FortyFiveSideways",  {0, -1, 0}, {kHalfRoot2, kHalfRoot2, 0},  {1, 0, 0}},
    // Which side the normal faces does not matter.
    ReflectCase{"NormalFacingAway",   {1, 0, 0}, {kHalfRoot2, kHalfRoot2, 0},   {0, -1, 0}},
    ReflectCase{"HeadOnGoesBack",     {0, 0, 1}, {0, 0, -1},                    {0, 0, -1}},
    ReflectCase{"AlongTheSurface",    {1, 0, 0}, {0, 1, 0},                     {1, 0, 0}},
    // A normal of any length is the same surface.
    ReflectCase{"LongNormal",         {1, 0, 0}, {-3, -3, 0},                   {0, -1, 0}},
    ReflectCase{"ZeroNormal",         {0.6f, 0.8f, 0}, {0, 0, 0},               {0.6f, 0.8f, 0}}),
    [](const auto& p) { return p.param.name; });
// clang-format on

TEST(BeamMath, ReflectionKeepsTheBeamsLength) {
    const Vec3 in{0.3f, -2.0f, 0.5f};
    const Vec3 out = BeamMath::Reflect(in, {0.2f, 0.9f, -0.1f});
    EXPECT_NEAR(glm::length(out), glm::length(in), 1e-5f);
}

TEST(BeamMath, TheEndStandsBackFromTheHitAlongTheBeam) {
    // A wall 10 units away: the beam ends 1 unit before it whatever the length of dir.
    test::ExpectNear(BeamMath::EndBefore({10, 0, 0}, {10, 0, 0}, 1), {9, 0, 0});
    test::ExpectNear(BeamMath::EndBefore({10, 0, 0}, {0.5f, 0, 0}, 1), {9, 0, 0});
    test::ExpectNear(BeamMath::EndBefore({3, 4, 0}, {3, 4, 0}, 0), {3, 4, 0});
    test::ExpectNear(BeamMath::EndBefore({3, 4, 0}, {0, 0, 0}, 1), {3, 4, 0});
}

TEST(BeamMath, TextureRepeatsCoverTheBeam) {
    EXPECT_FLOAT_EQ(BeamMath::TextureRepeats(9, 3), 3);
    EXPECT_FLOAT_EQ(BeamMath::TextureRepeats(1.5f, 3), 0.5f);
    EXPECT_FLOAT_EQ(BeamMath::TextureRepeats(0, 3), 0);
    EXPECT_FLOAT_EQ(BeamMath::TextureRepeats(9, 0), 0) << "no division by a zero scale";
}

class Facing : public ::testing::TestWithParam<Vec3> {};

TEST_P(Facing, PointsTheForwardAxisAlongTheDirectionWithUpKeptUpright) {
    const Vec3 dir = GetParam();
    const Quat q = BeamMath::Facing(dir);
    test::ExpectNear(q * kForward, glm::normalize(dir));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // A proper rotation: the axes stay at right angles and right-handed.
    test::ExpectNear(glm::cross(q * kRight, q * kUp), q * kForward);
    if (std::abs(glm::normalize(dir).y) < 0.99f) {
        EXPECT_GE((q * kUp).y, 0.0f) << "not upside down";
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, Facing,
                         ::testing::Values(Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1),
                                           Vec3(0, 1, 0), Vec3(0, -5, 0), Vec3(1, -1, 0), Vec3(-2, 1, 3)));

TEST(BeamMath, FacingNothingIsNoRotation) {
    const Quat q = BeamMath::Facing({0, 0, 0});
    test::ExpectNear(q * kForward, kForward);
}

}  // namespace
}  // namespace ew
