#pragma once
// A sphere of `radius` around `center`; scaled by the largest axis of the lossyScale.
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace ew {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    static void DescribeFields(FieldList<SphereCollider>& f) {
        f.Field("isTrigger", &SphereCollider::isTrigger)
            .Field("meetsStatic", &SphereCollider::meetsStatic)
            .Field("center", &SphereCollider::center)
            .Field("radius", &SphereCollider::radius);
    }

protected:
    ShapeParams Params() const override;
    void BuildShape(const Vec3& scale, bool allowConcave, BuiltShape& out) const override;
};

}  // namespace ew
