// The solids of MeshBuilder: closed, facing outwards (also under a mirroring transform), and the ear
// clipping of concave outlines.
#include <gtest/gtest.h>

#include <functional>

#include "assetgen/MeshBuilder.h"

namespace ew::test {
namespace {

using assetgen::MeshBuilder;
using assetgen::MeshTriangle;
using assetgen::Vec2;
using assetgen::Vec3;

// Area-weighted normals of a closed surface add up to zero.
Vec3 NormalSum(const MeshBuilder& m) {
    // Half the cross product of two edges points along the triangle's normal and is as long as its
    // area is large. A missing face leaves its own vector over: a unit cube without its top sums
    // to (0, -1, 0). A face turned round leaves twice its vector.
    Vec3 sum(0);
    for (const MeshTriangle& t : m.triangles()) sum += glm::cross(t.b - t.a, t.c - t.a) * 0.5f;
    return sum;
}

// Gives the total surface, by which the closedness check scales its tolerance so that large and
// small solids are judged alike.
float Area(const MeshBuilder& m) {
    float a = 0;
    for (const MeshTriangle& t : m.triangles()) a += glm::length(glm::cross(t.b - t.a, t.c - t.a)) * 0.5f;
    return a;
}

// One row of the parameterised test. The inside point must lie strictly within the solid, since a
// point on a face gives a dot product of 0 and fails.
struct Solid {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    Vec3 inside;  // a point inside the (convex) solid
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would fall back to
// the raw bytes of the struct.
void PrintTo(const Solid& s, std::ostream* os) {
    *os << s.name;
}

class ConvexSolidTest : public ::testing::TestWithParam<Solid> {};

TEST_P(ConvexSolidTest, IsClosedAndFacesOutwards) {
    // Scaling x by -1 reverses the winding of every triangle, so the builder has to swap corners
    // under such a transform or all faces would turn inwards.
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as built");
        MeshBuilder m;
        if (mirrored) m.SetTransform(assetgen::Place({0, 0, 0}, {0, 0, 0}, {-1, 1, 1}));
        GetParam().build(m);
        ASSERT_FALSE(m.empty());
        // The inside point has to follow the mirroring: for the box, (1, 2, 3) becomes (-1, 2, 3).
        const Vec3 inside = mirrored ? GetParam().inside * Vec3(-1, 1, 1) : GetParam().inside;
        EXPECT_LT(glm::length(NormalSum(m)), 1e-4f * Area(m));
        for (const MeshTriangle& t : m.triangles()) {
            const Vec3 centre = (t.a + t.b + t.c) / 3.0f;
            // In a convex solid every inside point lies behind every face, so the way from it to a
            // face's centre runs with the normal. This fails for concave shapes, which is why the
            // torus and the L are tested differently.
            ASSERT_GT(glm::dot(t.Normal(), centre - inside), 0)
                << "a face turned inwards at " << centre.x << ", " << centre.y << ", " << centre.z;
        }
    }
}

// The last argument turns each solid's name into the test's name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Solids, ConvexSolidTest,
                         ::testing::Values(Solid{"Box",
                                                 [](MeshBuilder& m) {
                                                     m.Box({1, 2, 3}, {1, 2, 0.5f});
                                                 },
                                                 {1, 2, 3}},
                                           Solid{"BevelBox",
                                                 [](MeshBuilder& m) {
                                                     m.BevelBox({0, 1, 0}, {1, 0.6f, 0.8f}, 0.1f);
                                                 },
                                                 {0, 1, 0}},
                                           Solid{"Cylinder",
                                                 [](MeshBuilder& m) {
                                                     // The given point is the centre of the base, so a
                                                     // height of 2 puts (0, 1, 0) halfway up.
                                                     m.Cylinder({0, 0, 0}, 0.5f, 2, 7, 0.3f);
                                                 },
                                                 {0, 1, 0}},
                                           Solid{"Cone",
                                                 [](MeshBuilder& m) {
                                                     // The base lies at y = -1 and the apex at 0; the
                                                     // inside point is taken low down, where the cone is
                                                     // wide.
                                                     m.Cone({0, -1, 0}, 0.5f, 1, 6);
                                                 },
                                                 {0, -0.8f, 0}},
                                           Solid{"Sphere",
                                                 [](MeshBuilder& m) {
                                                     m.Sphere({0, 0, 1}, {0.5f, 0.3f, 0.4f}, 5, 9);
                                                 },
                                                 {0, 0, 1}},
                                           Solid{"IcoSphere",
                                                 [](MeshBuilder& m) {
                                                     m.IcoSphere({0, 0, 0}, {1, 1, 1}, 2);
                                                 },
                                                 {0, 0, 0}},
                                           Solid{"Capsule",
                                                 [](MeshBuilder& m) {
                                                     m.Capsule({0, 0, 0}, 0.3f, 1.5f, 8, 3);
                                                 },
                                                 {0, 0.75f, 0}},
                                           Solid{"ConvexExtrusion",
                                                 [](MeshBuilder& m) {
                                                     // The square starts at z = 2 and is 0.5 deep, so its
                                                     // middle is at 2.25.
                                                     m.Extrude({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.5f, 2);
                                                 },
                                                 {0.5f, 0.5f, 2.25f}}),
                         [](const ::testing::TestParamInfo<Solid>& p) { return std::string(p.param.name); });

TEST(MeshBuilderTest, AlongPointsUprightShapesTheGivenWay) {
    MeshBuilder m;
    // The direction has length 2, yet the apex is expected at z = -1: only its direction counts,
    // and the cone keeps its height of 1.
    m.SetTransform(assetgen::Along({1, 0, 0}, {0, 0, -2}));
    m.Cone({0, 0, 0}, 0.1f, 1, 6);
    EXPECT_NEAR(m.BoundsMin().z, -1.0f, 1e-5f);  // the apex, one unit along -Z from (1, 0, 0)
    EXPECT_NEAR(m.BoundsMax().z, 0.0f, 1e-5f);
    // The base has six even sides, so the middle of its x range is the axis, moved to x = 1.
    EXPECT_NEAR((m.BoundsMin().x + m.BoundsMax().x) / 2, 1.0f, 1e-5f);
    for (const MeshTriangle& t : m.triangles()) {
        // The point compared with lies on the axis, a quarter of the way from base to apex, and so
        // within the turned cone.
        const Vec3 centre = (t.a + t.b + t.c) / 3.0f;
        EXPECT_GT(glm::dot(t.Normal(), centre - Vec3(1, 0, -0.25f)), 0);
    }
}

TEST(MeshBuilderTest, AConcaveOutlineIsFilledExactlyOnceOnEachSide) {
    // An L of area 3 (three unit squares), given clockwise: the builder turns it round itself.
    const std::vector<Vec2> outline = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    MeshBuilder m;
    m.Extrude(outline, 0.25f);
    // The two caps are summed apart by their normals; the side walls have a normal z of 0 and
    // count for neither.
    float front = 0, back = 0;
    for (const MeshTriangle& t : m.triangles()) {
        const Vec3 n = t.Normal();
        const float a = glm::length(glm::cross(t.b - t.a, t.c - t.a)) * 0.5f;
        if (n.z > 0.99f) front += a;
        if (n.z < -0.99f) back += a;
    }
    // Filling the notch of the L would give more than 3 (its convex hull has 3.5), overlapping
    // triangles would also add area, and a gap would take some away.
    EXPECT_NEAR(front, 3.0f, 1e-5f);
    EXPECT_NEAR(back, 3.0f, 1e-5f);
    EXPECT_LT(glm::length(NormalSum(m)), 1e-5f);
}

TEST(MeshBuilderTest, ATorusIsClosedAndEveryShapeTakesTheCurrentMaterial) {
    MeshBuilder m;
    m.SetMaterial(3).Torus({0, 1, 0}, 1, 0.2f, 12, 4);
    EXPECT_LT(glm::length(NormalSum(m)), 1e-4f);
    m.SetMaterial(5).Box({0, 0, 0}, {1, 1, 1});
    int threes = 0, fives = 0;
    for (const MeshTriangle& t : m.triangles()) {
        if (t.material == 3) ++threes;
        if (t.material == 5) ++fives;
    }
    // Twelve steps round the ring times four round the tube give 48 quads, or 96 triangles. They
    // keep material 3 although it was changed to 5 afterwards.
    EXPECT_EQ(threes, 12 * 4 * 2);
    EXPECT_EQ(fives, 12);
    const Vec3 lo = m.BoundsMin(), hi = m.BoundsMax();
    // The ring's radius 1 plus the tube's 0.2 gives x = -1.2. The ring lies flat at height 1, so
    // its top is 1 + 0.2. The box added later reaches only 0.5 from the origin and does not move
    // either bound.
    EXPECT_NEAR(lo.x, -1.2f, 1e-5f);
    EXPECT_NEAR(hi.y, 1.2f, 1e-5f);
}

}  // namespace
}  // namespace ew::test
