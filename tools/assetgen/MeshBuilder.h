#pragma once
// Low-poly meshes with flat normals, built from simple solids. Coordinates are glTF's (right-handed,
// +Y up, +Z the model's front, so +X is the model's own left); front faces wind counter-clockwise
// seen from outside. Every triangle carries a material index (a palette entry of the ModelBuilder
// it goes into), so one mesh becomes one glTF primitive per material.
//
//   MeshBuilder m;
//   m.SetMaterial(skin).Sphere({0, 0.35f, 0}, {0.36f, 0.34f, 0.34f});
//   m.SetTransform(Place({0.2f, 0, 0}, {0, 0, 30})).SetMaterial(wood).Cylinder({0, 0, 0}, 0.05f, 0.8f);
//
// Shapes are given in the space of the current transform (identity unless set); a transform that
// mirrors keeps the faces pointing outwards.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <vector>

namespace ew::assetgen {

inline constexpr float kPi = std::numbers::pi_v<float>;

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A matrix from a position, Euler angles in degrees (X, then Y, then Z about fixed axes) and a scale.
Mat4 Place(Vec3 position, Vec3 eulerDegrees = {0, 0, 0}, Vec3 scale = {1, 1, 1});
// A rotation from Euler angles in degrees, in the same order as Place.
Quat Euler(Vec3 degrees);
// A matrix that moves the origin to `position` and turns +Y towards `direction` (upright shapes
// such as cylinders and cones then point that way).
Mat4 Along(Vec3 position, Vec3 direction, Vec3 scale = {1, 1, 1});

// A star outline (counter-clockwise, points alternating between the radii), first point up.
std::vector<Vec2> StarOutline(int points, float outer, float inner, Vec2 centre = {0, 0});

struct MeshTriangle {
    Vec3 a, b, c;
    int material = 0;
    Vec3 Normal() const;
};

class MeshBuilder {
public:
    MeshBuilder& SetMaterial(int material);
    MeshBuilder& SetTransform(const Mat4& transform);
    MeshBuilder& ResetTransform() { return SetTransform(Mat4(1.0f)); }
    int material() const { return material_; }

    // Raw faces, corners counter-clockwise seen from the front. A polygon is fanned from its first
    // corner, so it must be convex.
    void Triangle(Vec3 a, Vec3 b, Vec3 c);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    void Polygon(const std::vector<Vec3>& corners);

    // Axis-aligned box of the given full size around its centre.
    void Box(Vec3 center, Vec3 size);
    // A box whose edges and corners are cut off by `bevel` (clamped to a third of the smallest side).
    void BevelBox(Vec3 center, Vec3 size, float bevel);
    // Upright cylinder from its base centre; radii at the bottom and the top (0 makes a cone).
    void Cylinder(Vec3 base, float radius, float height, int sides = 8, float topRadius = -1);
    void Cone(Vec3 base, float radius, float height, int sides = 8);
    // Ellipsoid around its centre from latitude rings and longitude segments.
    void Sphere(Vec3 center, Vec3 radii, int rings = 6, int segments = 8);
    // Ellipsoid from an icosahedron subdivided `subdivisions` times (0 to 3).
    void IcoSphere(Vec3 center, Vec3 radii, int subdivisions = 1);
    // Upright capsule: total height from its base centre, hemispherical caps of `radius`.
    void Capsule(Vec3 base, float radius, float height, int sides = 8, int capRings = 2);
    // A convex or concave polygon in the XY plane (counter-clockwise seen from +Z), extruded along +Z
    // by depth from z = `z`. Concave outlines are triangulated by ear clipping.
    void Extrude(const std::vector<Vec2>& outline, float depth, float z = 0);
    // A ring about +Y at height y: major radius `radius`, tube radius `tube`.
    void Torus(Vec3 center, float radius, float tube, int sides = 10, int tubeSides = 5);
    // Surface of revolution about +Y: the profile holds (radius, height) points from bottom to top;
    // a first or last point with radius 0 closes that end.
    void Lathe(const std::vector<Vec2>& profile, int sides = 8, Vec3 base = {0, 0, 0});

    const std::vector<MeshTriangle>& triangles() const { return triangles_; }
    bool empty() const { return triangles_.empty(); }
    // Bounds of every corner; both zero for an empty mesh.
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
    // Adds the triangles of another mesh as they are.
    void Append(const MeshBuilder& other);

private:
    Vec3 Apply(Vec3 p) const;

    std::vector<MeshTriangle> triangles_;
    Mat4 transform_{1.0f};
    bool mirrored_ = false;
    int material_ = 0;
};

}  // namespace ew::assetgen
