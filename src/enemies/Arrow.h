#pragma once
// On a child of a flying arrow's body (its tip): on the first contact the parent's body becomes
// kinematic, so the arrow stops where it struck.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ew {

class GameObject;
class Rigidbody;

class Arrow : public Component {
public:
    Handle<Rigidbody> parentRbody;
    Handle<GameObject> parentObj;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ew
