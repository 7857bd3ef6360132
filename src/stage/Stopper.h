#pragma once
// A stopper freezes bodies: one whose collider enters its trigger volume becomes kinematic,
// whatever its tag; one that collides with it becomes kinematic unless its object is tagged
// "PlayerBody" (the walker keeps walking past).
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace ew {

class Stopper : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ew
