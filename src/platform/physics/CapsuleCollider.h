#pragma once
// A capsule along a local axis: `height` is the full length including both caps (at least twice
// the radius); the radius is scaled by the larger of the two other axes' scale.
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace ew {

enum class CapsuleDirection { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    static void DescribeFields(FieldList<CapsuleCollider>& f) {
        f.Field("isTrigger", &CapsuleCollider::isTrigger)
            .Field("meetsStatic", &CapsuleCollider::meetsStatic)
            .Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Enum("direction", &CapsuleCollider::direction,
                  {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
    }

protected:
    ShapeParams Params() const override;
    void BuildShape(const Vec3& scale, bool allowConcave, BuiltShape& out) const override;
};

}  // namespace ew
