/*
 * Turns vertex and index arrays into a Bullet shape: a triangle mesh where a concave shape is both
 * wanted and allowed, otherwise a convex hull. Scale is baked into the points in both cases.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/physics/PhysicsInternal.h"

namespace ew {

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // Params compares only the array sizes, so without this a new mesh of equal size would look
    // unchanged.
    ++revision_;
}

ShapeParams MeshCollider::Params() const {
    return {4,
            {convex ? 1.0f : 0.0f, static_cast<float>(vertices.size()), static_cast<float>(indices.size()), 0,
             0, 0},
            revision_};
}

void MeshCollider::BuildShape(const Vec3& scale, bool allowConcave, BuiltShape& out) const {
    // Indices that point outside the vertex array would make Bullet read out of bounds.
    std::vector<int> tris;
    tris.reserve(indices.size());
    // One or two left-over indices at the end are ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const int n = static_cast<int>(vertices.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        tris.insert(tris.end(), {a, b, c});
    }
    // With no valid triangle left, even a non-convex mesh falls through to the hull.
    if (!convex && allowConcave && !tris.empty()) {
        out.vertices.reserve(vertices.size() * 3);
        for (const Vec3& v : vertices) {
            const Vec3 p = v * scale;
            out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
        }
        out.indices = std::move(tris);
        // Bullet keeps these pointers rather than copying the arrays, so both vectors are filled
        // first and must stay alive and unresized as long as the shape.
        out.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertices.size()), out.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
        out.concave = true;
        return;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
    // points.
    for (const Vec3& v : vertices) hull->addPoint(ToBt(v * scale), false);
    if (vertices.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    out.shape = std::move(hull);
}

}  // namespace ew
