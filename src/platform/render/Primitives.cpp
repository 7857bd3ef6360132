/*
 * Builds each built-in mesh by computing its vertices and indices. CreatePrimitiveMesh picks flat
 * faces (Quad), surfaces of revolution (Revolve) or lids (Disc), which all add points through
 * Vertex and join them through Triangle, on the one Mesh the Builder refers to. Triangle corrects
 * the winding from the vertex normals, so shape code may list corners in either direction, but the
 * vertices must exist first. The bounds come last, from the finished positions.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <numbers>

namespace ew {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
public:
    explicit Builder(Mesh& m) : m_(m) {}

    // Appends to three parallel arrays, so one index names a position, its normal and its uv. The
    // normal may have any length but zero, which cannot be normalised.
    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m_.positions.push_back(p);
        m_.normals.push_back(glm::normalize(n));
        m_.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m_.positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Front faces are counter-clockwise on screen, which in this left-handed space means the
        // geometric normal (b - a) x (c - a) points away from the outward normal.
        const Vec3 geometric =
            glm::cross(m_.positions[b] - m_.positions[a], m_.positions[c] - m_.positions[a]);
        const Vec3 outward = m_.normals[a] + m_.normals[b] + m_.normals[c];
        // Swapping two corners reverses the winding. For (0,0,0), (1,0,0), (0,1,0) with normals
        // (0,0,-1) the cross product is (0,0,1) and the dot product -3, so the order stays.
        if (glm::dot(geometric, outward) > 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    // Corners in order around the face; uv (0, 0) at the first.
    void Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
        // Four new vertices per face let neighbouring faces keep their own flat normals. p0 gets
        // uv (0, 1) and p3 gets (0, 0), so v falls from the p0-p1 edge to the p3-p2 edge.
        const auto a = Vertex(p0, n, {0, 1}), b = Vertex(p1, n, {1, 1}), c = Vertex(p2, n, {1, 0}),
                   d = Vertex(p3, n, {0, 0});
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of rings around Y: ring r at height y(r) with radius rad(r); normals from normal(r, angle).
    template <class Ring>
    void Revolve(int segments, int rings, Ring ring) {
        const std::uint32_t base = static_cast<std::uint32_t>(m_.positions.size());
        for (int r = 0; r <= rings; ++r) {
            // The last column lies on the first but has u = 1 instead of 0; one shared vertex
            // would squeeze the whole texture backwards into the last segment.
            for (int s = 0; s <= segments; ++s) {
                const float u = static_cast<float>(s) / static_cast<float>(segments);
                const float angle = u * 2 * kPi;
                const auto [y, ringRadius, normalY, normalRadial] = ring(r);
                const float radius = ringRadius < 1e-6f ? 0.0f : ringRadius;  // poles meet exactly
                const Vec3 radial{std::cos(angle), 0, std::sin(angle)};
                Vertex(radial * radius + Vec3(0, y, 0), radial * normalRadial + Vec3(0, normalY, 0),
                       {u, static_cast<float>(r) / static_cast<float>(rings)});
            }
        }
        const auto row = static_cast<std::uint32_t>(segments + 1);
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                const std::uint32_t i0 =
                    base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
                const std::uint32_t i1 = i0 + 1, i2 = i0 + row, i3 = i0 + row + 1;
                // At a pole the zero radius above gives the whole ring one position, so a triangle
                // with two corners there has no area and is left out. The sphere drops 24 at each
                // pole: 768 - 48 = 720 triangles.
                if (m_.positions[i0] != m_.positions[i1]) Triangle(i0, i2, i1);
                if (m_.positions[i2] != m_.positions[i3]) Triangle(i1, i2, i3);
            }
        }
    }
    // A fan around a centre vertex. The rim gets its own vertices even where a side wall already
    // has some, so the edge stays sharp under lighting.
    void Disc(float y, float radius, float normalY, int segments) {
        const auto centre = Vertex({0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
        const std::uint32_t first = static_cast<std::uint32_t>(m_.positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
            Vertex({std::cos(angle) * radius, y, std::sin(angle) * radius}, {0, normalY, 0},
                   {0.5f + 0.5f * std::cos(angle), 0.5f - 0.5f * std::sin(angle)});
        }
        for (int s = 0; s < segments; ++s)
            Triangle(centre, first + static_cast<std::uint32_t>(s),
                     first + static_cast<std::uint32_t>(s) + 1);
    }

private:
    Mesh& m_;
};

struct RingShape {
    float y, radius, normalY, normalRadial;
};

}  // namespace

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Capsule:
            return "Capsule";
    }
    // Only a value outside the enum gets here.
    return "?";
}

std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = PrimitiveName(type);
    Builder b(*mesh);
    constexpr int kSegments = 24;
    switch (type) {
        case PrimitiveType::Cube: {
            const float h = 0.5f;
            for (int axis = 0; axis < 3; ++axis) {
                // u and v are the same for both signs, so Triangle has to swap corners on one of
                // the two faces. Axis 0, sign 1 gives the face at x = 0.5, from (0.5, -0.5, -0.5)
                // to (0.5, 0.5, 0.5).
                for (float sign : {-1.0f, 1.0f}) {
                    Vec3 n(0), u(0), v(0);
                    n[axis] = sign;
                    u[(axis + 1) % 3] = h;
                    v[(axis + 2) % 3] = h;
                    const Vec3 c = n * h;
                    b.Quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
                }
            }
            break;
        }
        case PrimitiveType::Sphere:
            b.Revolve(kSegments, 16, [](int r) {
                const float phi = static_cast<float>(r) / 16.0f * kPi;  // 0 at the top
                return RingShape{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
            });
            break;
        case PrimitiveType::Plane:
            b.Quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
            break;
        case PrimitiveType::Quad:
            b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
            break;
        case PrimitiveType::Cylinder:
            b.Revolve(kSegments, 1, [](int r) { return RingShape{r == 0 ? 1.0f : -1.0f, 0.5f, 0, 1}; });
            b.Disc(1, 0.5f, 1, kSegments);
            b.Disc(-1, 0.5f, -1, kSegments);
            break;
        case PrimitiveType::Capsule: {
            constexpr int kCap = 8;  // rings per half sphere
            b.Revolve(kSegments, 2 * kCap + 1, [](int r) {
                // Rings 0..kCap: the top half sphere around y = 0.5; kCap+1..: the bottom one around -0.5.
                const bool top = r <= kCap;
                // Rings 8 and 9 both have phi = pi / 2, at y = 0.5 and y = -0.5, so the strip
                // between them is the straight side. Ring 17 ends at phi = pi, y = -1.
                const float phi = top ? static_cast<float>(r) / kCap * (kPi / 2)
                                      : (kPi / 2) + static_cast<float>(r - kCap - 1) / kCap * (kPi / 2);
                const float centre = top ? 0.5f : -0.5f;
                return RingShape{centre + 0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi),
                                 std::sin(phi)};
            });
            break;
        }
    }
    // BuildRenderQueue sorts a mesh by the centre of these bounds.
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace ew
