/*
 * Attaches an arrow to the first thing it strikes, with stuck_ making that happen once.
 */
#include "enemies/Arrow2.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace ew {

void Arrow2::Awake() {
    rbody = gameObject().GetComponent<Rigidbody>();
}

// Walks from the struck object up to the root, so hitting a child of a flying arrow counts too;
// arrows already stuck don't block.
bool Arrow2::UnderFlyingArrow(const Transform& hit) {
    for (const Transform* t = &hit; t; t = t->parent())
        if (const Arrow2* arrow = t->gameObject().GetComponent<Arrow2>(); arrow && !arrow->stuck_) return true;
    return false;
}

void Arrow2::OnCollisionEnter(const Collision& collision) {
    // A contact is only delivered while both objects exist; once stuck, later touches change nothing.
    if (stuck_ || !collision.gameObject || UnderFlyingArrow(collision.gameObject->transform())) return;
    stuck_ = true;
    transform().SetParent(&collision.gameObject->transform(), true);
    // Without its own body the arrow simply follows its new parent.
    if (Rigidbody* body = rbody.Get()) world().Destroy(*body);
}

}  // namespace ew
