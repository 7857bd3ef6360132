#pragma once
// A spring: on the first contact of a body whose object's local y is not below the spring's, it
// gives that body an upward impulse of `intensity` (the walker also says its lift line).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Spring : public Component {
public:
    float intensity = 10;

    static void DescribeFields(FieldList<Spring>& f) { f.Field("intensity", &Spring::intensity); }

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ew
