#include "enemies/Arrow2.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void Arrow2::Awake() {
    rbody = gameObject().GetComponent<Rigidbody>();
}

void Arrow2::OnCollisionEnter(const Collision& collision) {
    // A contact is only delivered while both objects exist; once stuck, later touches change nothing.
    if (stuck_ || !collision.gameObject) return;
    stuck_ = true;
    transform().SetParent(&collision.gameObject->transform(), true);
    if (Rigidbody* body = rbody.Get()) world().Destroy(*body);
}

}  // namespace ew
