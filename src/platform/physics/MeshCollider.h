#pragma once
// A shape from vertex and triangle index arrays: the convex hull of the vertices when `convex`,
// otherwise the triangle mesh itself. A triangle mesh never moves dynamically: on a non-kinematic
// body it is used as its convex hull. At run time change the mesh with SetMesh (the fields are
// read once when the collider is first built).
#include <cstdint>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace ew {

class MeshCollider : public Collider {
public:
    bool convex = false;
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle

    void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);

    static void DescribeFields(FieldList<MeshCollider>& f) {
        f.Field("isTrigger", &MeshCollider::isTrigger)
            .Field("meetsStatic", &MeshCollider::meetsStatic)
            .Field("center", &MeshCollider::center)
            .Field("convex", &MeshCollider::convex)
            .Field("vertices", &MeshCollider::vertices)
            .Field("indices", &MeshCollider::indices);
    }

protected:
    ShapeParams Params() const override;
    void BuildShape(const Vec3& scale, bool allowConcave, BuiltShape& out) const override;

private:
    std::uint64_t revision_ = 0;
};

}  // namespace ew
