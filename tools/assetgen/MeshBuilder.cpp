/*
 * Builds triangle soups from simple solids and provides the transforms and outlines that go with
 * them. Every shape ends in Triangle, which applies the current transform, corrects the winding,
 * drops slivers and stamps the current material. SetMaterial and SetTransform therefore affect
 * only shapes added after them. Round solids are profiles handed to Lathe, while boxes and
 * icospheres let Outward settle the winding of each face. The whole file counts on
 * counter-clockwise corners facing outwards, as the normals are derived from the corner order.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace ew::assetgen {

namespace {


// The polygon turned so that its normal points away from `inside` (for faces of convex solids).
std::vector<Vec3> Outward(std::vector<Vec3> corners, Vec3 inside) {
    // The cross products of the fan add up to a vector along the polygon's normal. For a convex
    // solid the way from an inner point to the face's centre leads outwards, so a negative dot
    // product means the corners run the wrong way round.
    Vec3 centre(0), normal(0);
    for (const Vec3& c : corners) centre += c;
    centre /= static_cast<float>(corners.size());
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        normal += glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
    if (glm::dot(normal, centre - inside) < 0) std::reverse(corners.begin(), corners.end());
    return corners;
}

// Shoelace formula, positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1),
// (0,1) adds 0 + 1 + 1 + 0, halved to 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear touching another
// corner is not clipped.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    return side(a, b, p) >= 0 && side(b, c, p) >= 0 && side(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise outline; returns index triples.
std::vector<std::array<std::size_t, 3>> Triangulate(const std::vector<Vec2>& p) {
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = i;
    std::vector<std::array<std::size_t, 3>> out;
    // Each pass cuts off one corner b whose triangle with its two neighbours turns left and holds
    // no other remaining corner. An outline of n corners thus ends as n - 2 triangles: a pentagon
    // loses two ears and the last three corners form the third.
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
            const std::size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                              ic = left[(i + 1) % left.size()];
            const Vec2 a = p[ia], b = p[ib], c = p[ic];
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex corner
            bool empty = true;
            for (std::size_t k : left)
                if (k != ia && k != ib && k != ic && InTriangle(p[k], a, b, c)) empty = false;
            if (!empty) continue;
            out.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;  // a self-crossing outline: keep what was clipped
    }
    if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
    return out;
}

}  // namespace

// Angles in degrees. The rightmost factor acts first, so the turn is about X, then Y, then Z, all
// fixed axes: Euler({90, 90, 0}) takes +Y to +Z and then to +X.
Quat Euler(Vec3 d) {
    const Quat x = glm::angleAxis(glm::radians(d.x), Vec3(1, 0, 0));
    const Quat y = glm::angleAxis(glm::radians(d.y), Vec3(0, 1, 0));
    const Quat z = glm::angleAxis(glm::radians(d.z), Vec3(0, 0, 1));
    return z * y * x;
}

// Points are scaled first, then turned, then moved, so the scale follows the shape's own axes and
// the position is not scaled.
Mat4 Place(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(Euler(eulerDegrees)) *
           glm::scale(Mat4(1.0f), scale);
}

// Corners alternate between outer and inner radius, counter-clockwise from the tip at the top.
// Five points give 10 corners 36° apart, at 90° (outer), 126° (inner), 162° (outer) and so on.
std::vector<Vec2> StarOutline(int points, float outer, float inner, Vec2 centre) {
    std::vector<Vec2> p;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        p.push_back(centre + Vec2(r * std::cos(a), r * std::sin(a)));
    }
    return p;
}

// Turns +Y to the given direction. Only the direction counts, its length does not stretch the
// shape, and a zero vector means no turn.
Mat4 Along(Vec3 position, Vec3 direction, Vec3 scale) {
    const float len = glm::length(direction);
    Quat turn(1, 0, 0, 0);
    if (len > 0) {
        const Vec3 to = direction / len;
        const float d = to.y;  // dot with +Y
        // Near the opposite of +Y both 1 + d and the cross product approach zero, leaving nothing
        // to normalise. Any half turn about a horizontal axis will do there, and X is taken.
        if (d < -0.9999f) {
            turn = glm::angleAxis(kPi, Vec3(1, 0, 0));
        } else {
            const Vec3 axis = glm::cross(Vec3(0, 1, 0), to);
            // Normalising (1 + dot, cross) gives the shortest turn between two unit vectors
            // without trigonometry. For +X, d is 0 and the axis (0, 0, -1), which makes a turn of
            // -90° about Z.
            turn = glm::normalize(Quat(1 + d, axis.x, axis.y, axis.z));
        }
    }
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(turn) * glm::scale(Mat4(1.0f), scale);
}

// A triangle without area has no direction to give, so it gets +Y instead of a division by zero.
Vec3 MeshTriangle::Normal() const {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 0 ? n / len : Vec3(0, 1, 0);
}

MeshBuilder& MeshBuilder::SetMaterial(int material) {
    material_ = material;
    return *this;
}

// Replaces the transform rather than adding to it. A negative determinant means the transform
// mirrors, which would turn every face inside out; the flag lets Triangle undo that, so transform_
// should be changed only through here.
MeshBuilder& MeshBuilder::SetTransform(const Mat4& transform) {
    transform_ = transform;
    mirrored_ = glm::determinant(Mat4(transform)) < 0;
    return *this;
}

Vec3 MeshBuilder::Apply(Vec3 p) const {
    return Vec3(transform_ * Vec4(p, 1));
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c) {
    a = Apply(a);
    b = Apply(b);
    c = Apply(c);
    if (mirrored_) std::swap(b, c);
    // Degenerate slivers (the closed ends of lathes) draw nothing and would get no reliable normal.
    const float span = std::max(glm::dot(b - a, b - a), glm::dot(c - a, c - a));
    // The cross product grows with the square of the size, as span does, so the limit is one of
    // shape and not of scale: tiny but well-formed triangles stay.
    if (glm::length(glm::cross(b - a, c - a)) <= 1e-6f * span) return;
    triangles_.push_back({a, b, c, material_});
}

// Split along the diagonal a-c. If two neighbouring corners coincide, one half has no area and
// Triangle drops it, leaving a single triangle.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

// A fan from the first corner, so the corners must be convex and in order. Five corners give three
// triangles, fewer than three give none.
void MeshBuilder::Polygon(const std::vector<Vec3>& corners) {
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) Triangle(corners[0], corners[i], corners[i + 1]);
}

void MeshBuilder::Box(Vec3 center, Vec3 size) {
    BevelBox(center, size, 0);
}

void MeshBuilder::BevelBox(Vec3 center, Vec3 size, float bevel) {
    const Vec3 h = glm::abs(size) * 0.5f;
    // Capped at two thirds of the smallest half extent, so that each face keeps some width: for a
    // 2 x 2 x 2 box a bevel of 0.9 becomes 0.667.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 2.0f / 3.0f);
    // A corner of face `axis` on side `s`, offset along the other two axes by u and v.
    auto at = [&](int axis, float s, float u, float v, float inset) {
        Vec3 p;
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        p[axis] = s * (h[axis] - inset);
        p[a1] = u * (h[a1] - b);
        p[a2] = v * (h[a2] - b);
        return center + p;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f})
            Polygon(Outward(
                {at(axis, s, -1, -1, 0), at(axis, s, 1, -1, 0), at(axis, s, 1, 1, 0), at(axis, s, -1, 1, 0)},
                center));
    // Without a bevel the six faces already meet and the box is complete with 12 triangles.
    if (b <= 0) return;
    // Edge strips between neighbouring faces, then the corner triangles.
    for (int axis = 0; axis < 3; ++axis) {
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        for (float s1 : {-1.0f, 1.0f})
            for (float s2 : {-1.0f, 1.0f}) {
                // The strip runs along `axis` between the faces on a1 and a2. onFirst picks the
                // border on the a1 face, at full extent there and b short on a2; otherwise the
                // roles swap. These points coincide with the corners of the shrunken faces, so no
                // gap opens.
                auto point = [&](float along, bool onFirst) {
                    Vec3 p;
                    p[axis] = along * (h[axis] - b);
                    p[a1] = s1 * (h[a1] - (onFirst ? 0 : b));
                    p[a2] = s2 * (h[a2] - (onFirst ? b : 0));
                    return center + p;
                };
                Polygon(
                    Outward({point(-1, true), point(1, true), point(1, false), point(-1, false)}, center));
            }
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const Vec3 s(sx, sy, sz);
                std::vector<Vec3> tri;
                for (int axis = 0; axis < 3; ++axis) {
                    // Each corner of the triangle reaches the full extent on one axis only. With h
                    // = 1 and b = 0.1, the corner at (+, +, +) gets (1, 0.9, 0.9), (0.9, 1, 0.9)
                    // and (0.9, 0.9, 1).
                    Vec3 p = s * (h - Vec3(b));
                    p[axis] = s[axis] * h[axis];
                    tri.push_back(center + p);
                }
                Polygon(Outward(tri, center));
            }
}

// A negative topRadius means the same radius as at the base. The profile starts and ends on the
// axis, which closes both ends with caps.
void MeshBuilder::Cylinder(Vec3 base, float radius, float height, int sides, float topRadius) {
    const float top = topRadius < 0 ? radius : topRadius;
    Lathe({{0, 0}, {radius, 0}, {top, height}, {0, height}}, sides, base);
}

void MeshBuilder::Cone(Vec3 base, float radius, float height, int sides) {
    Lathe({{0, 0}, {radius, 0}, {0, height}}, sides, base);
}

void MeshBuilder::Sphere(Vec3 center, Vec3 radii, int rings, int segments) {
    rings = std::max(rings, 2);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // From the bottom pole to the top, the direction Lathe needs to face outwards. Two rings
        // give (0, -1), (1, 0), (0, 1).
        profile.emplace_back(std::sin(phi), -std::cos(phi));
    }
    const Mat4 saved = transform_;
    // The radii go in as a scale on a unit sphere, inside the caller's transform. Restoring
    // through SetTransform brings back the mirror flag along with the matrix.
    SetTransform(saved * Place(center, {0, 0, 0}, radii));
    Lathe(profile, segments);
    SetTransform(saved);
}

void MeshBuilder::IcoSphere(Vec3 center, Vec3 radii, int subdivisions) {
    // The golden ratio places the 12 corners of a regular icosahedron, which are then pulled onto
    // the unit sphere.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v) p = glm::normalize(p);
    std::vector<std::array<Vec3, 3>> faces;
    const int f[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                          {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                          {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (const auto& i : f)
        faces.push_back({v[static_cast<std::size_t>(i[0])], v[static_cast<std::size_t>(i[1])],
                         v[static_cast<std::size_t>(i[2])]});
    // Each step splits a face into four and pushes the edge midpoints out to the sphere. 20 faces
    // become 80, 320 and at most 1280; the radii are applied only afterwards, as normalising would
    // undo them.
    for (int s = 0; s < std::clamp(subdivisions, 0, 3); ++s) {
        std::vector<std::array<Vec3, 3>> finer;
        for (const auto& [a, b, c] : faces) {
            const Vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
            finer.push_back({a, ab, ca});
            finer.push_back({b, bc, ab});
            finer.push_back({c, ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    for (const auto& [a, b, c] : faces) {
        const auto tri = Outward({center + a * radii, center + b * radii, center + c * radii}, center);
        Triangle(tri[0], tri[1], tri[2]);
    }
}

void MeshBuilder::Capsule(Vec3 base, float radius, float height, int sides, int capRings) {
    // height is the total with both caps, so the radius can take up at most half of it.
    radius = std::min(radius, height * 0.5f);
    capRings = std::max(capRings, 1);
    std::vector<Vec2> profile;
    for (int i = 0; i <= capRings; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        profile.emplace_back(radius * std::sin(phi), radius - radius * std::cos(phi));
    }
    // The upper cap starts at full radius, and the step from the lower cap's last point to it
    // forms the straight wall. With radius 0.5 and height 2 that wall runs from 0.5 to 1.5. If the
    // caps meet, the step has no length and Lathe skips it.
    for (int i = 0; i <= capRings; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        profile.emplace_back(radius * std::cos(phi), height - radius + radius * std::sin(phi));
    }
    Lathe(profile, sides, base);
}

void MeshBuilder::Extrude(const std::vector<Vec2>& outline, float depth, float z) {
    if (outline.size() < 3) return;
    std::vector<Vec2> p = outline;
    // Either direction of outline is accepted, but Triangulate and the side walls below need it
    // counter-clockwise.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    for (const auto& [a, b, c] : Triangulate(p)) {
        Triangle(Vec3(p[a], z + depth), Vec3(p[b], z + depth), Vec3(p[c], z + depth));
        // b and c are swapped so that this face looks towards -z, away from the one at z + depth.
        Triangle(Vec3(p[a], z), Vec3(p[c], z), Vec3(p[b], z));
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        Quad(Vec3(a, z), Vec3(b, z), Vec3(b, z + depth), Vec3(a, z + depth));
    }
}

void MeshBuilder::Torus(Vec3 center, float radius, float tube, int sides, int tubeSides) {
    tubeSides = std::max(tubeSides, 3);
    // The tube's cross-section runs counter-clockwise in the (radius, height) plane, which keeps
    // the solid on the left of the profile (see Lathe).
    std::vector<Vec2> profile;
    // The last point repeats the first, as Lathe joins only successive points and would otherwise
    // leave the tube open.
    for (int i = 0; i <= tubeSides; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(tubeSides);
        profile.emplace_back(radius + tube * std::cos(t), tube * std::sin(t));
    }
    Lathe(profile, sides, center);
}

void MeshBuilder::Lathe(const std::vector<Vec2>& profile, int sides, Vec3 base) {
    sides = std::max(sides, 3);
    // Profile points lie in the (radius, height) half-plane; the solid is on the left of the
    // direction of travel, which makes quad (A, B, C, D) below face outwards.
    auto at = [&](Vec2 rh, int k) {
        // k % sides brings the last column back to angle 0 exactly, so the seam has the same
        // corners on both sides.
        const float theta = 2.0f * kPi * static_cast<float>(k % sides) / static_cast<float>(sides);
        return base + Vec3(rh.x * std::sin(theta), rh.y, rh.x * std::cos(theta));
    };
    // Radii that only rounding keeps off the axis (sin of π) close the end exactly.
    auto snap = [](Vec2 p) { return std::abs(p.x) < 1e-5f ? Vec2(0, p.y) : p; };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 p0 = snap(profile[i]), p1 = snap(profile[i + 1]);
        if (glm::length(p1 - p0) < 1e-7f) continue;
        // Where an end of the segment lies on the axis, two corners of the quad coincide and one
        // triangle per side remains, which is how caps and tips arise.
        for (int k = 0; k < sides; ++k) Quad(at(p0, k), at(p0, k + 1), at(p1, k + 1), at(p1, k));
    }
}

// Stored triangles are already transformed, so the bounds are too. An empty mesh reports the
// origin instead of the huge start value.
Vec3 MeshBuilder::BoundsMin() const {
    if (triangles_.empty()) return Vec3(0);
    Vec3 m(1e30f);
    for (const MeshTriangle& t : triangles_) m = glm::min(m, glm::min(t.a, glm::min(t.b, t.c)));
    return m;
}

Vec3 MeshBuilder::BoundsMax() const {
    if (triangles_.empty()) return Vec3(0);
    Vec3 m(-1e30f);
    for (const MeshTriangle& t : triangles_) m = glm::max(m, glm::max(t.a, glm::max(t.b, t.c)));
    return m;
}

// The triangles come over as stored, with their own materials; this builder's transform is not
// applied to them.
void MeshBuilder::Append(const MeshBuilder& other) {
    triangles_.insert(triangles_.end(), other.triangles_.begin(), other.triangles_.end());
}

}  // namespace ew::assetgen
