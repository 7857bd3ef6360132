#pragma once
// A box of `size` (full lengths along the local axes) around `center`.
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace ew {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    static void DescribeFields(FieldList<BoxCollider>& f) {
        f.Field("isTrigger", &BoxCollider::isTrigger)
            .Field("meetsStatic", &BoxCollider::meetsStatic)
            .Field("center", &BoxCollider::center)
            .Field("size", &BoxCollider::size);
    }

protected:
    ShapeParams Params() const override;
    void BuildShape(const Vec3& scale, bool allowConcave, BuiltShape& out) const override;
};

}  // namespace ew
