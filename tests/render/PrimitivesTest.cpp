// The built-in meshes: sizes, and every triangle facing outwards (counter-clockwise on screen seen
// from outside, which in this left-handed space means (b - a) x (c - a) points inwards).
#include <gtest/gtest.h>

#include "platform/render/CameraMath.h"
#include "platform/render/Primitives.h"
#include "platform/render/SpriteGeometry.h"
#include "support/MathAsserts.h"

namespace ew::test {
namespace {

// Checks the built-in meshes in two ways. The first test walks the kCases table, creates each
// primitive and compares its bounds, array sizes and triangle winding with what the table and the
// vertex normals say. The second projects the quad through a camera with ScreenArea, which ties
// the winding in space to what is seen on screen, and checks which way up the texture lies.
struct Case {
    PrimitiveType type;
    Vec3 min, max;
};

// The corners are the full extents around the origin: the plane is 10 by 10 and flat in y, the
// quad is flat in z, and the cylinder and capsule are 2 high but 1 wide.
const Case kCases[] = {
    {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
    {PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
};

TEST(Primitives, BoundsAndOutwardFacingTriangles) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(PrimitiveName(c.type));
        const auto mesh = CreatePrimitiveMesh(c.type);
        ExpectNear(mesh->boundsMin, c.min, 1e-3f);
        ExpectNear(mesh->boundsMax, c.max, 1e-3f);
        // One index addresses positions, normals and uvs alike, so the lengths must agree before
        // the loop below reads normals by index.
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const Vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
                       c3 = mesh->positions[mesh->indices[t + 2]];
            const Vec3 geometric = glm::cross(b - a, c3 - a);
            // A triangle without area has a zero cross product and faces nowhere, which would make
            // the sign test below meaningless.
            ASSERT_GT(glm::length(geometric), 0) << "degenerate triangle " << t / 3;
            const Vec3 outward = mesh->normals[mesh->indices[t]];
            // For a face with normal (0, 0, -1), the corners (0, 0), (1, 1), (0, 1) at z = 0 give
            // the cross product (0, 0, 1) and the dot product -1, so it faces outwards. Swapping
            // two corners gives +1.
            ASSERT_LT(glm::dot(geometric, outward), 0) << "triangle " << t / 3 << " faces inwards";
        }
    }
}

// Signed area on screen: positive when counter-clockwise.
float ScreenArea(const CameraProjection& camera, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 p = camera.WorldToScreenPoint(a), q = camera.WorldToScreenPoint(b),
               r = camera.WorldToScreenPoint(c);
    // This is twice the area, which does not matter because just the sign is used. With y upwards,
    // (0, 0), (1, 0), (0, 1) gives 1.
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

TEST(Primitives, TheQuadFacesACameraLookingAlongPlusZ) {
    CameraProjection camera;
    camera.position = {0, 0, -3};
    const auto quad = CreatePrimitiveMesh(PrimitiveType::Quad);
    for (std::size_t t = 0; t < quad->indices.size(); t += 3)
        EXPECT_GT(ScreenArea(camera, quad->positions[quad->indices[t]], quad->positions[quad->indices[t + 1]],
                             quad->positions[quad->indices[t + 2]]),
                  0);
    // The top of the image (v = 0) is at the top of the quad.
    for (std::size_t i = 0; i < quad->positions.size(); ++i)
        EXPECT_EQ(quad->uvs[i].y == 0, quad->positions[i].y > 0);
}

}  // namespace
}  // namespace ew::test
