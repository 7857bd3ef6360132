#pragma once
// On a flying arrow's body: on the first contact it sticks in what it hit, becoming its child and
// losing its own rigid body, so it moves with that object from then on.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ew {

class Rigidbody;

class Arrow2 : public Component {
public:
    Handle<Rigidbody> rbody;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool stuck_ = false;
};

}  // namespace ew
