/*
 * Checks Path, which samples a list of points into a polyline and finds a position by the fraction
 * of its length walked. Linear paths keep just the corner points, while Catmull-Rom paths take a
 * number of samples per segment from the last constructor argument. Closed paths gain a segment
 * back to the first point. Exact comparisons are used at given points, tolerances between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tween/Path.h"
#include "support/MathAsserts.h"

namespace ew {
namespace {

using test::ExpectNear;

TEST(PathTest, LinearPathIsWalkedAtConstantSpeedThroughItsPoints) {
    // Pieces of length 1 and 3: a quarter of the way is the corner.
    const Path path({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, PathType::Linear, PathMode::Open, 10);
    EXPECT_FLOAT_EQ(path.Length(), 4.0f);
    EXPECT_EQ(path.samples().size(), 3u);
    EXPECT_EQ(path.PointAt(0), Vec3(0, 0, 0));
    EXPECT_EQ(path.PointAt(0.25f), Vec3(1, 0, 0));
    ExpectNear(path.PointAt(0.125f), {0.5f, 0, 0});
    // Half of length 4 is 2: one unit to the corner, then one unit up the second piece.
    ExpectNear(path.PointAt(0.5f), {1, 1, 0});
    EXPECT_EQ(path.PointAt(1), Vec3(1, 3, 0));
}

TEST(PathTest, ClosedPathEndsWhereItStarted) {
    const std::vector<Vec3> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const Path linear(square, PathType::Linear, PathMode::Closed, 10);
    EXPECT_FLOAT_EQ(linear.Length(), 8.0f);
    // 0.875 of 8 is 7, one unit into the closing piece from (0, 2, 0) back to the start.
    ExpectNear(linear.PointAt(0.875f), {0, 1, 0});
    EXPECT_EQ(linear.PointAt(1), square[0]);

    const Path curve(square, PathType::CatmullRom, PathMode::Closed, 8);
    // Closing makes four segments from four points; the extra sample is the end of the last one.
    EXPECT_EQ(curve.samples().size(), 4u * 8u + 1u);
    EXPECT_EQ(curve.PointAt(1), square[0]);
}

TEST(PathTest, CatmullRomSamplesEachSegmentAndMeetsEveryPoint) {
    const std::vector<Vec3> points = {{0, 0, 0}, {2, 1, 0}, {3, -1, 2}, {5, 0, 0}};
    for (int resolution : {1, 4, 12}) {
        SCOPED_TRACE(resolution);
        const Path path(points, PathType::CatmullRom, PathMode::Open, resolution);
        const auto& samples = path.samples();
        ASSERT_EQ(samples.size(), 3u * static_cast<std::size_t>(resolution) + 1u);
        // Each segment starts on a multiple of the resolution, and the given points must be hit
        // exactly.
        for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(samples[i * resolution], points[i]);
        // The curve bends away from the straight pieces between the points.
        if (resolution > 1) {
            EXPECT_GT(path.Length(), Path(points, PathType::Linear, PathMode::Open, 1).Length());
        }
    }
}

// Walked by parameter, the middle point x = 1 would come at 0.5; by length it comes at 0.25.
TEST(PathTest, CatmullRomIsWalkedByLengthNotByParameter) {
    // Points on a line with uneven gaps: the curve stays on the line, so the length fraction is x / 4.
    const Path path({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, PathType::CatmullRom, PathMode::Open, 64);
    EXPECT_NEAR(path.Length(), 4.0f, 1e-4f);
    for (float f : {0.1f, 0.25f, 0.5f, 0.8f}) {
        SCOPED_TRACE(f);
        ExpectNear(path.PointAt(f), {4 * f, 0, 0}, 1e-4f);
    }
}

// Zero total length, a zero-length first piece and no points at all must not lead to a division by
// zero.
TEST(PathTest, DegeneratePathsGiveFinitePoints) {
    const Path single({{1, 2, 3}}, PathType::CatmullRom, PathMode::Closed, 5);
    EXPECT_EQ(single.PointAt(0.5f), Vec3(1, 2, 3));
    const Path repeated({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, PathType::Linear, PathMode::Open, 1);
    ExpectNear(repeated.PointAt(0.5f), {1, 0, 0});
    const Path empty({}, PathType::Linear, PathMode::Open, 1);
    EXPECT_EQ(empty.PointAt(0.5f), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace ew
