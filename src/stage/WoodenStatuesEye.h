#pragma once
// The eye of a wooden statue, a child of it with a trigger volume: a beam's volume (tag "Laser")
// entering it calls EyeHit of the WoodenStatues on its parent.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class WoodenStatuesEye : public Component {
public:
    static void DescribeFields(FieldList<WoodenStatuesEye>&) {}

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ew
