#pragma once
// On a flying arrow's body: on the first contact it sticks in what it hit, becoming its child and
// losing its own rigid body, so it moves with that object from then on. It never sticks in an arrow
// still in flight (or in anything hanging from one): two arrows meeting head-on hear each other in
// the same delivery, and each would be made the other's child. Such arrows meet as bodies and fly
// on until they strike something else.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ew {

class Rigidbody;
class Transform;

class Arrow2 : public Component {
public:
    Handle<Rigidbody> rbody;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    static bool UnderFlyingArrow(const Transform& hit);

    bool stuck_ = false;
};

}  // namespace ew
