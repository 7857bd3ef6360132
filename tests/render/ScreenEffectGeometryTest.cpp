// The CPU halves of the vignette and the sky: what gets drawn where, without a GPU.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SkyGeometry.h"
#include "platform/render/VignetteMesh.h"

namespace ew::test {
namespace {

// Checks the geometry computed on the CPU for two screen effects. For the vignette, VignetteShade
// gives the darkness at a point, and the mesh built by BuildVignetteMesh must carry just that
// shade and leave out the unshaded middle. For the sky, the tests cover the background grid, the
// angular size of the sun's glow, and the quad that SunQuad fits around it using that size.
TEST(VignetteMesh, ShadesOnlyTheRingAndGrowsWithIntensity) {
    const float aspect = 540.0f / 960.0f;
    // The centre must be exactly zero and not merely faint, since the mesh can then drop the
    // triangles there.
    EXPECT_EQ(VignetteShade({0.5f, 0.5f}, aspect, 0.45f, 0.4f), 0.0f);
    EXPECT_GT(VignetteShade({0.0f, 0.0f}, aspect, 0.45f, 0.4f), 0.3f);
    EXPECT_GT(VignetteShade({0.0f, 0.0f}, aspect, 0.9f, 0.4f),
              VignetteShade({0.0f, 0.0f}, aspect, 0.3f, 0.4f));
    EXPECT_EQ(VignetteShade({0.0f, 0.0f}, aspect, 0.0f, 0.4f), 0.0f);

    const UiDrawList mesh = BuildVignetteMesh({540, 960}, {0, 0, 0, 1}, 0.45f, 0.4f);
    ASSERT_EQ(mesh.commands.size(), 1u);
    EXPECT_EQ(mesh.commands[0].indexCount, mesh.indices.size());
    // The clear middle is left out: fewer triangles than the full grid, none touching the centre.
    const std::size_t fullGrid = 27 * 48 * 2;
    // The full grid has 27 * 48 cells of two triangles, 2592 in all, and would mean 20 by 20 pixel
    // cells on this target.
    EXPECT_LT(mesh.indices.size() / 3, fullGrid);
    // Alpha is summed over the three corners, so one shaded corner is enough to justify a
    // triangle.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        float alpha = 0;
        for (int k = 0; k < 3; ++k) alpha += mesh.vertices[mesh.indices[i + k]].color.a;
        EXPECT_GT(alpha, 0.0f) << "a triangle with no shade at any corner is drawn";
    }
    for (const UiVertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, 0);
        EXPECT_LE(v.position.x, 540);
        // The colour passed in has alpha 1, so a vertex's alpha equals the shade at its uv.
        EXPECT_NEAR(v.color.a, VignetteShade(v.uv, aspect, 0.45f, 0.4f), 1e-6f);
    }
}

TEST(VignetteMesh, NothingToDrawForNoShadeOrNoTarget) {
    // Three ways to have nothing to draw: zero intensity, a fully transparent colour and a target
    // without size. Each gives an empty command list.
    EXPECT_TRUE(BuildVignetteMesh({540, 960}, {0, 0, 0, 1}, 0.0f, 0.4f).commands.empty());
    EXPECT_TRUE(BuildVignetteMesh({540, 960}, {0, 0, 0, 0}, 0.5f, 0.4f).commands.empty());
    EXPECT_TRUE(BuildVignetteMesh({0, 0}, {0, 0, 0, 1}, 0.5f, 0.4f).commands.empty());
}

TEST(SkyGeometry, TheGridCoversClipSpace) {
    const SkyGrid grid = BuildSkyGrid(4, 6);
    // 4 by 6 cells have 5 by 7 corners, which are shared between neighbours, and take two
    // triangles or 6 indices each: 35 vertices and 144 indices.
    EXPECT_EQ(grid.vertices.size(), 5u * 7u);
    EXPECT_EQ(grid.indices.size(), 4u * 6u * 6u);
    EXPECT_EQ(grid.vertices.front(), Vec2(-1, -1));
    EXPECT_EQ(grid.vertices.back(), Vec2(1, 1));
}

TEST(SkyGeometry, TheSunDiscRadiusIsWhereItsLightFadesBelowHalfAStep) {
    const float radius = SunDiscRadius(900.0f, 4.0f);
    // Half a step of an 8-bit channel is 0.5 / 255, about 0.002. With these values the light falls
    // to that at a radius of about 0.13 radians.
    EXPECT_NEAR(4.0f * std::pow(std::cos(radius), 900.0f), 0.5f / 255.0f, 1e-5f);
    // Light of zero strength is already below the limit, so the disc has no radius.
    EXPECT_EQ(SunDiscRadius(900.0f, 0.0f), 0.0f);
}

TEST(SkyGeometry, TheSunQuadHoldsTheSunOrIsNoneWhenItIsOutOfView) {
    // A camera at the origin looking down +Z with a 60 degree field.
    const Mat4 projection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 100.0f);
    const Mat4 clipFromSky = projection * glm::lookAt(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const float radius = SunDiscRadius(900.0f, 4.0f);

    const auto ahead = SunQuad(clipFromSky, {0, 0, 1}, radius);
    ASSERT_TRUE(ahead);
    // A sun straight ahead projects to the middle of the screen, so corner 0 must lie below and
    // left of zero and corner 3 above and right of it.
    EXPECT_LT((*ahead)[0].x, 0.0f);
    EXPECT_GT((*ahead)[3].x, 0.0f);
    EXPECT_LT((*ahead)[0].y, 0.0f);
    EXPECT_GT((*ahead)[3].y, 0.0f);
    // Clip space is 2 wide. The rim projects to about 0.4 from the middle, so a box that fits
    // closely is about 0.8 wide.
    EXPECT_LT((*ahead)[3].x - (*ahead)[0].x, 1.0f) << "a small box, not the whole screen";
    // The rim's direction lies inside the box.
    const Vec4 rim = clipFromSky * Vec4(std::sin(radius), 0, std::cos(radius), 1);
    EXPECT_LT(rim.x / rim.w, (*ahead)[3].x);

    EXPECT_FALSE(SunQuad(clipFromSky, {0, 0, -1}, radius)) << "behind the camera";
    // This direction is about 79 degrees off the view axis, while the view reaches about 18
    // degrees to the side.
    EXPECT_FALSE(SunQuad(clipFromSky, {1, 0, 0.2f}, radius)) << "beside the view";
    EXPECT_FALSE(SunQuad(clipFromSky, {0, 0, 1}, 0.0f)) << "no glow, no quad";
}

}  // namespace
}  // namespace ew::test
